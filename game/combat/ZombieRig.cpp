/*
 * Builds a complete zombie in code: bones with colliders, bodies and joints, swappable body parts,
 * sounds, navigation and the components that run it. A table describes the bones, and Build walks
 * it once, using helpers to turn an entry into a collider, a joint and a visible limb. Meshes and
 * materials are made once and shared by later zombies. Build keeps the root inactive while it
 * works, because the components look each other up when they wake, and then restores the active
 * state the root had.
 */
#include "game/combat/ZombieRig.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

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
#include "procedural/ConeSettings.h"
#include "procedural/CylinderSettings.h"
#include "procedural/IcoSphereSettings.h"
#include "procedural/SphereSettings.h"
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
    // Bones are siblings under the model, so this is not relative to the parent bone; the joints
    // alone tie them together.
    Vector3 position;
    Shape shape;
    // The capsule's axis is 0 for x, 1 for y and 2 for z, kept as a float and cast back for the
    // collider.
    Vector3 size;  // box: size; capsule: (radius, height, axis); sphere: (radius, -, -)
    float mass;
    // A parent must stand earlier in the table, because Build joins a bone to a body it has
    // already made.
    int parent;  // index in the table, -1 for the pelvis
    Link link;
    // Left thigh: centre at y 0.68 plus anchor 0.22 gives 0.90, the underside of the pelvis (1.0 -
    // 0.1). Left shin: 0.25 + 0.21 = 0.46, the lower end of the thigh (0.68 - 0.22).
    Vector3 anchor;  // in the bone's own space: where it hangs on the parent
    Vector3 axis;    // twist axis (ball) or hinge axis
};

// These must match the order of the table. LimitsOf uses the same numbers, and Build takes kThighL
// and whatever follows it as clothed legs, so a bone inserted in the middle means changing all
// three places.
constexpr int kPelvis = 0, kChest = 1, kHead = 2, kUpperArmL = 3, kUpperArmR = 5, kThighL = 7, kThighR = 9;
// The arms rest stretched forward along z and the legs hang along y, which is why the capsules
// carry two different axes and Build turns the arm meshes.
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

// The three looks: skin, shirt, trousers. Saturated clothes and a pale sickly skin keep a zombie apart from
// the greys and browns of the levels.
struct Palette {
    engine::Color skin, shirt, trousers;
};
const Palette kPalettes[ZombieRig::kLooks] = {
    {{0.62f, 0.74f, 0.50f, 1.0f}, {0.78f, 0.16f, 0.12f, 1.0f}, {0.16f, 0.2f, 0.42f, 1.0f}},
    {{0.74f, 0.70f, 0.56f, 1.0f}, {0.18f, 0.42f, 0.78f, 1.0f}, {0.34f, 0.24f, 0.14f, 1.0f}},
    {{0.56f, 0.66f, 0.62f, 1.0f}, {0.86f, 0.66f, 0.12f, 1.0f}, {0.2f, 0.2f, 0.22f, 1.0f}},
};
const engine::Color kWound{0.45f, 0.04f, 0.04f, 1.0f};

// A person's range of movement at each ball joint: swing either way off the twist axis, and twist.
struct BallLimits {
    float swing, twist;
};
// Takes an index into kBones. Join asks for ball joints only, so the default covers the thighs, 7
// and 9; forearms and shins are hinges and the pelvis has no joint.
BallLimits LimitsOf(int bone) {
    switch (bone) {
        case 1:
            return {30.0f, 25.0f};  // spine
        case 2:
            return {40.0f, 50.0f};  // neck
        case 3:
        case 5:
            return {85.0f, 60.0f};  // shoulders
        default:
            return {60.0f, 20.0f};  // hips
    }
}

