#pragma once
// A fresh engine per test plus quick builders for the objects physics tests put in a scene.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

class PhysicsTest : public EngineTest {
public:
    static GameObject* Box(const char* name, const Vector3& position, const Vector3& size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(position);
        go->AddComponent<BoxCollider>(Vector3::zero, size);
        return go;
    }
    static GameObject* Sphere(const char* name, const Vector3& position, float radius, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(position);
        go->AddComponent<SphereCollider>(radius);
        return go;
    }
    static Rigidbody* Ball(const char* name, const Vector3& position, float radius) {
        GameObject* go = Sphere(name, position, radius);
        return go->AddComponent<Rigidbody>();
    }
    // A 40 x 1 x 40 floor whose top is at y = 0.
    static GameObject* Floor() { return Box("Floor", Vector3{0, -0.5f, 0}, Vector3{40, 1, 40}); }
    // Runs physics steps of the default 0.02 s, one per frame.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(0.02f);
    }
};

}  // namespace engine::testing
