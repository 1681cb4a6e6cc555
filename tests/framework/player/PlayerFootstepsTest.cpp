// Footstep and landing effects: which steps and landings play the surface's effect.

#include <gtest/gtest.h>

#include <memory>

#include "PlayerRig.h"
#include "engine/audio/SoundBank.h"
#include "framework/core/PoolingManager.h"
#include "framework/core/SurfaceEffect.h"
#include "framework/core/SurfaceManager.h"
#include "framework/player/PlayerFootsteps.h"

namespace Vardex::testing {
namespace {

// Sends step and landing events to a standing player and counts the live surface effects to see
// which events play one. SetUp builds the pools and a surface manager with a default surface
// before the player, so that its first step already finds them. The tests compare the count just
// before and just after an event, with no frame in between.
class PlayerFootstepsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine::SoundBank::Main();
        Floor();
        engine::GameObject::Create("Pools")->AddComponent<PoolingManager>();
        engine::GameObject* services = engine::GameObject::Create("Surfaces");
        // Inactive until the default surface is set, so that the manager starts with it in place.
        services->SetActive(false);
        services->AddComponent<SurfaceManager>()->m_DefaultSurface =
            std::make_shared<SurfaceInfo>("Concrete");
        services->SetActive(true);
        rig = MakePlayer([this](PlayerRig& r) { footsteps = r.root->AddComponent<PlayerFootsteps>(); });
        Run(0.3f);
    }
    // Effects taken from the pools and playing now.
    static size_t Effects() { return engine::FindObjectsByType<SurfaceEffect>().size(); }

    PlayerRig rig;
    PlayerFootsteps* footsteps = nullptr;
};

TEST_F(PlayerFootstepsTest, AStepPlaysOnlyWhileMoving) {
    engine::RaycastHit hit;
    // Makes sure there is ground to step on; otherwise the silent case below would pass for the
    // wrong reason.
    ASSERT_TRUE(footsteps->CheckGround(hit));
    const size_t before = Effects();
    rig.player->Velocity.Set({0.3f, 0, 0});  // squared speed 0.09: standing still
    rig.player->MoveCycleEnded.Send();
    EXPECT_EQ(Effects(), before);
    // The squared speed is now 0.16, which counts as moving.
    rig.player->Velocity.Set({0.4f, 0, 0});
    rig.player->MoveCycleEnded.Send();
    EXPECT_EQ(Effects(), before + 1);
}

TEST_F(PlayerFootstepsTest, ALandingAtTheThresholdPlaysTheImpact) {
    const size_t before = Effects();
    // The threshold of 3 is included: 2.99 stays silent and 3.0 plays.
    rig.player->FallImpact.Send(2.99f);
    EXPECT_EQ(Effects(), before);
    rig.player->FallImpact.Send(3.0f);
    EXPECT_EQ(Effects(), before + 1);
}

}  // namespace
}  // namespace Vardex::testing
