#include "game/combat/ZombieRig.h"

#include <array>
#include <map>

#include "engine/animation/AnimationContent.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/WaypointIndicator.h"
#include "game/combat/ZombieCharachterGenerator.h"
#include "game/combat/ZombieFootstepsSoundTrigger.h"
#include "game/combat/ZombieHitHead.h"
#include "game/combat/ZombieNPC.h"
#include "game/combat/ZombieRagdollManager.h"

namespace {

using engine::Vector3;

enum class Shape { Box, Capsule, Sphere };
enum class Link { None, Ball, Hinge };

// One bone: where it sits under "Model" at rest, its collider, its mass, and how it hangs on its parent.
struct Bone {
    const char* name;
    Vector3 position;
    Shape shape;
    Vector3 size;  // box: size; capsule: (radius, height, axis); sphere: (radius, -, -)
    float mass;
    int parent;  // index in the table, -1 for the pelvis
    Link link;
    Vector3 anchor;  // in the bone's own space: where it hangs on the parent
    Vector3 axis;    // twist axis (ball) or hinge axis
};

constexpr int kPelvis = 0, kChest = 1, kHead = 2, kUpperArmL = 3, kUpperArmR = 5, kThighL = 7, kThighR = 9;
const std::array<Bone, ZombieRig::kBoneCount> kBones{{
    {"Pelvis", {0.0f, 1.0f, 0.0f}, Shape::Box, {0.34f, 0.2f, 0.2f}, 12.0f, -1, Link::None, {}, {}},
    {"Chest",
     {0.0f, ZombieRig::kChestHeight, 0.0f},
     Shape::Box,
     {0.38f, 0.46f, 0.22f},
     15.0f,
     kPelvis,
     Link::Ball,
     {0.0f, -0.23f, 0.0f},
     {0.0f, 1.0f, 0.0f}},
    {"Head",
     {0.0f, ZombieRig::kHeadHeight, 0.02f},
     Shape::Sphere,
     {0.13f, 0.0f, 0.0f},
     5.0f,
     kChest,
     Link::Ball,
     {0.0f, -0.14f, 0.0f},
     {0.0f, 1.0f, 0.0f}},
    {"UpperArm.L",
     {-0.26f, 1.5f, 0.15f},
     Shape::Capsule,
     {0.06f, 0.32f, 2.0f},
     3.0f,
     kChest,
     Link::Ball,
     {0.0f, 0.0f, -0.15f},
     {0.0f, 0.0f, 1.0f}},
    {"Forearm.L",
     {-0.26f, 1.5f, 0.45f},
     Shape::Capsule,
     {0.05f, 0.3f, 2.0f},
     2.0f,
     kUpperArmL,
     Link::Hinge,
     {0.0f, 0.0f, -0.15f},
     {1.0f, 0.0f, 0.0f}},
    {"UpperArm.R",
     {0.26f, 1.5f, 0.15f},
     Shape::Capsule,
     {0.06f, 0.32f, 2.0f},
     3.0f,
     kChest,
     Link::Ball,
     {0.0f, 0.0f, -0.15f},
     {0.0f, 0.0f, 1.0f}},
    {"Forearm.R",
     {0.26f, 1.5f, 0.45f},
     Shape::Capsule,
     {0.05f, 0.3f, 2.0f},
     2.0f,
     kUpperArmR,
     Link::Hinge,
     {0.0f, 0.0f, -0.15f},
     {1.0f, 0.0f, 0.0f}},
    {"Thigh.L",
     {-0.1f, 0.68f, 0.0f},
     Shape::Capsule,
     {0.08f, 0.44f, 1.0f},
     8.0f,
     kPelvis,
     Link::Ball,
     {0.0f, 0.22f, 0.0f},
     {0.0f, -1.0f, 0.0f}},
    {"Shin.L",
     {-0.1f, 0.25f, 0.0f},
     Shape::Capsule,
     {0.07f, 0.44f, 1.0f},
     5.0f,
     kThighL,
     Link::Hinge,
     {0.0f, 0.21f, 0.0f},
     {1.0f, 0.0f, 0.0f}},
    {"Thigh.R",
     {0.1f, 0.68f, 0.0f},
     Shape::Capsule,
     {0.08f, 0.44f, 1.0f},
     8.0f,
     kPelvis,
     Link::Ball,
     {0.0f, 0.22f, 0.0f},
     {0.0f, -1.0f, 0.0f}},
    {"Shin.R",
     {0.1f, 0.25f, 0.0f},
     Shape::Capsule,
     {0.07f, 0.44f, 1.0f},
     5.0f,
     kThighR,
     Link::Hinge,
     {0.0f, 0.21f, 0.0f},
     {1.0f, 0.0f, 0.0f}},
}};

const engine::Color kSkin{0.46f, 0.58f, 0.40f, 1.0f};
const engine::Color kShirts[] = {
    {0.45f, 0.18f, 0.15f, 1.0f}, {0.22f, 0.30f, 0.45f, 1.0f}, {0.40f, 0.38f, 0.30f, 1.0f}};
const engine::Color kHeads[] = {
    {0.50f, 0.62f, 0.42f, 1.0f}, {0.62f, 0.58f, 0.45f, 1.0f}, {0.40f, 0.48f, 0.44f, 1.0f}};
const engine::Color kTrousers[] = {
    {0.18f, 0.18f, 0.22f, 1.0f}, {0.30f, 0.24f, 0.16f, 1.0f}, {0.16f, 0.26f, 0.20f, 1.0f}};

// One material per colour, shared by every zombie, so they draw in few batches.
const engine::MaterialPtr& MaterialFor(const engine::Color& color) {
    static std::map<std::array<float, 4>, engine::MaterialPtr> cache;
    auto& slot = cache[{color.r, color.g, color.b, color.a}];
    if (!slot) slot = std::make_shared<engine::Material>("Zombie", color);
    return slot;
}

engine::GameObject* AddMesh(const char* name, engine::Transform& parent, engine::MeshPtr mesh,
                            const engine::Color& color, const Vector3& scale, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(MaterialFor(color));
    go->SetActive(active);
    return go;
}

// The visible size of a bone: its collider's extent.
Vector3 MeshScale(const Bone& bone) {
    switch (bone.shape) {
        case Shape::Box:
            return bone.size;
        case Shape::Sphere:
            return Vector3::one * (2.0f * bone.size.x);
        case Shape::Capsule: {
            const float d = 2.0f * bone.size.x;
            Vector3 s{d, d, d};
            (bone.size.z == 0.0f ? s.x : bone.size.z == 1.0f ? s.y : s.z) = bone.size.y;
            return s;
        }
    }
    return Vector3::one;
}

void AddCollider(engine::GameObject& go, const Bone& bone) {
    switch (bone.shape) {
        case Shape::Box:
            go.AddComponent<engine::BoxCollider>(Vector3::zero, bone.size);
            break;
        case Shape::Sphere:
            go.AddComponent<engine::SphereCollider>(bone.size.x);
            break;
        case Shape::Capsule:
            go.AddComponent<engine::CapsuleCollider>(bone.size.x, bone.size.y, static_cast<int>(bone.size.z));
            break;
    }
}

void Join(engine::GameObject& go, const Bone& bone, engine::Rigidbody* parent) {
    if (bone.link == Link::Ball) {
        auto* joint = go.AddComponent<engine::BallJoint>();
        joint->SetAxis(bone.axis);
        joint->SetSwingLimits(40.0f, 40.0f);
        joint->SetTwistLimits(-20.0f, 20.0f);
        joint->SetAnchor(bone.anchor);
        joint->SetConnectedBody(parent);
    } else if (bone.link == Link::Hinge) {
        auto* joint = go.AddComponent<engine::HingeJoint>();
        joint->SetAxis(bone.axis);
        joint->SetUseLimits(true);
        joint->SetLimits({-5.0f, 110.0f});
        joint->SetAnchor(bone.anchor);
        joint->SetConnectedBody(parent);
    }
}

engine::AudioClipPtr Sound(const char* name) {
    return engine::SoundBank::Main().Get(name);
}

}  // namespace

