/*
 * Checks that joints hold bodies together, limit their motion, break, and are copied along with
 * their objects. Chain builds a hanging row of capsule bones, each a child of the one above and
 * joined to it, and WorstGap measures how far the joined ends have come apart. The tests push the
 * bones, step one frame at a time and keep the largest gap seen, so a joint that opens for a
 * moment and closes again is caught too. The bone length of 0.6 m appears in both helpers and in
 * several expected heights, so it has to change everywhere at once.
 */
#include <cmath>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/HingeJoint.h"

namespace engine::testing {
namespace {

using JointTest = PhysicsTest;

// Both pointers are borrowed from the game objects and dangle once those are destroyed.
struct Bone {
    Rigidbody* body;
    Joint* joint;  // to its parent; null for the root
};

// A chain of capsule bones hanging along -y from `top`, each a child of the one above and joined to it.
std::vector<Bone> Chain(const Vector3& top, int count, bool hinges, bool kinematic) {
    std::vector<Bone> bones;
    Transform* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Bone" + std::to_string(i), parent);
        // This is a world position, set after parenting, so the parent's own offset does not add
        // to it. Bone 3 of a chain from y = 3 sits at 3 - 3 * 0.6 = 1.2.
        go->GetTransform().SetPosition(top + Vector3{0, -0.6f * static_cast<float>(i), 0});
        // A centre 0.3 m below the origin puts the origin at the bone's top end, where the joint
        // holds it.
        go->AddComponent<CapsuleCollider>(0.1f, 0.6f, 1, Vector3{0, -0.3f, 0});
        Rigidbody* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        Joint* joint = nullptr;
        if (i > 0) {
            if (hinges) {
                auto* hinge = go->AddComponent<HingeJoint>();
                hinge->SetAxis(Vector3::right);
                // The limits are switched on separately from setting their values.
                hinge->SetUseLimits(true);
                hinge->SetLimits({-30, 60});
                joint = hinge;
            } else {
                auto* ball = go->AddComponent<BallJoint>();
                ball->SetAxis(Vector3::down);
                joint = ball;
            }
            // The list does not hold the new bone yet, so back() is still its parent. The
            // push_back below has to come after this.
            joint->SetConnectedBody(bones.back().body);
        }
        bones.push_back({body, joint});
        parent = &go->GetTransform();
    }
    return bones;
}

// How far apart the two sides of each joint have drifted (the anchor is at the top of the child bone).
float WorstGap(const std::vector<Bone>& bones) {
    float worst = 0;
    // Starts at 1 because the root has no joint; a list of one bone or none gives 0.
    for (size_t i = 1; i < bones.size(); ++i) {
        const Vector3 childTop = bones[i].body->GetTransform().Position();
        // The parent's lower end in its own space, turned into world space, so that the parent's
        // rotation counts.
        const Vector3 parentBottom = bones[i - 1].body->GetTransform().TransformPoint(Vector3{0, -0.6f, 0});
        worst = std::max(worst, Vector3::Distance(childTop, parentBottom));
    }
    return worst;
}

TEST_F(JointTest, RagDollFallsAndStaysConnected) {
    Floor();
    // Five bones of 0.6 m reach from y = 3 exactly down to the floor, and the sideways push below
    // topples the chain.
    auto bones = Chain(Vector3{0, 3, 0}, 5, false, false);
    bones[0].body->AddForce(Vector3{2, 0, 1}, ForceMode::VelocityChange);
    float worst = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        worst = std::max(worst, WorstGap(bones));
    }
    EXPECT_LT(worst, 0.05f);
    for (const Bone& b : bones) {
        EXPECT_GT(b.body->Position().y, -0.05f);  // on the floor, not through it
        EXPECT_LT(b.body->Position().y, 1.0f);
    }
}

TEST_F(JointTest, KinematicRagDollIsHeldByItsAnimationThenFallsAsOne) {
    Floor();
    auto bones = Chain(Vector3{0, 3, 0}, 4, false, true);
    Steps(20);
    // Held by being kinematic, the last bone is still at its starting height after 20 steps under
    // gravity.
    EXPECT_LT(Vector3::Distance(bones[3].body->Position(), Vector3{0, 3 - 1.8f, 0}), 1e-5f);
    // Death: every bone dynamic, pushed along world forward.
    for (const Bone& b : bones) {
        // The switch comes before the push, so the impulse meets a body that is already dynamic.
        // Every bone gets the same impulse, which moves the chain as a whole.
        b.body->SetIsKinematic(false);
        b.body->AddForce(Vector3{0, 0, 10}, ForceMode::Impulse);
    }
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        worst = std::max(worst, WorstGap(bones));
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_GT(bones[0].body->Position().z, 1.0f);
    EXPECT_LT(bones[0].body->Position().y, 0.5f);
}

