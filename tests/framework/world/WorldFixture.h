#pragma once
// What the world-object tests share: a creature that records every health change tried on it, and
// floating bodies that only move when pushed.

#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/core/LivingEntity.h"

namespace Vardex::testing {

struct HitLog {
    std::vector<HealthEventData> hits;
    // Takes the entity's place as the one who decides on health changes: every change is accepted.
    bool OnHit(const HealthEventData& data) {
        hits.push_back(data);
        return true;
    }
    float Total() const {
        float sum = 0.0f;
        for (const auto& hit : hits) sum += hit.Delta;
        return sum;
    }
};

class WorldTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        for (auto& entity : m_Logged)
            if (entity.Get()) entity->ChangeHealth.SetTryer({});
        EngineTest::TearDown();
    }

    // A creature with one collider of radius 0.5 on its root, floating at position.
    LivingEntity* MakeEntity(const engine::Vector3& position, HitLog& log) {
        engine::GameObject* root = engine::GameObject::Create("Creature");
        root->GetTransform().SetPosition(position);
        root->AddComponent<engine::SphereCollider>();
        FloatingBody(*root);
        auto* entity = root->AddComponent<LivingEntity>();
        entity->ChangeHealth.SetTryer({&log, &HitLog::OnHit});
        m_Logged.emplace_back(entity);
        return entity;
    }

    static engine::Rigidbody* FloatingBody(engine::GameObject& object, float mass = 1.0f) {
        auto* body = object.AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(mass);
        return body;
    }

private:
    std::vector<engine::Ref<LivingEntity>> m_Logged;
};

}  // namespace Vardex::testing
