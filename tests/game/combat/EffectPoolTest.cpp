// The ring of reused shot effects: a copy that has run out is shown again instead of a new one, hides
// when its time is up, and a seeded run plays exactly as it did with copies made and destroyed.

#include <gtest/gtest.h>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DestroyEffect.h"
#include "game/combat/EffectPool.h"

namespace {

constexpr float kLife = 0.1f;

// A burst on the root, one on a child, and one on a hidden child that never plays (so never seeds).
engine::Prefab Spark() {
    return engine::Prefab("Spark", [](engine::GameObject& root) {
        root.AddComponent<engine::ParticleSystem>()->looping = false;
        engine::GameObject::Create("Trail", &root.GetTransform())->AddComponent<engine::ParticleSystem>();
        engine::GameObject* spare = engine::GameObject::Create("Spare", &root.GetTransform());
        spare->AddComponent<engine::ParticleSystem>();
        spare->SetActive(false);
        root.AddComponent<DestroyEffect>()->DestroyTime = kLife;
    });
}

class EffectPoolTest : public engine::testing::EngineTest {};

TEST_F(EffectPoolTest, ACopyThatRanOutIsShownAgainAndOneStillShowingIsNot) {
    engine::Prefab spark = Spark();
    EffectPool pool;
    engine::GameObject* first = pool.Show(*spark.Root(), nullptr, {1.0f, 0.0f, 0.0f}, {});
    ASSERT_NE(first, nullptr);
    engine::GameObject* second = pool.Show(*spark.Root(), nullptr, {2.0f, 0.0f, 0.0f}, {});
    EXPECT_NE(second, first);  // the first still shows

    engine::Engine::StepSeconds(kLife - 0.05f);
    EXPECT_TRUE(first->ActiveSelf());
    engine::Engine::StepSeconds(0.1f);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(second->ActiveSelf());

    engine::GameObject* again = pool.Show(*spark.Root(), nullptr, {3.0f, 0.0f, 0.0f}, {});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveSelf());
    EXPECT_EQ(again->GetTransform().Position(), engine::Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(again->GetComponent<engine::ParticleSystem>()->IsPlaying());
}

// Each new copy's playing systems draw a seed from the game's random stream; a reused copy must draw as
// many, or every later draw of the run (zombie speeds, attacks) changes.
TEST_F(EffectPoolTest, ShowingAReusedCopyMovesTheRandomStreamAsANewCopyWould) {
    engine::Prefab spark = Spark();
    constexpr int kShows = 4;
    engine::Random::InitState(11);
    for (int i = 0; i < kShows; ++i) {
        engine::Destroy(engine::Instantiate(spark.Root()));
        engine::Engine::StepSeconds(2 * kLife);
    }
    const auto madeAndDestroyed = engine::Random::State();

    engine::Random::InitState(11);
    EffectPool pool;
    engine::GameObject* copy = nullptr;
    for (int i = 0; i < kShows; ++i) {
        engine::GameObject* shown = pool.Show(*spark.Root(), nullptr, {}, {});
        EXPECT_TRUE(copy == nullptr || shown == copy);
        copy = shown;
        engine::Engine::StepSeconds(2 * kLife);
    }
    EXPECT_EQ(engine::Random::State(), madeAndDestroyed);
}

}  // namespace
