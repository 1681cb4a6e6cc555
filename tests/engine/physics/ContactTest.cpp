/*
 * Checks the contact calls that physics steps make on components, and the rules that suppress or
 * end them. ContactLog components on the objects turn each call into one line of text and append
 * it to a vector they share, so the order of the lines is the order of the calls. A test builds
 * its scene, runs a number of 0.02 s steps, then counts exact lines or compares their positions.
 * Step counts and distances are chosen together, so changing a speed, size or height means working
 * out the expected counts again.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"

namespace engine::testing {
namespace {

// Writes every contact call it gets as "<own name> <call> <other name>".
class ContactLog : public Behaviour {
public:
    // Only the pointer is kept, so the vector has to outlive the component.
    explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", c);
        // Kept so that a test can read the record after the steps have run; a later enter
        // overwrites it.
        lastEnter = c;
    }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    Collision lastEnter;
    // Starts true and is only ever and-ed, so one call outside a fixed step leaves it false for
    // good. It also stays true when no call came at all, so it means something only next to a
    // count of calls.
    bool inFixedStep = true;

private:
    // The record's collider is the other side's, which is why it supplies the second name in the
    // line.
    void Add(const char* call, const Collision& c) { Add(call, *c.collider); }
    void Add(const char* call, const Collider& other) {
        inFixedStep = inFixedStep && Time::InFixedTimeStep();
        // Count and std::find compare whole lines, so this format and the object names in the
        // tests have to match to the letter.
        log_->push_back(GetGameObject().Name() + " " + call + " " + other.GetGameObject().Name());
    }
    std::vector<std::string>* log_;
};

class ContactTest : public PhysicsTest {
protected:
    // Adds the result of each comparison as 0 or 1. The whole line has to match, so "Ball0" is not
    // counted as "Ball".
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }
    std::vector<std::string> log;
};

// The ball's underside starts 1 m above the floor, so it lands after sqrt(2 / 9.81) = 0.45 s,
// about 23 steps. Of the 60 steps some 37 are left for stay calls, well over the 10 asked for.
TEST_F(ContactTest, ABallLandingCallsEnterOnceThenStayOnBothSides) {
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<ContactLog>(&log);
    Rigidbody* ball = Ball("Ball", Vector3{0, 1.5f, 0}, 0.5f);
    auto* ballLog = ball->GetGameObject().AddComponent<ContactLog>(&log);
    Steps(60);
    EXPECT_EQ(Count("Ball CollisionEnter Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionEnter Ball"), 1);
    EXPECT_GT(Count("Ball CollisionStay Floor"), 10);
    EXPECT_EQ(Count("Ball CollisionStay Floor"), Count("Floor CollisionStay Ball"));
    // Each side hears of the contact first, in creation order: the floor's collider is older.
    const auto first = std::find(log.begin(), log.end(), "Floor CollisionEnter Ball");
    // A difference of 1 means that the two enter lines are neighbours, the floor's first. If
    // neither line were there, both searches would give end() and the difference would be 0, which
    // fails too.
    const auto second = std::find(log.begin(), log.end(), "Ball CollisionEnter Floor");
    EXPECT_EQ(second - first, 1);
    // The ball's record: the floor, an upward normal, and the speed it landed with (sqrt(2 g 1 m)).
    const Collision& c = ballLog->lastEnter;
    EXPECT_EQ(c.collider.Get(), floor->GetComponent<Collider>());
    // The floor has no Rigidbody, so the ball's record holds null here, while the floor's record
    // below names the ball.
    EXPECT_EQ(c.rigidbody.Get(), nullptr);
    ASSERT_GT(c.contactCount, 0);
    EXPECT_GT(c.GetContact(0).normal.y, 0.99f);
    // The velocity is the other side's minus one's own: for the ball 0 - (-4.43) = 4.43 m/s, for
    // the floor -4.43. The tolerance of 0.2 is about what gravity adds in one step (9.81 * 0.02 =
    // 0.196).
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f), 0.2f);
    EXPECT_NEAR(floorLog->lastEnter.relativeVelocity.y, -std::sqrt(2 * 9.81f), 0.2f);
    EXPECT_EQ(floorLog->lastEnter.rigidbody.Get(), ball);
    EXPECT_TRUE(ballLog->inFixedStep && floorLog->inFixedStep);

    // Dropping the landing's lines makes the counts below cover only the take-off.
    log.clear();
    // At 8 m/s upwards the ball rises about 1.4 m in the next 10 steps, so it leaves the floor
    // once and has no time to land again.
    ball->AddForce(Vector3{0, 8, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_EQ(Count("Ball CollisionExit Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Ball"), 1);
}

// The zone spans z from -1 to 1. The ball touches it with its centre at -1.25 and leaves at 1.25,
// and 60 steps carry it from -3 to 3, so the whole passage fits in the run.
TEST_F(ContactTest, TriggerCallsEnterOnceStayOncePerStepAndExit) {
    GameObject* zone = Box("Zone", Vector3{0, 0, 0}, Vector3{2, 2, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    zone->AddComponent<ContactLog>(&log);
    Rigidbody* ball = Ball("Ball", Vector3{0, 0, -3}, 0.25f);
    // Without gravity the ball keeps a straight line and a constant speed, which the stay count
    // and the final velocity check depend on.
    ball->SetUseGravity(false);
    ball->SetVelocity(Vector3{0, 0, 5});  // 0.1 m per step through a 2 m zone
    ball->GetGameObject().AddComponent<ContactLog>(&log);
    Steps(60);
    EXPECT_EQ(Count("Zone TriggerEnter Ball"), 1);
    EXPECT_EQ(Count("Ball TriggerEnter Zone"), 1);
    EXPECT_EQ(Count("Zone TriggerExit Ball"), 1);
    EXPECT_EQ(Count("Ball TriggerExit Zone"), 1);
    // Inside for 2.5 m (2 m plus the ball's size, give or take the contact offset) at 0.1 m per step.
    const int stays = Count("Zone TriggerStay Ball");
    // 2.5 m at 0.1 m per step gives 25 steps of overlap. The range leaves room for the step that
    // reports enter instead of stay, and for the contact offset.
    EXPECT_GE(stays, 23);
    EXPECT_LE(stays, 26);
    EXPECT_EQ(Count("Zone CollisionEnter Ball"), 0);
    // Enter before stays before exit.
    const auto enter = std::find(log.begin(), log.end(), "Zone TriggerEnter Ball");
    const auto stay = std::find(log.begin(), log.end(), "Zone TriggerStay Ball");
    // These are the first lines of each kind. A missing line would give end() and could still pass
    // the order checks, so the counts above are needed as well.
    const auto exit = std::find(log.begin(), log.end(), "Zone TriggerExit Ball");
    EXPECT_LT(enter, stay);
    EXPECT_LT(stay, exit);
    // The ball was never slowed by the trigger.
    EXPECT_NEAR(ball->Velocity().z, 5.0f, 1e-4f);
}

// The two boxes overlap at the origin, but neither has a Rigidbody, and such a pair is expected to
// produce no calls.
TEST_F(ContactTest, StaticTriggerAndStaticColliderStayQuiet) {
    GameObject* zone = Box("Zone", Vector3::zero, Vector3{2, 2, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    zone->AddComponent<ContactLog>(&log);
    Box("Wall", Vector3::zero, Vector3::one)->AddComponent<ContactLog>(&log);
    Steps(5);
    EXPECT_TRUE(log.empty());
}

// The controller has no Rigidbody, yet the trigger has to report it. It covers 30 * 0.2 = 6 m and
// so passes right through the sphere at z = 3.
TEST_F(ContactTest, TriggerHearsTheCharacterController) {
    GameObject* pickup = Sphere("Pickup", Vector3{0, 1, 3}, 0.5f);
    pickup->GetComponent<Collider>()->SetIsTrigger(true);
    pickup->AddComponent<ContactLog>(&log);
    GameObject* player = GameObject::Create("Player");
    auto* controller = player->AddComponent<CharacterController>();
    // Lifts the capsule's centre to y = 1, the height of the pickup, while the player's transform
    // stays at y = 0.
    controller->SetCenter(Vector3{0, 1, 0});
    for (int i = 0; i < 30; ++i) {
        // One step follows each move, so the overlap is examined every 0.2 m. Stepping only after
        // the loop would find the player already beyond the pickup.
        controller->Move(Vector3{0, 0, 0.2f});
        Steps(1);
    }
    EXPECT_EQ(Count("Pickup TriggerEnter Player"), 1);
    EXPECT_EQ(Count("Pickup TriggerExit Player"), 1);
    // Triggers never stop the controller.
    EXPECT_NEAR(player->GetTransform().Position().z, 6.0f, 1e-3f);
}

TEST_F(ContactTest, DisablingAColliderEndsItsContactsWithExitCalls) {
    GameObject* zone = Box("Zone", Vector3::zero, Vector3{2, 2, 2});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    zone->AddComponent<ContactLog>(&log);
    Rigidbody* ball = Ball("Ball", Vector3::zero, 0.25f);
    // With no gravity the ball stays in the middle of the zone, so the exit below can come only
    // from disabling the collider.
    ball->SetUseGravity(false);
    Steps(3);
    EXPECT_EQ(Count("Zone TriggerEnter Ball"), 1);
    ball->GetComponent<Collider>()->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(Count("Zone TriggerExit Ball"), 1);
    // A destroyed collider leaves without calls (there is nothing left to name).
    ball->GetComponent<Collider>()->SetEnabled(true);
    Steps(2);
    // Enabling the collider again starts a new contact, so the total goes from 1 to 2.
    EXPECT_EQ(Count("Zone TriggerEnter Ball"), 2);
    Destroy(&ball->GetGameObject());
    Steps(3);
    // Still the one exit from the disabling; the destruction added none.
    EXPECT_EQ(Count("Zone TriggerExit Ball"), 1);
}

// Two balls meet the same floor under different rules: the debris is let through by its layer, the
// item, still on the default layer, only by the ignored pair.
TEST_F(ContactTest, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    constexpr int kDebris = 9;
    GameObject* floor = Floor();
    Rigidbody* debris = Ball("Debris", Vector3{-2, 1, 0}, 0.25f);
    debris->GetGameObject().SetLayer(kDebris);
    Rigidbody* item = Ball("Item", Vector3{2, 1, 0}, 0.25f);
    // Both rules are set with the arguments in one order and read back in the other, because they
    // have to hold whichever side is named first.
    Physics::IgnoreLayerCollision(kDebris, LayerMask::Default);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::Default, kDebris));
    Physics::IgnoreCollision(item->GetComponent<Collider>(), floor->GetComponent<Collider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor->GetComponent<Collider>(), item->GetComponent<Collider>()));
    // In 0.8 s a free ball drops about 3.1 m, from y = 1 to about -2. One stopped by the floor
    // would rest at 0.25.
    Steps(40);
    EXPECT_LT(debris->Position().y, -1.0f);
    EXPECT_LT(item->Position().y, -1.0f);
    // Queries still see the floor.
    EXPECT_TRUE(Physics::Raycast(Vector3{2, 5, 0}, Vector3::down, 6.0f));
}

// The ball starts resting on the floor, so the contact already exists when the pair is ignored.
// The step has to end it with an exit call, and the ball then falls.
TEST_F(ContactTest, IgnoringACollisionMidContactEndsIt) {
    GameObject* floor = Floor();
    floor->AddComponent<ContactLog>(&log);
    Rigidbody* ball = Ball("Ball", Vector3{0, 0.5f, 0}, 0.5f);
    Steps(5);
    EXPECT_EQ(Count("Floor CollisionEnter Ball"), 1);
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), floor->GetComponent<Collider>());
    Steps(10);
    EXPECT_EQ(Count("Floor CollisionExit Ball"), 1);
    // Ten steps of free fall take the centre from 0.5 to about 0.28; a ball still held up would
    // stay at 0.5.
    EXPECT_LT(ball->Position().y, 0.4f);
    // Passing false lifts the rule again.
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), floor->GetComponent<Collider>(), false);
    EXPECT_FALSE(
        Physics::GetIgnoreCollision(ball->GetComponent<Collider>(), floor->GetComponent<Collider>()));
}

// The faces start 1 m apart and close at 0.05 m per step, so they meet after about 20 of the 40
// steps. The pusher's face ends at x = 0.5, which puts the crate's centre near 1 or beyond.
TEST_F(ContactTest, KinematicBodyPushesDynamicOnesAndBothHearIt) {
    Floor();
    Rigidbody* pusher = Box("Pusher", Vector3{-2, 0.5f, 0}, Vector3::one)->AddComponent<Rigidbody>();
    pusher->SetIsKinematic(true);
    pusher->GetGameObject().AddComponent<ContactLog>(&log);
    Rigidbody* crate = Box("Crate", Vector3{0, 0.5f, 0}, Vector3::one)->AddComponent<Rigidbody>();
    for (int i = 0; i < 40; ++i) {
        // The next target is taken from the current position, so if the crate held the pusher
        // back, the lost distance would show in the final check on x.
        pusher->MovePosition(pusher->Position() + Vector3{0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(crate->Position().x, 0.5f);
    EXPECT_EQ(Count("Pusher CollisionEnter Crate"), 1);
    // -2 + 40 * 0.05 = 0: the crate's mass must not slow a kinematic body.
    EXPECT_NEAR(pusher->Position().x, 0.0f, 1e-4f);
}

TEST_F(ContactTest, HandlersMayDestroyAndCreateDuringTheCalls) {
    // A grenade that removes itself and spawns a blocker on its first contact.
    class Grenade : public Behaviour {
    public:
        void OnCollisionEnter(const Collision&) override {
            ++contacts;
            // The lines after this still use the component's own transform, so they rely on the
            // object living on until the handler returns.
            Destroy(&GetGameObject());
            GameObject* spawned = GameObject::Create("Spawned");
            spawned->AddComponent<BoxCollider>(Vector3::zero, Vector3::one);
            // Runs a query from inside a contact call, right after the scene has changed.
            hits = static_cast<int>(Physics::OverlapSphere(GetTransform().Position(), 3.0f).size());
        }
        int contacts = 0;
        int hits = 0;
    };
    Floor();
    Rigidbody* ball = Ball("Grenade", Vector3{0, 1, 0}, 0.2f);
    // A Ref turns false once its component is destroyed. A raw pointer would dangle and could not
    // end the loop below.
    Ref<Grenade> grenade = ball->GetGameObject().AddComponent<Grenade>();
    // The ball drops 0.8 m in about 20 steps; the limit of 60 ends the loop if the contact never
    // comes.
    for (int i = 0; i < 60 && grenade; ++i) Steps(1);
    EXPECT_FALSE(grenade);
    EXPECT_NE(GameObject::Find("Spawned"), nullptr);
}

// The ghost layer's rule is set from the start, but the ball is still on the default layer and
// first has to rest on the floor. Only the change of layer may let it fall.
TEST_F(ContactTest, ChangingTheLayerAppliesTheMatrixFromTheNextStep) {
    constexpr int kGhosts = 10;
    Physics::IgnoreLayerCollision(kGhosts, LayerMask::Default);
    Floor();
    Rigidbody* ball = Ball("Ball", Vector3{0, 0.5f, 0}, 0.5f);
    Steps(20);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.01f);
    ball->GetGameObject().SetLayer(kGhosts);
    Physics::SyncTransforms();  // queries see it from the next step, or at once after this
    // From y = 5 a ray of 4.4 m ends at 0.6: it reaches the ball's top at 1 but not the floor at
    // 0. Only the ball's layer can therefore decide these two results.
    EXPECT_FALSE(Physics::Raycast(Vector3{0, 5, 0}, Vector3::down, 4.4f, LayerMask::Bit(LayerMask::Default)));
    EXPECT_TRUE(Physics::Raycast(Vector3{0, 5, 0}, Vector3::down, 4.4f, LayerMask::Bit(kGhosts)));
    Steps(20);
    // Twenty steps of free fall take the centre from 0.5 to about -0.3.
    EXPECT_LT(ball->Position().y, 0.0f);
}

TEST_F(ContactTest, TriggerOnAKinematicBodyHearsTheControllerAndMovesWithItsBody) {
    // The framework's head: a trigger collider with a kinematic body while alive.
    GameObject* head = Sphere("Head", Vector3{0, 1, 3}, 0.4f);
    // The player passes this trigger just as in the pickup test; here the trigger also belongs to
    // a body.
    head->GetComponent<Collider>()->SetIsTrigger(true);
    head->AddComponent<Rigidbody>()->SetIsKinematic(true);
    head->AddComponent<ContactLog>(&log);
    GameObject* player = GameObject::Create("Player");
    auto* controller = player->AddComponent<CharacterController>();
    controller->SetCenter(Vector3{0, 1, 0});
    for (int i = 0; i < 30; ++i) {
        controller->Move(Vector3{0, 0, 0.2f});
        Steps(1);
    }
    EXPECT_EQ(Count("Head TriggerEnter Player"), 1);
    EXPECT_EQ(Count("Head TriggerExit Player"), 1);
    head->GetTransform().SetPosition(Vector3{0, 1, -5});
    Steps(1);
    RaycastHit hit;
    // The ray starts behind the head's new place. The player now stands at z = 6 on the same line,
    // so the head has to be reported as the nearer hit.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 1, -10}, Vector3::forward, hit, 20.0f));
    EXPECT_EQ(hit.collider->Name(), "Head");
    // Death: the head becomes solid and falls.
    Floor();
    head->GetComponent<Collider>()->SetIsTrigger(false);
    head->GetComponent<Rigidbody>()->SetIsKinematic(false);
    Steps(60);
    // A sphere of radius 0.4 at rest on the floor has its centre at y = 0.4.
    EXPECT_NEAR(head->GetTransform().Position().y, 0.4f, 0.02f);
}

TEST_F(ContactTest, TheSameSceneGivesTheSameCallsInTheSameOrder) {
    auto run = [](std::vector<std::string>& out) {
        // The comparison relies on this giving the second run an empty scene, with nothing left
        // from the first.
        Engine::Initialize();
        Floor()->AddComponent<ContactLog>(&out);
        for (int i = 0; i < 6; ++i) {
            // Neighbouring balls start sqrt(0.09 + 0.49 + 0.01) = 0.77 m apart, more than their
            // 0.6 m diameter, so none overlap at first and they land one after another.
            const float f = static_cast<float>(i);
            Rigidbody* b =
                Ball(("Ball" + std::to_string(i)).c_str(), Vector3{0.3f * f, 1 + 0.7f * f, 0.1f * f}, 0.3f);
            b->GetGameObject().AddComponent<ContactLog>(&out);
        }
        PhysicsTest::Steps(120);
    };
    std::vector<std::string> first, second;
    run(first);
    run(second);
    // Two empty logs would also be equal, so this makes sure that there was something to compare.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::testing
