// Rag dolls within budget: the bones of one rag doll do not touch each other (only the world and other
// bodies), and a rag doll that has come to rest falls asleep soon after and then costs no work.

#include <set>
#include <string>

#include "PhysicsTestScene.h"
#include "RagDollScene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

namespace engine::testing {
namespace {

// Remembers which rag doll's bones this bone has touched (by the root object's name).
class TouchedRoots : public Behaviour {
public:
    explicit TouchedRoots(std::set<std::string>* roots) : roots_(roots) {}
    void OnCollisionEnter(const Collision& c) override {
        roots_->insert(c.collider->GetTransform().Root().GetGameObject().Name());
    }

private:
    std::set<std::string>* roots_;
};

using RagDollTest = PhysicsTest;

TEST_F(RagDollTest, BonesOfOneRagDollTouchOtherBodiesButNeverEachOther) {
    Floor();
    GameObject* below = RagDollBuilder::Build({0, 1.0f, 0});
    below->SetName("Below");
    GameObject* above = RagDollBuilder::Build({0.1f, 2.6f, 0.05f});
    above->SetName("Above");
    std::set<std::string> touchedByBelow;
    for (Rigidbody* bone : below->GetComponentsInChildren<Rigidbody>())
        bone->GetGameObject().AddComponent<TouchedRoots>(&touchedByBelow);
    Steps(150);  // the upper one falls onto the lower one, and both crumple on the floor
    EXPECT_TRUE(touchedByBelow.count("Above"));
    EXPECT_TRUE(touchedByBelow.count("Floor"));
    EXPECT_FALSE(touchedByBelow.count("Below"));
}

TEST_F(RagDollTest, ARagDollAtRestSleepsWithinTwoSecondsAndThenCostsNoWork) {
    Floor();
    GameObject* pelvis = RagDollBuilder::Build({0, 1.2f, 0});
    const auto bones = pelvis->GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bones.size(), 11u);
    // At rest: no bone moves faster than a slow crawl (what an eye sees as lying still).
    int restingSince = -1, asleepAt = -1;
    for (int step = 0; step < 50 * 10 && asleepAt < 0; ++step) {
        Steps(1);
        bool resting = true, asleep = true;
        for (Rigidbody* b : bones) {
            resting = resting && b->Velocity().Magnitude() < 0.3f && b->AngularVelocity().Magnitude() < 0.5f;
            asleep = asleep && b->IsSleeping();
        }
        if (!resting) restingSince = -1;
        if (resting && restingSince < 0) restingSince = step;
        if (asleep) asleepAt = step;
    }
    ASSERT_GE(asleepAt, 0) << "still awake after 10 s";
    ASSERT_GE(restingSince, 0);
    EXPECT_LE(asleepAt - restingSince, 100) << "steps from rest to sleep";
    EXPECT_LT(asleepAt, 50 * 4) << "steps from the drop to sleep";

    // Asleep, nothing is written back: the bones' transforms stay untouched.
    std::vector<uint64_t> versions;
    for (Rigidbody* b : bones) versions.push_back(b->GetTransform().Version());
    Steps(50);
    for (size_t i = 0; i < bones.size(); ++i) {
        EXPECT_TRUE(bones[i]->IsSleeping());
        EXPECT_EQ(bones[i]->GetTransform().Version(), versions[i]) << bones[i]->GetGameObject().Name();
    }
}

TEST_F(RagDollTest, ARagDollLetGoInSlowMotionStillFalls) {
    // At time scale 0.2 each step is 0.004 s: a bone that has just started to fall is slow, not trembling.
    Floor();
    Time::SetTimeScale(0.2f);
    GameObject* pelvis = RagDollBuilder::Build({0, 3.0f, 0});
    Steps(125);  // half a second of game time
    EXPECT_LT(pelvis->GetTransform().Position().y, 3.0f - 0.9f);
    Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace engine::testing
