#pragma once
// A fresh engine per test and a first-person player built the way a scene builds one: the root with the
// bus, the capsule, movement, vitals and (optionally) keyboard-and-mouse input and mouse look; a look
// root with the crouch height handler; the camera with its springs. Everything is configured before the
// objects wake, as in a loaded scene.

#include <functional>

#include "../../engine/physics/PhysicsTestScene.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "framework/core/PlayerVitals.h"
#include "framework/player/FirstPersonCamera.h"
#include "framework/player/MouseLook.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/player/PlayerMovement.h"
#include "framework/player/RootHeightHandler.h"

namespace Vardex::testing {

struct PlayerRig {
    engine::GameObject* root = nullptr;
    Vardex::Player* player = nullptr;
    engine::CharacterController* controller = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerVitals* vitals = nullptr;
    MouseLook* look = nullptr;
    engine::GameObject* lookRoot = nullptr;
    RootHeightHandler* height = nullptr;
    engine::GameObject* cameraObject = nullptr;
    FirstPersonCamera* camera = nullptr;

    engine::Vector3 Feet() const { return root->GetTransform().Position(); }
};

using RigSetup = std::function<void(PlayerRig&)>;

class PlayerTest : public engine::testing::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Random::InitState(7);
    }

    static PlayerRig MakePlayer(const RigSetup& configure = {},
                                const engine::Vector3& position = {0, 0.1f, 0}, bool withInput = false) {
        PlayerRig rig;
        rig.root = engine::GameObject::Create("Player");
        rig.root->SetActive(false);
        rig.root->GetTransform().SetPosition(position);
        rig.player = rig.root->AddComponent<Vardex::Player>();
        rig.controller = rig.root->AddComponent<engine::CharacterController>();
        rig.controller->SetCenter(engine::Vector3{0, 1, 0});
        rig.vitals = rig.root->AddComponent<PlayerVitals>();
        if (withInput) rig.root->AddComponent<PlayerInput_PC>();
        rig.movement = rig.root->AddComponent<PlayerMovement>();
        rig.movement->m_EnableCrouching = true;
        rig.movement->m_EnableSliding = false;

        rig.lookRoot = engine::GameObject::Create("LookRoot", &rig.root->GetTransform());
        rig.lookRoot->GetTransform().SetLocalPosition(engine::Vector3{0, 1.7f, 0});
        rig.height = rig.lookRoot->AddComponent<RootHeightHandler>();
        rig.height->m_CrouchEasing = {Easings::Function::Linear, 0.3f};

        rig.cameraObject = engine::GameObject::Create("Camera", &rig.lookRoot->GetTransform());
        rig.cameraObject->AddComponent<engine::Camera>();
        rig.camera = rig.cameraObject->AddComponent<FirstPersonCamera>();
        rig.player->m_Camera = rig.camera;

        rig.look = rig.root->AddComponent<MouseLook>();
        rig.look->m_LookRoot = &rig.lookRoot->GetTransform();
        rig.look->m_PlayerRoot = &rig.root->GetTransform();
        if (configure) configure(rig);
        rig.root->SetActive(true);
        return rig;
    }

    // Frames of a fixed length until the given game seconds have passed.
    static void Run(float seconds, float frame = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) engine::Engine::Step(frame);
    }
};

}  // namespace Vardex::testing
