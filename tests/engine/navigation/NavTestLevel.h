#pragma once
// Test levels for navigation: a fresh engine per test, and small levels built from plain triangles.

#include <memory>

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine::testing {

// A 20 x 20 m floor with its top at y = 0, centred on the origin.
inline void AddFloor(NavMeshGeometry& g, const Vector3& center = Vector3::zero, float size = 20.0f) {
    g.AddBox(Bounds(center + Vector3(0, -0.1f, 0), Vector3(size, 0.2f, size)), Matrix4x4::identity,
             NavArea::Walkable);
}

// A wall across the middle of the floor: x in [-6, 6], z in [-0.5, 0.5], 2 m tall.
inline void AddWall(NavMeshGeometry& g) {
    g.AddBox(Bounds(Vector3(0, 1, 0), Vector3(12, 2, 1)), Matrix4x4::identity, NavArea::Walkable);
}

class NavigationTest : public EngineTest {
protected:
    // Bakes the geometry and makes it the scene's surface.
    std::shared_ptr<NavMesh> Install(const NavMeshGeometry& g, const NavMeshBuildSettings& s = {}) {
        auto mesh = std::make_shared<NavMesh>();
        EXPECT_TRUE(mesh->Bake(g, s));
        NavigationSystem::Get().SetNavMesh(mesh);
        return mesh;
    }
    std::shared_ptr<NavMesh> InstallFloorWithWall() {
        NavMeshGeometry g;
        AddFloor(g);
        AddWall(g);
        return Install(g);
    }
    static NavMeshAgent* Agent(const Vector3& at, const char* name = "Agent") {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    static float Horizontal(const Vector3& a, const Vector3& b) {
        return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
    }
    static constexpr float kFrame = 1.0f / 60.0f;
};

}  // namespace engine::testing
