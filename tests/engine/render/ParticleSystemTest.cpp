// Particle systems simulate in game time with no GPU: emission by rate and bursts, lifetimes, play on
// activation, stopping, restarting, space and gravity.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing::EngineTest {
protected:
    // A burst-only effect: `count` particles at the start, each living `life` seconds.
    ParticleSystem* MakeBurst(int count, float life, GameObject* go = nullptr) {
        // A test can pass an object it has prepared, such as an inactive one or a child; otherwise
        // a new active object is made.
        go = go ? go : GameObject::Create("Effect");
        // On an active object the system starts playing here, before the fields below are set.
        // They still count, because nothing is emitted until the next engine step.
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 1.0f;
        ps->rateOverTime = 0.0f;
        ps->startLifetime = life;
        ps->bursts.push_back({0.0f, count, count, 1, 0.01f});
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstPlaysOnCreationAndDiesAfterItsLifetime) {
    ParticleSystem* ps = MakeBurst(25, 0.45f);
    EXPECT_TRUE(ps->IsPlaying());
    // The step that emits the burst does not age it, so after this step and four more the
    // particles are 0.4 s old, still under 0.45 s.
    Engine::Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 25);
    Engine::StepFrames(4, 0.1f);  // aged 0.4 s
    EXPECT_EQ(ps->ParticleCount(), 25);
    Engine::Step(0.1f);  // aged 0.5 s: past their lifetime
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());  // emission runs for the whole duration
    // Eleven steps of 0.1 s make 1.1 s, clearly past the 1 s duration, so rounding in the summed
    // time cannot leave the system just short of its end.
    Engine::StepFrames(5, 0.1f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, RateEmissionFollowsGameTime) {
    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 20.0f;
    // No particle dies during the test, so the count equals the number emitted.
    ps->startLifetime = 100.0f;
    Engine::StepFrames(60, 1.0f / 60.0f);
    // 60 frames of 1/60 s at 20 per second give 20; the tolerance of one absorbs rounding at the
    // last frame.
    EXPECT_NEAR(ps->ParticleCount(), 20, 1);
    // Slow motion stretches emission like every other game-time process.
    Time::SetTimeScale(0.2f);
    // The same 60 frames now cover only 0.2 s of game time, which adds 20 x 0.2 = 4 particles.
    Engine::StepFrames(60, 1.0f / 60.0f);
    EXPECT_NEAR(ps->ParticleCount(), 24, 1);
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEveryCycleAndRepeatWithinOne) {
    ParticleSystem* ps = MakeBurst(5, 100.0f);
    ps->looping = true;
    ps->bursts[0].cycleCount = 3;
    ps->bursts[0].repeatInterval = 0.1f;
    Engine::StepFrames(5, 0.1f);  // 0.5 s: three bursts of five
    EXPECT_EQ(ps->ParticleCount(), 15);
    // At 1.5 s the second 1 s cycle has passed its bursts at 1.0, 1.1 and 1.2 s, so another 3 x 5
    // particles join the first 15.
    Engine::StepFrames(10, 0.1f);  // into the second cycle
    EXPECT_EQ(ps->ParticleCount(), 30);
}

TEST_F(ParticleSystemTest, ActivationPlaysAgainAndDeactivationClears) {
    GameObject* go = GameObject::Create("Explosion");
    // Deactivating before the component is added keeps the system from playing until the object is
    // activated.
    go->SetActive(false);
    ParticleSystem* ps = MakeBurst(10, 5.0f, go);
    EXPECT_FALSE(ps->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    Engine::Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    go->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Engine::Step(0.1f);  // an inactive system is not simulated
    go->SetActive(true);
    Engine::Step(0.1f);
    // Activation starts the effect from its beginning, so the burst at time 0 fires again; the
    // count is 10 and not 20 because deactivation cleared the old particles.
    EXPECT_EQ(ps->ParticleCount(), 10);

    GameObject* quiet = GameObject::Create("Quiet");
    quiet->SetActive(false);
    ParticleSystem* idle = MakeBurst(10, 5.0f, quiet);
    // This has to be set before the activation below, which would otherwise start the system.
    idle->playOnAwake = false;
    quiet->SetActive(true);
    Engine::Step(0.1f);
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_EQ(idle->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RestartIsStopClearPlay) {
    ParticleSystem* ps = MakeBurst(8, 5.0f);
    Engine::StepFrames(3, 0.1f);
    ASSERT_EQ(ps->ParticleCount(), 8);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 8);  // stopping emission lets the particles live out
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->duration = 3.0f;  // the fire sets its duration while stopped
    ps->Play();
    // Time is back at 0, which lets the burst at time 0 fire once more on the next step.
    EXPECT_FLOAT_EQ(ps->Time(), 0.0f);
    Engine::Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 8);
    // With the earlier duration of 1 s this effect, which does not loop, would have ended long
    // before.
    Engine::StepFrames(25, 0.1f);
    EXPECT_TRUE(ps->IsEmitting());  // 2.6 s into a 3 s cycle
    // Play while playing changes nothing.
    ps->Play();
    EXPECT_NEAR(ps->Time(), 2.6f, 1e-4f);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
    GameObject* root = GameObject::Create("Muzzle");
    GameObject* child = GameObject::Create("Sparks", &root->GetTransform());
    ParticleSystem* parent = MakeBurst(3, 5.0f, root);
    ParticleSystem* sparks = MakeBurst(4, 5.0f, child);
    Engine::Step(0.1f);
    // The first argument extends the call to the systems on child objects.
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_FALSE(sparks->IsPlaying());
    parent->Play(false);
    EXPECT_FALSE(sparks->IsPlaying());
    // The parent is already playing after Play(false), yet the call still starts the child: a
    // playing system keeps its own state but passes Play on.
    parent->Play();
    EXPECT_TRUE(sparks->IsPlaying());
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        GameObject* go = GameObject::Create("Emitter");
        ParticleSystem* ps = MakeBurst(1, 10.0f, go);
        ps->simulationSpace = space;
        // Without speed or shape the particle is born at the emitter's origin, so its x can change
        // only through the emitter's move.
        ps->startSpeed = 0.0f;
        ps->shapeEnabled = false;
        Engine::Step(0.1f);
        // The move must follow the birth step. A world-space particle then stays at x = 0, while a
        // local-space one is carried along to 5.
        go->GetTransform().SetPosition({5, 0, 0});
        const Vector3 p = ps->WorldPosition(ps->Particles().at(0));
        EXPECT_FLOAT_EQ(p.x, space == ParticleSimulationSpace::World ? 0.0f : 5.0f);
    }
}

