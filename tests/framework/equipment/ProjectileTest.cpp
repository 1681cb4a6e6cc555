/*
 * Places a projectile in front of a wall by hand and checks what its surface check does to both. A
 * test builds a Range, adjusts the projectile's settings, calls Launch and then calls
 * CheckForSurfaces with a ray starting at z 3.8, so the impact does not depend on the arrow flying
 * there. The wall's Dummy keeps the events it receives, while the arrow's transform, parent and
 * pivot show whether it stopped, stuck or is still wobbling. Settings go in before Launch and the
 * impact comes after it. Engine steps matter just for the wobble and for destruction.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/IDamageable.h"
#include "framework/equipment/ShaftedProjectile.h"
#include "framework/items/ItemPickup.h"

namespace Vardex::testing {

namespace {

// Keeps the hits in order of arrival, so a test can check both their number and their contents. It
// answers null for its entity: the projectile has to cope with a target that can be damaged but is
// no living entity.
class Dummy : public engine::Behaviour, public IDamageable {
public:
    std::vector<HealthEventData> hits;
    void TakeDamage(const HealthEventData& data) override { hits.push_back(data); }
    LivingEntity* GetEntity() override { return nullptr; }
};

// A wall 5 m ahead of an arrow at the origin facing +z.
struct Range {
    // Gravity is off and the arrow has no velocity yet, so the step at the end leaves it at the
    // origin.
    Range() {
        wall = engine::GameObject::Create("Wall");
        wall->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
        wall->AddComponent<engine::BoxCollider>();
        dummy = wall->AddComponent<Dummy>();
        arrow = engine::GameObject::Create("Arrow");
        arrow->AddComponent<engine::BoxCollider>();
        body = arrow->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        projectile = arrow->AddComponent<ShaftedProjectile>();
        engine::Engine::Step(0.02f);
    }
    // A test that destroys the arrow itself must set the pointer to null, or it would be destroyed
    // twice. The closing step lets the destruction take effect before a loop builds its next
    // Range.
    ~Range() {
        engine::Destroy(wall);
        if (arrow) engine::Destroy(arrow);
        engine::Engine::Step(0.02f);
    }
    engine::GameObject* wall = nullptr;
    engine::GameObject* arrow = nullptr;
    engine::Rigidbody* body = nullptr;
    ShaftedProjectile* projectile = nullptr;
    Dummy* dummy = nullptr;
};

}  // namespace

TEST(ShaftedProjectileTest, DamageFollowsSpeedAndTheArrowEndsPastTheHitPoint) {
    // The slow case still expects one hit, with a damage of 0: speed scales the damage but does
    // not decide whether the impact is reported.
    const struct { float speed, damage; } cases[] = {{50.0f, 100.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        Range range;
        range.projectile->Launch(nullptr);
        range.body->SetVelocity({0.0f, 0.0f, c.speed});
        range.projectile->CheckForSurfaces({0.0f, 0.0f, 3.8f}, {0.0f, 0.0f, 1.0f});
        ASSERT_EQ(range.dummy->hits.size(), 1u) << c.speed;
        // Damage arrives as a negative health change, hence the sign: a Delta of -100 is 100
        // damage.
        EXPECT_NEAR(-range.dummy->hits[0].Delta, c.damage, 0.5f) << c.speed;
        EXPECT_EQ(range.dummy->hits[0].DamageType, DamageType::Stab);
        // The wall's near face is at 5 - 0.5 = 4.5, and the arrow ends 0.2 further in, at 4.7.
        EXPECT_NEAR(range.arrow->GetTransform().Position().z, 4.5f + 0.2f, 1e-3f);
        EXPECT_TRUE(range.projectile->IsDone());
        range.projectile->CheckForSurfaces({0.0f, 0.0f, 3.8f}, {0.0f, 0.0f, 1.0f});
        EXPECT_EQ(range.dummy->hits.size(), 1u) << "one impact only";
    }
}

TEST(ShaftedProjectileTest, ASecondLaunchIsRefusedAndStickingNeedsAPickup) {
    Range range;
    range.projectile->m_AllowSticking = true;  // but there is no pickup: it does not stick
    range.projectile->Launch(nullptr);
    {
        // The capture begins after the first launch, so the message can come from the second one
        // alone.
        engine::LogCapture log;
        range.projectile->Launch(nullptr);
        EXPECT_TRUE(log.Contains("Already launched this projectile!"));
    }
    range.projectile->CheckForSurfaces({0.0f, 0.0f, 3.8f}, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(range.projectile->IsDone());
    // No parent and a body that is still not kinematic show that the impact finished without
    // attaching the arrow.
    EXPECT_EQ(range.arrow->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(range.body->IsKinematic());
}

TEST(ShaftedProjectileTest, AStuckArrowWobblesAboutItsPivotAndComesToRestInTheWall) {
    Range range;
    range.arrow->AddComponent<ItemPickup>();
    range.projectile->m_Pickup = range.arrow->GetComponent<ItemPickup>();
    range.projectile->m_AllowSticking = true;
    range.projectile->m_PlayTwangAnimation = true;
    // The pivot lies on the arrow's own z axis, half a metre behind its origin. With a pivot at
    // the origin a rotation would not move the arrow's position, and the check on the widest swing
    // would have nothing to measure.
    range.projectile->m_TwangSettings.MovementPivot = {0.0f, 0.0f, -0.5f};
    range.projectile->Launch(nullptr);
    range.projectile->CheckForSurfaces({0.0f, 0.0f, 3.8f}, {0.0f, 0.0f, 1.0f});
    engine::Transform& arrow = range.arrow->GetTransform();
    const engine::Vector3 restPosition{0.0f, 0.0f, 4.5f + 0.2f};
    ASSERT_NE(range.projectile->Pivot(), nullptr);
    EXPECT_EQ(range.projectile->Pivot()->GetGameObject().Name(), "Shafted Projectile Pivot");
    EXPECT_EQ(range.projectile->Pivot()->Parent(), &range.wall->GetTransform()) << "it moves with the wall";

    float widest = 0.0f;
    // These 25 steps cover half a second. The largest distance is kept because a swinging arrow
    // also passes through its rest position, where a single sample could read almost nothing.
    for (int frame = 0; frame < 25; ++frame) {
        engine::Engine::Step(0.02f);
        widest = std::max(widest, (arrow.Position() - restPosition).Magnitude());
    }
    EXPECT_GT(widest, 0.01f) << "the tip swings about the pivot half a metre behind it";
    for (int frame = 0; frame < 30; ++frame) engine::Engine::Step(0.02f);
    // After 55 steps, 1.1 s in all, the wobble is over: the temporary pivot is gone and the arrow
    // hangs directly on the wall, back in the exact pose of the impact.
    EXPECT_EQ(range.projectile->Pivot(), nullptr);
    EXPECT_EQ(arrow.Parent(), &range.wall->GetTransform());
    EXPECT_LT((arrow.Position() - restPosition).Magnitude(), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(arrow.Rotation(), engine::Quaternion::identity), 1e-2f);
}

TEST(ShaftedProjectileTest, DestroyingAWobblingArrowTakesItsPivotWithIt) {
    Range range;
    range.projectile->m_Pickup = range.arrow->AddComponent<ItemPickup>();
    range.projectile->m_AllowSticking = true;
    range.projectile->m_PlayTwangAnimation = true;
    range.projectile->Launch(nullptr);
    range.projectile->CheckForSurfaces({0.0f, 0.0f, 3.8f}, {0.0f, 0.0f, 1.0f});
    engine::Engine::Step(0.02f);
    ASSERT_NE(range.projectile->Pivot(), nullptr);
    engine::GameObject* pivot = &range.projectile->Pivot()->GetGameObject();
    // The raw pointer would dangle after the destruction. The Ref reads as null instead, so it can
    // be asked afterwards.
    const engine::Ref<engine::GameObject> pivotRef = pivot;
    engine::Destroy(range.arrow);
    range.arrow = nullptr;
    engine::Engine::Step(0.02f);
    EXPECT_EQ(pivotRef.Get(), nullptr);
    // Neither the pivot nor the arrow may stay behind as a child of the wall.
    EXPECT_EQ(range.wall->GetTransform().ChildCount(), 0);
}

}  // namespace Vardex::testing