TEST_F(JointTest, HingeTurnsOnlyAboutItsAxisWithinItsLimits) {
    // One bone hanging from a fixed point in the world, kicked sideways and forwards.
    GameObject* go = GameObject::Create("Arm");
    go->GetTransform().SetPosition(Vector3{0, 2, 0});
    go->AddComponent<CapsuleCollider>(0.1f, 0.6f, 1, Vector3{0, -0.3f, 0});
    Rigidbody* body = go->AddComponent<Rigidbody>();
    // No connected body is set, so the hinge ties the arm to a fixed point in the world.
    auto* hinge = go->AddComponent<HingeJoint>();
    hinge->SetAxis(Vector3::right);
    hinge->SetUseLimits(true);
    hinge->SetLimits({-45, 45});
    // The push acts at the lower end, so it turns the arm. Its z part swings the arm about the x
    // axis; the x part has to be taken up by the hinge.
    body->AddForceAtPosition(Vector3{3, 0, 3}, go->GetTransform().TransformPoint(Vector3{0, -0.6f, 0}),
                             ForceMode::VelocityChange);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        const Vector3 tip = go->GetTransform().TransformPoint(Vector3{0, -0.6f, 0});
        EXPECT_NEAR(tip.x, 0.0f, 0.02f);  // no swing across the hinge
        EXPECT_LT(Vector3::Distance(go->GetTransform().Position(), Vector3{0, 2, 0}), 0.03f);
        // The angle between the arm and straight down, so swings to either side count alike.
        widest = std::max(widest, Vector3::Angle(tip - Vector3{0, 2, 0}, Vector3::down));
    }
    // The lower bound proves that the kick really swung the arm; the upper one allows 5 degrees
    // beyond the limit of 45.
    EXPECT_GT(widest, 30.0f);
    EXPECT_LT(widest, 50.0f);
}

TEST_F(JointTest, JointBreaksUnderTooMuchForceAndStaysBroken) {
    auto bones = Chain(Vector3{0, 5, 0}, 2, false, false);
    // The kinematic root serves as a fixed hook, so the joint carries the lower bone alone.
    bones[0].body->SetIsKinematic(true);
    bones[1].joint->SetBreakForce(50.0f);  // holds 1 kg easily (about 10 N)
    Steps(20);
    EXPECT_FALSE(bones[1].joint->IsBroken());
    EXPECT_LT(WorstGap(bones), 0.02f);
    // Stopping 1 kg at 200 m/s within one 0.02 s step takes about 10000 N, far above the limit of
    // 50.
    bones[1].body->AddForce(Vector3{0, -200, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_TRUE(bones[1].joint->IsBroken());
    Steps(20);
    EXPECT_GT(WorstGap(bones), 1.0f);
}

TEST_F(JointTest, InstantiatedRagDollIsJoinedToItsOwnBones) {
    Floor();
    auto bones = Chain(Vector3{0, 2, 0}, 3, true, false);
    GameObject& root = bones[0].body->GetGameObject();
    // Deactivated before copying, so the original takes no part in the simulation and the copy has
    // to be activated on its own.
    root.SetActive(false);
    GameObject* copy = Instantiate(&root, Vector3{5, 2, 0}, Quaternion::identity);
    copy->SetActive(true);
    copy->GetComponent<Rigidbody>()->AddForce(Vector3{2, 0, 0}, ForceMode::VelocityChange);
    auto joints = copy->GetComponentsInChildren<Joint>();
    ASSERT_EQ(joints.size(), 2u);
    // The first joint has to point to the copy's root. A reference copied unchanged would still
    // name the original's.
    EXPECT_EQ(&joints[0]->ConnectedBody()->GetGameObject(), copy);
    std::vector<Bone> copied;
    // Each bone has at most one child bone, so following the first child visits the chain from top
    // to bottom, the order WorstGap needs.
    for (Transform* t = &copy->GetTransform(); t; t = t->ChildCount() ? t->GetChild(0) : nullptr)
        copied.push_back(
            {t->GetGameObject().GetComponent<Rigidbody>(), t->GetGameObject().GetComponent<Joint>()});
    ASSERT_EQ(copied.size(), 3u);
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        worst = std::max(worst, WorstGap(copied));
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(copy->GetTransform().Position().y, 1.0f);             // it fell
    EXPECT_EQ(root.GetTransform().Position(), (Vector3{0, 2, 0}));  // the original, inactive, did not
}

TEST_F(JointTest, DestroyingOneBoneLeavesTheRestSimulating) {
    Floor();
    auto bones = Chain(Vector3{0, 3, 0}, 3, false, false);
    Steps(10);
    // From here on bones[1] and bones[2] hold dangling pointers; only bones[0] may be used.
    Destroy(&bones[1].body->GetGameObject());  // takes the last bone with it: it is a child
    Steps(60);
    // Even standing upright on its end, a 0.6 m bone has its origin at about 0.6.
    EXPECT_LT(bones[0].body->Position().y, 0.65f);  // fell to the floor on its own
    EXPECT_TRUE(bones[0].body->GetComponentsInChildren<Joint>().empty());
}

}  // namespace
}  // namespace engine::testing