// One material per colour, shared by every zombie, so they draw in few batches.
const engine::MaterialPtr& MaterialFor(const engine::Color& color) {
    static std::map<std::array<float, 4>, engine::MaterialPtr> cache;
    // The key compares the four floats exactly, so colours that differ slightly get separate
    // materials. Changing a returned material changes it on everything drawn with that colour.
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
            // Two sides get the diameter and the capsule's axis gets its height: a forearm (0.05,
            // 0.3, 2) gives (0.1, 0.1, 0.3).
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

// Hangs a bone on its parent's body. A ball joint takes its limits from the bone's index and a
// hinge has fixed ones; the pelvis, with no link, is left free as the root of the chain.
void Join(engine::GameObject& go, int index, const Bone& bone, engine::Rigidbody* parent) {
    if (bone.link == Link::Ball) {
        auto* joint = go.AddComponent<engine::BallJoint>();
        const BallLimits limits = LimitsOf(index);
        joint->SetAxis(bone.axis);
        joint->SetSwingLimits(limits.swing, limits.swing);
        joint->SetTwistLimits(-limits.twist, limits.twist);
        joint->SetAnchor(bone.anchor);
        joint->SetConnectedBody(parent);
    } else if (bone.link == Link::Hinge) {
        auto* joint = go.AddComponent<engine::HingeJoint>();
        joint->SetAxis(bone.axis);
        joint->SetUseLimits(true);
        joint->SetLimits({-5.0f, 130.0f});  // elbows and knees bend one way only
        joint->SetAnchor(bone.anchor);
        joint->SetConnectedBody(parent);
    }
}

engine::AudioClipPtr Sound(const char* name) {
    return engine::SoundBank::Main().Get(name);
}

// Every variant of a sound with variants ("footstep_grass" gives footstep_grass_1 .. _N).
std::vector<engine::AudioClipPtr> Variants(const std::string& name) {
    std::vector<engine::AudioClipPtr> clips;
    const engine::SoundBank& bank = engine::SoundBank::Main();
    // Stops at the first missing number: with 1, 2 and 4 in the bank, 4 is not picked up.
    for (int i = 1; bank.Contains(name + "_" + std::to_string(i)); ++i)
        clips.push_back(bank.Get(name + "_" + std::to_string(i)));
    if (clips.empty() && bank.Contains(name)) clips.push_back(bank.Get(name));
    return clips;
}

engine::MeshPtr Shared(engine::Mesh mesh) {
    return std::make_shared<engine::Mesh>(std::move(mesh));
}

// Unit shapes the parts are scaled from, built once: a cylinder and a cone along y (1 across, 1 high), a
// smooth sphere and a lumpy low icosphere (1 across).
struct PartMeshes {
    engine::MeshPtr cube = engine::PrimitiveMeshes::Cube();
    engine::MeshPtr cylinder, cone, sphere, lumpy, chest;
    PartMeshes() {
        procedural::CylinderSettings tube;
        tube.radiusTop = tube.radiusBottom = 0.5f;
        tube.height = 1.0f;
        tube.heightSegments = 1;
        tube.radialSegments = 12;
        cylinder = Shared(procedural::CylinderGenerate(tube));
        // The tube settings are reused, so height and segments carry over; new radii give a shape
        // wider at the shoulders. Scaled to 0.44 it is 0.44 across at the top and 0.44 * 0.76 =
        // 0.33 at the bottom.
        tube.radiusTop = 0.5f;
        tube.radiusBottom = 0.38f;
        chest = Shared(procedural::CylinderGenerate(tube));
        procedural::ConeSettings rags;
        rags.radiusBottom = 0.5f;
        rags.height = 1.0f;
        rags.heightSegments = 1;
        rags.radialSegments = 7;
        rags.flatShading = true;
        cone = Shared(procedural::ConeGenerate(rags));
        procedural::SphereSettings ball;
        ball.radius = 0.5f;
        ball.widthSegments = 14;
        ball.heightSegments = 10;
        sphere = Shared(procedural::SphereGenerate(ball));
        lumpy = Shared(procedural::IcoSphereAtLevel(0.5f, 1, true));
    }
};
const PartMeshes& Meshes() {
    static const PartMeshes meshes;
    return meshes;
}

// One interchangeable part: a group under a bone with its pieces, inactive until the generator picks it.
struct Piece {
    engine::MeshPtr mesh;
    engine::Color color;
    // Given in the space of the part's group, which gets no offset of its own; angles are in
    // degrees.
    Vector3 position, scale, euler;
};
engine::GameObject* AddPart(const char* name, engine::Transform& bone, std::initializer_list<Piece> pieces) {
    engine::GameObject* part = engine::GameObject::Create(name, &bone);
    for (const Piece& piece : pieces) {
        engine::GameObject* go = AddMesh("Piece", part->GetTransform(), piece.mesh, piece.color, piece.scale);
        go->GetTransform().SetLocalPosition(piece.position);
        go->GetTransform().SetLocalEulerAngles(piece.euler);
    }
    // Hiding the group hides its pieces together, so one SetActive call from the generator or the
    // killing hit is enough.
    part->SetActive(false);
    return part;
}

}  // namespace