TEST_F(ParticleSystemTest, GravityAndStartSpeedMoveParticles) {
    ParticleSystem* ps = MakeBurst(1, 10.0f);
    ps->shapeEnabled = false;  // straight along +z
    ps->startSpeed = 2.0f;
    ps->startSpeedMultiplier = 0.5f;  // the leaking barrel's pressure
    ps->gravityModifier = 1.0f;
    ps->simulationSpace = ParticleSimulationSpace::World;
    Engine::Step(0.1f);  // born
    Engine::StepFrames(10, 0.1f);
    const Particle& p = ps->Particles().at(0);
    // Speed 2.0 x 0.5 = 1 over ten steps of 0.1 s gives z = 1; the birth step adds no movement.
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, ParticleSystem::kGravity, 1e-4f);
    // How far it falls depends on how each step integrates, so only a loose bound is checked.
    EXPECT_LT(p.position.y, -4.0f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = MakeBurst(500, 10.0f);
    ps->maxParticles = 100;
    // Together with the burst this asks for 550 particles; the cap holds for the sum.
    ps->Emit(50);
    Engine::Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 100);
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverEachParticlesLife) {
    ParticleSystem* ps = MakeBurst(1, 1.0f);
    ps->startColor = Color(1, 1, 1, 1);
    ps->startSize = 2.0f;
    ps->colorOverLifetimeEnabled = true;
    ps->colorOverLifetime = Gradient(Color::white, Color(1, 0, 0, 0));
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    Engine::Step(0.1f);
    Engine::StepFrames(5, 0.1f);  // age 0.5
    const Particle& p = ps->Particles().at(0);
    // Halfway through the 1 s life the curve gives 0.5, so the size is 2.0 x 0.5 = 1. Green and
    // alpha both run from 1 to 0 and are also at 0.5.
    EXPECT_NEAR(ps->CurrentSize(p), 1.0f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, AFixedSeedRepeatsTheEffectExactly) {
    std::vector<Vector3> first;
    for (int run = 0; run < 2; ++run) {
        ParticleSystem* ps = MakeBurst(20, 10.0f);
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 42;
        // MakeBurst has already started the system, so it is stopped and played again to begin
        // with the fixed seed in place.
        ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        ps->Play();
        Engine::StepFrames(3, 0.1f);
        std::vector<Vector3> positions;
        for (const Particle& p : ps->Particles()) positions.push_back(p.position);
        // The second run uses a new system while the first is still in the scene, and must give
        // the same positions in the same order.
        if (run == 0)
            first = positions;
        else
            EXPECT_EQ(positions, first);
    }
}

TEST_F(ParticleSystemTest, StopActionsActOnceTheEffectHasFinished) {
    ParticleSystem* destroyed = MakeBurst(2, 0.2f);
    destroyed->stopAction = ParticleStopAction::Destroy;
    // The Ref turns false once its object is destroyed, so it can be checked where a raw pointer
    // would dangle.
    Ref<GameObject> destroyedObject = &destroyed->GetGameObject();
    ParticleSystem* disabled = MakeBurst(2, 0.2f);
    disabled->stopAction = ParticleStopAction::Disable;
    GameObject& disabledObject = disabled->GetGameObject();
    // At 0.9 s the particles are long dead but the 1 s duration is still running, so neither
    // action has been taken; three more steps pass its end.
    Engine::StepFrames(9, 0.1f);
    EXPECT_TRUE(destroyedObject);
    EXPECT_TRUE(disabledObject.ActiveSelf());
    Engine::StepFrames(3, 0.1f);
    EXPECT_FALSE(destroyedObject);
    EXPECT_FALSE(disabledObject.ActiveSelf());
}

TEST_F(ParticleSystemTest, ACopyStartsAsANewEffect) {
    ParticleSystem* original = MakeBurst(6, 10.0f);
    Engine::StepFrames(3, 0.1f);
    GameObject* copy = Instantiate(&original->GetGameObject(), Vector3(1, 2, 3), Quaternion::identity);
    auto* ps = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->bursts.size(), 1u);
    // The copy has its own clock: its burst at time 0 fires now, while the original, 0.3 s ahead,
    // emits nothing more.
    Engine::Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 6);
    EXPECT_EQ(original->ParticleCount(), 6);
}

}  // namespace
}  // namespace engine