ZombieNPC* ZombieRig::Build(const std::string& name, const ZombieRigSettings& settings) {
    engine::GameObject* root = engine::GameObject::Create(name);
    const bool wasActive = root->ActiveSelf();
    root->SetActive(false);  // every part in place before the creation calls run
    engine::Transform& t = root->GetTransform();
    t.SetPosition(settings.position);
    t.SetEulerAngles({0.0f, settings.yawDegrees, 0.0f});

    engine::GameObject* model = engine::GameObject::Create("Model", &t);
    std::array<engine::Rigidbody*, kBoneCount> bodies{};
    std::array<engine::GameObject*, kBoneCount> bones{};
    for (size_t i = 0; i < kBones.size(); ++i) {
        const Bone& bone = kBones[i];
        engine::GameObject* go = engine::GameObject::Create(bone.name, &model->GetTransform());
        go->GetTransform().SetLocalPosition(bone.position);
        AddCollider(*go, bone);
        engine::Rigidbody* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(bone.mass);
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetAngularDrag(0.5f);
        bodies[i] = body;
        bones[i] = go;
        if (bone.parent >= 0) Join(*go, bone, bodies[static_cast<size_t>(bone.parent)]);
        if (i == kHead) go->AddComponent<ZombieHitHead>();
        if (i != kHead && i != kChest && i != kPelvis)
            AddMesh("Skin", go->GetTransform(), engine::PrimitiveMeshes::Cube(),
                    i >= kThighL ? kTrousers[0] : kSkin, MeshScale(bone));
    }

    auto* generator = root->AddComponent<ZombieCharachterGenerator>();
    for (size_t v = 0; v < 3; ++v) {
        generator->bodies.emplace_back(AddMesh("Shirt", bones[kChest]->GetTransform(),
                                               engine::PrimitiveMeshes::Cube(), kShirts[v],
                                               MeshScale(kBones[kChest]), false));
        generator->heads.emplace_back(AddMesh("Head", bones[kHead]->GetTransform(),
                                              engine::PrimitiveMeshes::Sphere(12, 8), kHeads[v],
                                              MeshScale(kBones[kHead]), false));
        generator->legs.emplace_back(AddMesh("Trousers", bones[kPelvis]->GetTransform(),
                                             engine::PrimitiveMeshes::Cube(), kTrousers[v],
                                             MeshScale(kBones[kPelvis]), false));
    }

    engine::GameObject* hole = AddMesh("Hole", t, engine::PrimitiveMeshes::Sphere(12, 6),
                                       {0.08f, 0.06f, 0.05f, 1.0f}, {1.1f, 0.04f, 1.1f});

    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.35f;
    agent->height = 1.8f;
    agent->acceleration = 12.0f;
    agent->angularSpeed = 360.0f;
    agent->stoppingDistance = settings.stopDistance * 0.8f;

    auto* animator = root->AddComponent<engine::Animator>(
        engine::AnimationContent::LoadController("animation/zombies/Zombie.json"));
    auto* voice = root->AddComponent<engine::AudioSource>();
    voice->playOnAwake = false;
    voice->SetSpatialBlend(1.0f);
    auto* feet = root->AddComponent<engine::AudioSource>();
    feet->playOnAwake = false;
    feet->SetSpatialBlend(1.0f);
    auto* footsteps = root->AddComponent<ZombieFootstepsSoundTrigger>();
    footsteps->FootstepsSrc = feet;
    footsteps->FootstepsSounds = {Sound("footstep_concrete"), Sound("footstep_grass")};
    generator->ZombieAudioSource = voice;

    auto* ragdoll = root->AddComponent<ZombieRagdollManager>();
    for (engine::Rigidbody* body : bodies) ragdoll->ragdollRbParts.emplace_back(body);
    ragdoll->zombieAnimator = animator;

    root->AddComponent<WaypointIndicator>();

    auto* zombie = root->AddComponent<ZombieNPC>();
    zombie->agent = agent;
    zombie->ZombieAnimator = animator;
    zombie->ZombieSrc = voice;
    zombie->holeGround = hole;
    zombie->playerPos = settings.player;
    zombie->PlayerHealth = settings.playerHealth;
    zombie->playerCurrancy = settings.wallet;
    zombie->ZombieHealth = settings.health;
    zombie->ZombieDeadCurrancy = settings.bounty;
    zombie->HitDamage = settings.hitDamage;
    zombie->stopDistance = settings.stopDistance;
    zombie->IdleSound = Sound("zombie_groan");
    zombie->DamageSound = Sound("zombie_pain");
    zombie->DieSound = Sound("zombie_death");

    root->SetActive(wasActive);
    return zombie;
}