// A given root is built onto in place and its active state is kept, so a dormant zombie stays
// dormant and wakes when it is activated. The name then no longer names an object but can still
// decide the look.
ZombieNPC* ZombieRig::Build(const std::string& name, const ZombieRigSettings& settings,
                            engine::GameObject* root) {
    if (!root) root = engine::GameObject::Create(name);
    const bool wasActive = root->ActiveSelf();
    root->SetActive(false);  // every part in place before the creation calls run
    engine::Transform& t = root->GetTransform();
    t.SetPosition(settings.position);
    t.SetEulerAngles({0.0f, settings.yawDegrees, 0.0f});
    // A look in range is used as given; another value, such as -1, picks one from the hash of the
    // name, so equal names get equal looks within a run.
    const Palette& look =
        kPalettes[settings.look >= 0 && settings.look < kLooks ? settings.look
                                                               : std::hash<std::string>{}(name) % kLooks];
    const PartMeshes& meshes = Meshes();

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
        if (bone.parent >= 0) Join(*go, static_cast<int>(i), bone, bodies[static_cast<size_t>(bone.parent)]);
        // Head shots go by this bone's collider, not by the visible head part, so the three heads
        // are equally easy to hit.
        if (i == kHead) go->AddComponent<ZombieHitHead>();
        if (bone.shape == Shape::Capsule) {  // limbs: bare arms, clothed legs
            engine::GameObject* limb = AddMesh("Skin", go->GetTransform(), meshes.cylinder,
                                               i >= kThighL ? look.trousers : look.skin, MeshScale(bone));
            // The cylinder runs along y but an arm along z. A forearm's (0.1, 0.1, 0.3) becomes
            // (0.1, 0.3, 0.1), and the quarter turn about x lays the long side along z. Legs
            // already run along y.
            if (bone.size.z == 2.0f) {
                const Vector3 s = MeshScale(bone);
                limb->GetTransform().SetLocalScale({s.x, s.z, s.y});
                limb->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            }
        }
    }

    // The interchangeable parts, in the zombie's palette.
    auto* generator = root->AddComponent<ZombieCharachterGenerator>();
    engine::Transform& chest = bones[kChest]->GetTransform();
    engine::Transform& head = bones[kHead]->GetTransform();
    engine::Transform& pelvis = bones[kPelvis]->GetTransform();
    const engine::Color dark{look.shirt.r * 0.6f, look.shirt.g * 0.6f, look.shirt.b * 0.6f, 1.0f};
    const engine::Color eyes{1.0f, 0.25f, 0.1f, 1.0f};
    // Thin pieces stand slightly proud of the surface, or the two faces would flicker. The shirt's
    // front is at 0.11 and the wound, 0.01 deep and centred at 0.112, reaches 0.117; the jacket's
    // front is at 0.12 and its stripe reaches 0.126.
    generator->bodies = {
        AddPart("Shirt", chest,
                {{meshes.cube, look.shirt, {}, {0.38f, 0.46f, 0.22f}, {}},
                 {meshes.cube, kWound, {0.06f, 0.05f, 0.112f}, {0.12f, 0.1f, 0.01f}, {}}}),
        AddPart("Barrel Chest", chest,
                {{meshes.chest, look.shirt, {}, {0.44f, 0.46f, 0.3f}, {}},
                 {meshes.sphere, look.skin, {0.0f, -0.1f, 0.1f}, {0.22f, 0.16f, 0.12f}, {}}}),
        AddPart("Jacket", chest,
                {{meshes.cube, dark, {}, {0.4f, 0.46f, 0.24f}, {}},
                 {meshes.sphere, dark, {0.0f, 0.14f, -0.1f}, {0.34f, 0.22f, 0.18f}, {}},
                 {meshes.cube, look.shirt, {0.0f, 0.0f, 0.121f}, {0.1f, 0.44f, 0.01f}, {}}}),
    };
    // The killing hit hides the chosen group and nothing else; the head bone keeps its collider,
    // body and joint.
    generator->heads = {
        AddPart("Round Head", head,
                {{meshes.sphere, look.skin, {}, Vector3::one * 0.26f, {}},
                 {meshes.cube, eyes, {0.0f, 0.02f, 0.12f}, {0.14f, 0.03f, 0.03f}, {}}}),
        AddPart("Lumpy Head", head,
                {{meshes.lumpy, look.skin, {}, {0.27f, 0.29f, 0.27f}, {}},
                 {meshes.cube, kWound, {0.0f, -0.08f, 0.08f}, {0.14f, 0.06f, 0.1f}, {}},
                 {meshes.cube, eyes, {0.0f, 0.03f, 0.125f}, {0.13f, 0.03f, 0.03f}, {}}}),
        AddPart("Square Head", head,
                {{meshes.cube, look.skin, {}, {0.22f, 0.26f, 0.24f}, {}},
                 {meshes.cube, look.skin, {0.0f, -0.12f, 0.03f}, {0.18f, 0.06f, 0.2f}, {}},
                 {meshes.cube, eyes, {0.0f, 0.03f, 0.121f}, {0.15f, 0.03f, 0.01f}, {}}}),
    };
    // These dress the pelvis; the thighs and shins are drawn by the bone loop whichever is chosen.
    // In the rags the cone is turned over, wide end up; 0.42 high around y = -0.1, it spans 0.11
    // to -0.31.
    generator->legs = {
        AddPart("Trousers", pelvis, {{meshes.cube, look.trousers, {}, {0.34f, 0.2f, 0.2f}, {}}}),
        AddPart("Shorts", pelvis,
                {{meshes.cube, look.trousers, {}, {0.34f, 0.2f, 0.2f}, {}},
                 {meshes.cube, look.shirt, {0.0f, 0.08f, 0.0f}, {0.36f, 0.05f, 0.22f}, {}}}),
        AddPart("Rags", pelvis,
                {{meshes.cone, dark, {0.0f, -0.1f, 0.0f}, {0.44f, 0.42f, 0.3f}, {0.0f, 0.0f, 180.0f}},
                 {meshes.cube, look.trousers, {}, {0.34f, 0.2f, 0.2f}, {}}}),
    };

    // A sphere squashed to a flat disc 1.1 wide and 0.04 thick at the root's origin. GoToPlayer
    // hides it once the zombie is out.
    engine::GameObject* hole = AddMesh("Hole", t, engine::PrimitiveMeshes::Sphere(12, 6),
                                       {0.08f, 0.06f, 0.05f, 1.0f}, {1.1f, 0.04f, 1.1f});

    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.35f;
    agent->height = 1.8f;
    agent->acceleration = 12.0f;
    agent->angularSpeed = 360.0f;
    // Must be below the attack distance: at 1.6 the agent halts at 1.28, inside reach. With equal
    // values it could halt a little outside, and Update would keep chasing without attacking.
    agent->stoppingDistance = settings.stopDistance * 0.8f;

    auto* animator = root->AddComponent<engine::Animator>(
        engine::AnimationContent::LoadController("animation/zombies/Zombie.json"));
    auto* voice = root->AddComponent<engine::AudioSource>();
    voice->playOnAwake = false;
    voice->SetSpatialBlend(1.0f);
    // A second source, because every step changes its volume and pitch; on a shared one that would
    // alter the zombie's voice.
    auto* feet = root->AddComponent<engine::AudioSource>();
    feet->playOnAwake = false;
    feet->SetSpatialBlend(1.0f);
    auto* footsteps = root->AddComponent<ZombieFootstepsSoundTrigger>();
    footsteps->FootstepsSrc = feet;
    footsteps->FootstepsSounds = Variants("footstep_" + settings.footsteps);
    generator->ZombieAudioSource = voice;

    auto* ragdoll = root->AddComponent<ZombieRagdollManager>();
    for (engine::Rigidbody* body : bodies) ragdoll->ragdollRbParts.emplace_back(body);
    ragdoll->zombieAnimator = animator;

    root->AddComponent<WaypointIndicator>();

    // No stop is assigned here; it arrives through SetPlayerWaypoint, and without one Die has
    // nobody to tell.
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
    // Its length is also the time a hit holds the zombie up.
    zombie->DamageSound = Sound("zombie_pain");
    zombie->DieSound = Sound("zombie_death");

    // Comes last, since waking the root lets Awake and Start run, and they read the fields set
    // above.
    root->SetActive(wasActive);
    return zombie;
}
