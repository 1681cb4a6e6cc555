// The interaction ray: which object the view rests on, the calls it gets, and objects that destroy
// themselves while being used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerRig.h"
#include "framework/player/PlayerInteraction.h"

namespace Vardex::testing {
namespace {

using engine::Vector3;

// Turns the player's view onto small boxes and records which calls each one gets. Probe lists the
// ray and button calls in order, counts the held updates apart, since their number depends on the
// frames, and can destroy its own object on use. The fixture reads the eye position once the
// player has settled and places the probes relative to it. Face sets the yaw, with 0 looking along
// +z and 90 along +x, and runs briefly so that the ray follows; the button acts as soon as
// WantsToInteract changes.
class Probe : public InteractiveObject {
public:
    void OnRaycastStart(Player&) override { calls.push_back("start"); }
    void OnRaycastUpdate(Player&) override { calls.push_back("update"); }
    void OnRaycastEnd(Player&) override { calls.push_back("end"); }
    void OnInteractionStart(Player&) override {
        calls.push_back("use");
        if (destroyOnUse) engine::Destroy(&GetGameObject());
    }
    void OnInteractionUpdate(Player&) override { ++updates; }
    void OnInteractionEnd(Player&) override { calls.push_back("release"); }

    std::vector<std::string> calls;
    int updates = 0;
    bool destroyOnUse = false;
};

class PlayerInteractionTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Floor();
        rig = MakePlayer([this](PlayerRig& r) {
            interaction = r.root->AddComponent<PlayerInteraction>();
            interaction->m_WorldCamera = r.cameraObject->GetComponent<engine::Camera>();
        });
        Run(0.3f);
        eye = rig.cameraObject->GetTransform().Position();
    }
    Probe* Thing(const char* name, const Vector3& offset) {
        engine::GameObject* go = Box(name, eye + offset, Vector3{0.2f, 0.2f, 0.2f});
        return go->AddComponent<Probe>();
    }
    void Face(float yaw) {
        rig.look->SetLookAngles({0, yaw});
        Run(0.05f);
    }

    PlayerRig rig;
    PlayerInteraction* interaction = nullptr;
    Vector3 eye;
};

TEST_F(PlayerInteractionTest, TheViewRayStartsUpdatesAndEndsOnTheObjectsItMeets) {
    // Looks away first, so that no probe is met before the test turns to it.
    Face(180);
    Probe* a = Thing("A", {0, 0, 1.5f});
    Probe* b = Thing("B", {1.5f, 0, 0});
    Run(0.05f);  // nothing in view
    EXPECT_EQ(rig.player->RaycastData.Get(), nullptr);
    Face(0);
    EXPECT_EQ(a->calls, (std::vector<std::string>{"update"})) << "from empty space: an update, not a start";
    ASSERT_NE(rig.player->RaycastData.Get(), nullptr);
    EXPECT_TRUE(rig.player->RaycastData.Get()->IsInteractive());
    Face(90);
    EXPECT_EQ(b->calls, (std::vector<std::string>{"start"})) << "from one object to another";
    Face(180);
    EXPECT_EQ(b->calls, (std::vector<std::string>{"start", "end"}));
    // A still has its single call: going straight from A to B sends A no end, while turning from B
    // to empty space does end B.
    EXPECT_EQ(a->calls, (std::vector<std::string>{"update"}));
}

TEST_F(PlayerInteractionTest, AnObjectBehindAWallIsNeverTargeted) {
    Probe* hidden = Thing("Hidden", {0, 0, 1.5f});
    // The player already faces +z, so no frame may run before the wall stands. The wall is not
    // interactive, so the result is no target at all, not the wall.
    Box("Wall", eye + Vector3{0, 0, 0.8f}, Vector3{2, 2, 0.1f});
    Face(0);
    EXPECT_TRUE(hidden->calls.empty());
    EXPECT_EQ(rig.player->RaycastData.Get(), nullptr);
}

TEST_F(PlayerInteractionTest, ReleasingTheButtonEndsTheInteractionAfterLookingAway) {
    Probe* a = Thing("A", {0, 0, 1.5f});
    Face(0);
    rig.player->WantsToInteract.Set(true);
    EXPECT_EQ(interaction->InteractedObject(), a);
    Face(180);
    // The held interaction goes on although the view has left the object.
    EXPECT_GT(a->updates, 0);
    rig.player->WantsToInteract.Set(false);
    // The ray's end and the button's release are separate: end came with the turn, release only
    // when the button went up.
    EXPECT_EQ(a->calls, (std::vector<std::string>{"update", "use", "end", "release"}));
    EXPECT_EQ(interaction->InteractedObject(), nullptr);
}

// A pickup taken on use destroys itself: it must never be called again, and the view forgets it.
TEST_F(PlayerInteractionTest, AnObjectThatDestroyedItselfIsForgotten) {
    Probe* pickup = Thing("Pickup", {0, 0, 1.5f});
    pickup->destroyOnUse = true;
    Face(0);
    rig.player->WantsToInteract.Set(true);
    // Destroy has been asked for, but the object stands until the engine runs on, so the pointer
    // can still be turned into a Ref. After the Run only the Ref may be read.
    const engine::Ref<Probe> ref = pickup;
    Run(0.1f);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(interaction->InteractedObject(), nullptr);
    EXPECT_EQ(rig.player->RaycastData.Get(), nullptr) << "nothing else is in view";
    rig.player->WantsToInteract.Set(false);  // nothing left to release
    Probe* next = Thing("Next", {0, 0, 1.5f});
    Run(0.05f);
    // Update is the call for a target met from empty space; a start here would mean that the view
    // still remembered the destroyed pickup.
    EXPECT_EQ(next->calls, (std::vector<std::string>{"update"}));
}

}  // namespace
}  // namespace Vardex::testing
