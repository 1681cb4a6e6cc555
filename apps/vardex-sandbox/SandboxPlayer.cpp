/*
 * Assembles the first-person player as one tree: the root at the feet holds the body, input,
 * inventory and equipment components, a look root at eye height carries the head and camera, and
 * the item rig hangs from the camera. The root stays inactive while components are added and
 * pointed at each other, and is switched on as the last step, so they wake with their references
 * filled. The returned struct holds plain pointers to four of the components.
 */
#include "apps/vardex-sandbox/SandboxPlayer.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/core/LightEffect.h"
#include "framework/core/PlayerVitals.h"
#include "framework/equipment/EquipmentManager.h"
#include "framework/equipment/EquipmentPhysicsHandler.h"
#include "framework/equipment/EquipmentSelection.h"
#include "framework/equipment/HealsManager.h"
#include "framework/items/Inventory.h"
#include "framework/player/FirstPersonCamera.h"
#include "framework/player/PlayerDeath.h"
#include "framework/player/PlayerFootsteps.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/player/PlayerInteraction.h"
#include "framework/player/PlayerMovement.h"
#include "framework/player/RootHeightHandler.h"

namespace Sandbox {
namespace {

using engine::GameObject;
using engine::Vector3;

Vardex::ContainerGenerator Container(std::string name, Vardex::ItemContainerFlags flag, int size,
                                     std::vector<std::string> categories) {
    Vardex::ContainerGenerator generator;
    generator.m_Name = std::move(name);
    generator.m_Flag = flag;
    generator.m_Size = size;
    generator.m_ValidCategories = std::move(categories);
    return generator;
}

}  // namespace

SandboxPlayer BuildPlayer(const Vector3& feet, float yaw) {
    SandboxPlayer built;
    GameObject* root = GameObject::Create("Player");
    root->SetActive(false);  // everything is configured before anything wakes, as in a loaded scene
    root->GetTransform().SetPosition(feet);
    root->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    built.player = root->AddComponent<Vardex::Player>();
    built.player->m_AudioSource = root->AddComponent<engine::AudioSource>();
    auto* controller = root->AddComponent<engine::CharacterController>();
    // The root's origin is at the feet, so the capsule's centre is raised above it; a centre at
    // zero would leave the capsule half below the ground.
    controller->SetCenter(Vector3{0, 1, 0});
    auto* vitals = root->AddComponent<Vardex::PlayerVitals>();
    vitals->m_HealthRegeneration.m_Enabled = false;  // health comes back through heals only
    vitals->m_AudioSource = built.player->m_AudioSource;
    // Without a player_hurt entry in the bank at this point no clip is added, so the bank has to
    // be filled before the player is built.
    if (auto hurt = engine::SoundBank::Main().Get("player_hurt")) vitals->m_HurtAudio.m_Clips.Add(hurt);
    root->AddComponent<Vardex::PlayerInput_PC>();
    auto* movement = root->AddComponent<Vardex::PlayerMovement>();
    movement->m_EnableCrouching = true;
    movement->m_ForwardSpeed = 3.0f;
    movement->m_RunSpeed = 5.5f;
    auto* inventory = root->AddComponent<Vardex::Inventory>();
    inventory->m_InitialContainers = {
        Container("Holster", Vardex::ItemContainerFlags::Hotbar, 8, {"Guns", "Melee", "Throwables", "Tools"}),
        Container("Pouch", Vardex::ItemContainerFlags::AmmoPouch, 5, {"Ammunition"}),
        Container("Backpack", Vardex::ItemContainerFlags::Storage, 8, {})};
    inventory->m_DropOffset = {0.0f, 1.2f, 0.9f};

    GameObject* lookRoot = GameObject::Create("LookRoot", &root->GetTransform());
    // Eye height: the camera sits here with no offset of its own, 1.7 above the feet, and the head
    // is another 0.1 up, at 1.8.
    lookRoot->GetTransform().SetLocalPosition(Vector3{0, 1.7f, 0});
    auto* height = lookRoot->AddComponent<Vardex::RootHeightHandler>();
    height->m_CrouchEasing = {Vardex::Easings::Function::QuadraticEaseOut, 0.25f};
    GameObject* head = GameObject::Create("Head", &lookRoot->GetTransform());
    head->GetTransform().SetLocalPosition(Vector3{0, 0.1f, 0});
    auto* headCollider = head->AddComponent<engine::SphereCollider>(0.15f);
    headCollider->SetIsTrigger(true);
    auto* headBody = head->AddComponent<engine::Rigidbody>();
    headBody->SetIsKinematic(true);
    // The head sphere travels with the player, close to the controller's capsule, so this pair is
    // excluded; otherwise the two could register contact with each other as the player moves.
    engine::Physics::IgnoreCollision(headCollider, controller);

    GameObject* cameraObject = GameObject::Create("Camera", &lookRoot->GetTransform());
    built.camera = cameraObject->AddComponent<engine::Camera>();
    // The sleeves start about a tenth of a unit in front of the camera, so the near plane has to
    // be closer than that or they would be cut open.
    built.camera->nearClipPlane = 0.05f;
    built.camera->fieldOfView = 62.0f;
    built.camera->clearFlags = engine::CameraClearFlags::Skybox;
    cameraObject->AddComponent<engine::AudioListener>();
    auto* camera = cameraObject->AddComponent<Vardex::FirstPersonCamera>();
    built.player->m_Camera = camera;

    // Neither the rig nor the pivot is given an offset, so positions set under them read as camera
    // space. The sleeves go under the pivot; the muzzle, ejection point and flash light go
    // directly under the rig and do not follow the pivot's own movement.
    GameObject* rig = GameObject::Create("FP Rig", &cameraObject->GetTransform());
    GameObject* pivot = GameObject::Create("Pivot", &rig->GetTransform());
    GameObject::Create("Model", &pivot->GetTransform());
    built.handler = rig->AddComponent<Vardex::EquipmentHandler>();
    // Sleeves reaching in from the lower corners toward the held item, moving with its sway.
    auto sleeve = std::make_shared<engine::Material>("Sleeve", engine::Color{0.2f, 0.24f, 0.2f, 1.0f});
    // A sleeve from `from` (off screen, low at the side) to `to` (the hand, at the held item), camera space.
    auto arm = [&](const char* name, const Vector3& from, const Vector3& to) {
        GameObject* go = GameObject::Create(name, &pivot->GetTransform());
        // The cube is centred between the two points, its z axis turned along the line joining
        // them and its z scale set to their distance. For the right arm the difference is (-0.1,
        // 0.16, 0.26), so the box sits at (0.21, -0.28, 0.25) and is about 0.32 long. The points
        // must differ, or there is no direction to turn to.
        go->GetTransform().SetLocalPosition((from + to) * 0.5f);
        go->GetTransform().SetLocalRotation(engine::Quaternion::LookRotation(to - from));
        go->GetTransform().SetLocalScale({0.06f, 0.06f, (to - from).Magnitude()});
        auto* renderer = go->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(engine::PrimitiveMeshes::Cube());
        renderer->SetSharedMaterial(sleeve);
        return renderer;
    };
    built.handler->m_BaseSettings.RightArm = arm("Right Arm", {0.26f, -0.36f, 0.12f}, {0.16f, -0.2f, 0.38f});
    // The left hand stays below the view: the models are held in the right.
    built.handler->m_BaseSettings.LeftArm = arm("Left Arm", {-0.1f, -0.6f, 0.1f}, {0.05f, -0.45f, 0.3f});
    // Where shots leave and cases fly out, and the flash that lights the yard at each shot (camera space).
    GameObject* muzzle = GameObject::Create("Muzzle", &rig->GetTransform());
    muzzle->GetTransform().SetLocalPosition(Vector3{0.14f, -0.11f, 0.62f});
    GameObject* ejection = GameObject::Create("Ejection", &rig->GetTransform());
    ejection->GetTransform().SetLocalPosition(Vector3{0.17f, -0.09f, 0.45f});
    GameObject* flashLight = GameObject::Create("Muzzle Light", &rig->GetTransform());
    flashLight->GetTransform().SetLocalPosition(Vector3{0.2f, -0.1f, 0.9f});
    // Starts dark; the LightEffect on the same object carries the flash's colour, brightness and
    // range, set up as a single pulse of 0.05 seconds with a fade-out time of 0.08.
    flashLight->AddComponent<engine::Light>(engine::LightType::Point)->intensity = 0.0f;
    auto* flash = flashLight->AddComponent<Vardex::LightEffect>();
    flash->m_Color = {1.0f, 0.8f, 0.45f, 1.0f};
    flash->m_Intensity = 2.5f;
    flash->m_Range = 6.0f;
    flash->m_FadeOutTime = 0.08f;
    flash->m_Pulse.Enabled = true;
    flash->m_Pulse.Mode = Vardex::LightEffect::PlayMode::Once;
    flash->m_Pulse.Duration = 0.05f;
    built.handler->m_EquipmentSettings.Muzzle = &muzzle->GetTransform();
    built.handler->m_EquipmentSettings.CasingEjection = &ejection->GetTransform();
    built.handler->m_EquipmentSettings.LightEffect = flash;
    built.handler->m_EquipmentSettings.OriginalLightPosition = flashLight->GetTransform().LocalPosition();
    rig->AddComponent<engine::AudioSource>();
    rig->AddComponent<Vardex::EquipmentPhysicsHandler>();

    built.look = root->AddComponent<Vardex::MouseLook>();
    built.look->m_LookRoot = &lookRoot->GetTransform();
    built.look->m_PlayerRoot = &root->GetTransform();
    auto* manager = root->AddComponent<Vardex::EquipmentManager>();
    // This takes the FirstPersonCamera behaviour, whereas PlayerInteraction's field of the same
    // name takes the engine camera.
    manager->m_WorldCamera = camera;
    manager->m_Mouselook = built.look;
    manager->m_EquipmentHandlers = {built.handler};
    manager->m_EquipableCategories = {{"Guns", 1.0f},       {"Melee", 1.0f}, {"Unarmed", 1.0f},
                                      {"Throwables", 1.0f}, {"Tools", 1.0f}, {"Heals", 1.0f}};
    // The same 62 degrees as the camera's own field of view above, so change them together. The
    // aiming value is smaller, which narrows the view and magnifies what is in it.
    manager->m_NormalFOV = 62.0f;
    manager->m_AimFOV = 40.0f;
    root->AddComponent<Vardex::EquipmentSelection>();
    root->AddComponent<Vardex::HealsManager>();
    root->AddComponent<Vardex::PlayerFootsteps>();
    auto* interaction = root->AddComponent<Vardex::PlayerInteraction>();
    interaction->m_WorldCamera = built.camera;
    interaction->m_InteractionDistance = 2.5f;
    auto* death = root->AddComponent<Vardex::PlayerDeath>();
    death->m_Camera = cameraObject;
    death->m_HeadCollider = headCollider;
    death->m_HeadRigidbody = headBody;
    // The rig is a child of the camera, so disabling it takes the sleeves, muzzle and flash out
    // while the camera object itself stays active.
    death->m_ObjectsToDisable = {rig};
    death->m_BehavioursToDisable = {built.look};
    death->m_RespawnDuration = 3.0f;
    death->m_AudioSource = built.player->m_AudioSource;
    // Has to stay last: from here the components wake, and a reference assigned later would be
    // missing in their Awake.
    root->SetActive(true);
    return built;
}

}  // namespace Sandbox
