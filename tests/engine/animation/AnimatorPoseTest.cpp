// Curves driving the animated objects: paths, channels, active flags and float properties; the per-frame
// rewrite that late calls rely on; layer weights and cross-fades; rest poses.

#include "AnimationTestKit.h"
#include "engine/animation/IAnimatable.h"
#include "engine/core/Debug.h"

namespace animtest {
namespace {

// Checks what playing states write to the objects below an animator. MakeBody builds a small
// hierarchy and attaches a controller; each engine step then samples the clips, mixes layers or
// fading states and writes the results before the late calls run. The tests compare transforms,
// active flags, parameters and component properties with values worked out from the elapsed time.
// Mostly constant curves are used where mixing or rewriting is the point, so that the result
// depends on weights and not on time.
constexpr float kStep = 0.125f;

class AnimatorPoseTest : public AnimationTest {};

AnimationCurve Line(float t0, float v0, float t1, float v1) {
    return AnimationCurve::Linear(t0, v0, t1, v1);
}
// One key is enough for a constant: the curve gives its value at any time, before or after the
// key.
AnimationCurve Flat(float v) {
    return AnimationCurve{Keyframe{0.0f, v}};
}

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_LT(Quaternion::Angle(a, b), 0.05f);
}

// A lamp whose brightness a clip may drive.
class Lamp : public Behaviour, public IAnimatable {
public:
    float intensity = 0.25f;
    // Returning -1 tells the caller that this component does not offer the name. With a single
    // property, the getter and setter can ignore the index.
    int AnimatedPropertyIndex(std::string_view name) const override { return name == "intensity" ? 0 : -1; }
    float GetAnimatedProperty(int) const override { return intensity; }
    void SetAnimatedProperty(int, float value) override { intensity = value; }
};

// Adds an offset to the animated pose in its late call, as the weapon correctors do.
class LateOffset : public Behaviour {
public:
    // Must be set before the first step, because LateUpdate uses it without a check.
    Transform* target = nullptr;
    float seenBeforeOffset = 0.0f;
    void LateUpdate() override {
        // Read before the offset is added, so it shows whether the animator has rewritten the pose
        // since the previous late call.
        seenBeforeOffset = target->LocalPosition().x;
        target->SetLocalPosition(target->LocalPosition() + Vector3(0.5f, 0.0f, 0.0f));
    }
};

struct Body {
    Rig rig;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    Transform* light = nullptr;
};

Body MakeBody(std::shared_ptr<const AnimatorControllerBase> controller) {
    Body b;
    // The animator starts without a controller so that the children its clips refer to can be
    // created first.
    b.rig = MakeRig(nullptr, "Body");
    b.arm = &GameObject::Create("Arm", &b.rig.object->GetTransform())->GetTransform();
    b.hand = &GameObject::Create("Hand", b.arm)->GetTransform();
    b.light = &GameObject::Create("Light", b.arm)->GetTransform();
    // A height that differs from zero makes it visible whether y was left alone or put back. It is
    // set before the controller arrives, so it becomes part of the rest pose.
    b.arm->SetLocalPosition({0.0f, 3.0f, 0.0f});
    b.rig.animator->SetController(std::move(controller));
    return b;
}

TEST_F(AnimatorPoseTest, CurvesDriveTheLocalPoseOfTransformsFoundByPath) {
    auto clip = Clip("Wave", 1.0f);
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionX, Line(0, 0, 1, 2));
    clip->SetCurve("Arm/Hand", AnimatedProperty::LocalEulerAnglesY, Line(0, 0, 1, 90));
    clip->SetCurve("", AnimatedProperty::LocalScaleZ, Line(0, 1, 1, 3));
    // The infinite tangents between the two keys make a step instead of a ramp: the flag is 0
    // until 0.5 s and 1 from there on.
    clip->SetCurve(
        "Arm/Light", AnimatedProperty::Active,
        AnimationCurve{Keyframe{0.0f, 0.0f, 0.0f, INFINITY}, Keyframe{0.5f, 1.0f, INFINITY, 0.0f}});
    Body b = MakeBody(SimpleController({clip}));
    Engine::StepFrames(2, kStep);
    // Two steps are 0.25 s, a quarter of each line: x goes from 0 to 2 and gives 0.5, the hand's
    // angle gives 22.5 of 90, and the scale gives 1 + 0.25 x 2 = 1.5.
    ExpectNear(b.arm->LocalPosition(), {0.5f, 3.0f, 0.0f});  // y untouched: the clip has no curve for it
    ExpectSameRotation(b.hand->LocalRotation(), Quaternion::Euler(0.0f, 22.5f, 0.0f));
    ExpectNear(b.rig.object->GetTransform().LocalScale(), {1.0f, 1.0f, 1.5f});
    EXPECT_FALSE(b.light->GetGameObject().ActiveSelf());
    Engine::StepFrames(2, kStep);
    EXPECT_TRUE(b.light->GetGameObject().ActiveSelf());
    // Twelve steps in all make 1.5 s, half a second beyond the end of the clip.
    Engine::StepFrames(8, kStep);  // held at the end
    ExpectNear(b.arm->LocalPosition(), {2.0f, 3.0f, 0.0f});
}

TEST_F(AnimatorPoseTest, PosesAreRewrittenEveryFrameBeforeLateCalls) {
    auto clip = Clip("Hold", 1.0f, true);
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(1.0f));
    Body b = MakeBody(SimpleController({clip}));
    auto* late = b.rig.object->AddComponent<LateOffset>();
    late->target = b.arm;
    Engine::StepFrames(5, kStep);
    // Without the rewrite the offsets would pile up: the fifth late call would see 3.0 and leave
    // 3.5.
    EXPECT_FLOAT_EQ(late->seenBeforeOffset, 1.0f);
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().x, 1.5f);  // one offset, not five
}

TEST_F(AnimatorPoseTest, ATargetNoPlayingStateAnimatesReturnsToItsRestPose) {
    auto raise = Clip("Raise", 1.0f, true);
    raise->SetCurve("Arm", AnimatedProperty::LocalPositionY, Flat(5.0f));
    Body b = MakeBody(SimpleController({Clip("Idle", 1.0f, true), raise}));
    b.rig.animator->Play("Raise");
    Engine::Step(kStep);
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().y, 5.0f);
    // No curve is added to "Idle", so no playing state writes the arm any more. The animator
    // itself has to put back the height of 3 from MakeBody, or the arm would stay at 5.
    b.rig.animator->Play("Idle");
    Engine::Step(kStep);
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().y, 3.0f);
}

TEST_F(AnimatorPoseTest, LayersBlendOverTheLayersBelowByTheirWeight) {
    auto base = Clip("Base", 1.0f, true);
    base->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(0.0f));
    base->SetCurve("Arm", AnimatedProperty::LocalPositionY, Flat(7.0f));
    base->SetCurve("Arm/Hand", AnimatedProperty::LocalEulerAnglesY, Flat(0.0f));
    auto upper = Clip("Upper", 1.0f, true);
    upper->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(10.0f));
    upper->SetCurve("Arm/Hand", AnimatedProperty::LocalEulerAnglesY, Flat(90.0f));
    auto c = std::make_shared<AnimatorController>("Layered");
    c->AddLayer("Base");
    c->AddLayer("Upper", 0.25f);
    c->AddState(c->EditLayers()[0], "Base", base);
    c->AddState(c->EditLayers()[1], "Upper", upper);
    Body b = MakeBody(Finalized(c));
    Engine::Step(kStep);
    // The upper layer moves x a quarter of the way from 0 to 10, which gives 2.5. It has no curve
    // for y, so its weight does not matter there.
    ExpectNear(b.arm->LocalPosition(), {2.5f, 7.0f, 0.0f});  // y stays with the base layer
    b.rig.animator->SetLayerWeight(1, 0.5f);
    b.rig.animator->SetLayerWeight(0, 0.0f);  // the first layer always counts fully
    Engine::Step(kStep);
    ExpectNear(b.arm->LocalPosition(), {5.0f, 7.0f, 0.0f});
    // Rotations blend by the same weight: halfway from 0 to 90 degrees is 45.
    ExpectSameRotation(b.hand->LocalRotation(), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    EXPECT_FLOAT_EQ(b.rig.animator->GetLayerWeight(0), 1.0f);
    // At weight 0 the upper state still plays but adds nothing, so the base pose shows unchanged.
    b.rig.animator->SetLayerWeight(1, 0.0f);
    Engine::Step(kStep);
    ExpectNear(b.arm->LocalPosition(), {0.0f, 7.0f, 0.0f});
}

TEST_F(AnimatorPoseTest, ACrossFadeMixesTheTwoPoses) {
    auto left = Clip("Left", 1.0f, true);
    left->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(0.0f));
    auto right = Clip("Right", 1.0f, true);
    right->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(4.0f));
    Body b = MakeBody(SimpleController({left, right}));
    Engine::Step(kStep);
    b.rig.animator->CrossFade("Right", 1.0f);
    Engine::StepFrames(4, kStep);
    // Half of the 1 s fade has passed, so both poses count equally: 0.5 x 0 + 0.5 x 4 = 2.
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().x, 2.0f);
    Engine::StepFrames(4, kStep);
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().x, 4.0f);
    EXPECT_FALSE(b.rig.animator->IsInTransition(0));
}

TEST_F(AnimatorPoseTest, FloatCurvesDriveParametersAndAnimatableProperties) {
    auto clip = Clip("Glow", 1.0f);
    clip->SetFloatCurve("", "Blend", Line(0, 0, 1, 1));
    clip->SetFloatCurve("Arm", "intensity", Line(0, 1, 1, 0));
    auto c = std::make_shared<AnimatorController>("Glow");
    c->AddFloat("Blend");
    c->AddState(c->AddLayer("Base"), "Glow", clip);
    // The controller is attached only after the Lamp exists, so that the "intensity" curve finds a
    // component offering that name when it is bound.
    Body b = MakeBody(nullptr);
    Lamp* lamp = b.arm->GetGameObject().AddComponent<Lamp>();
    b.rig.animator->SetController(Finalized(c));
    Engine::StepFrames(2, kStep);
    // After 0.25 s the rising line gives 0.25 and the falling one 0.75. The first goes to the
    // controller's parameter of that name, the second to the Lamp on the arm.
    EXPECT_FLOAT_EQ(b.rig.animator->GetFloat("Blend"), 0.25f);
    EXPECT_FLOAT_EQ(lamp->intensity, 0.75f);
}

TEST_F(AnimatorPoseTest, ADisabledAnimatorLeavesThePosesToOthers) {
    // A dead zombie's bones belong to the rag doll.
    auto clip = Clip("Walk", 1.0f, true);
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(1.0f));
    Body b = MakeBody(SimpleController({clip}));
    // Lets the animator write x = 1 once, so the later 9 shows that it has stopped writing and not
    // that it never began.
    Engine::Step(kStep);
    b.rig.animator->SetEnabled(false);
    b.arm->SetLocalPosition({9.0f, 0.0f, 0.0f});
    Engine::StepFrames(3, kStep);
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().x, 9.0f);
}

TEST_F(AnimatorPoseTest, MissingPathsAreReportedOnceAndTheRestStillPlays) {
    auto clip = Clip("Walk", 1.0f, true);
    clip->SetCurve("Leg", AnimatedProperty::LocalPositionX, Flat(1.0f));
    clip->SetFloatCurve("Arm", "glow", Flat(1.0f));
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(2.0f));
    // Opened before the controller is attached, so that warnings given while the curves are bound
    // are counted too.
    LogCapture log;
    Body b = MakeBody(SimpleController({clip}));
    Engine::StepFrames(3, kStep);
    // Binding again meets the same two missing targets, but must not report them a second time.
    b.rig.animator->Rebind();
    Engine::Step(kStep);
    EXPECT_EQ(
        log.Count("Animator on 'Body': the clip 'Walk' animates 'Leg', which is not under the animator"), 1);
    EXPECT_EQ(log.Count("the clip 'Walk' animates the float 'glow' of 'Arm', which nothing there offers"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
    // The good curve comes after the two bad ones in the same clip, so a bad curve must not end
    // the binding of the rest.
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().x, 2.0f);
}

TEST_F(AnimatorPoseTest, PosesAreWrittenOnlyWhenTheyChange) {
    // An unchanged pose leaves the transform's version alone, so physics and rendering see no motion.
    auto clip = Clip("Hold", 1.0f, true);
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionX, Flat(1.0f));
    Body b = MakeBody(SimpleController({clip}));
    Engine::Step(kStep);
    // Taken after the first step, because that step really moves the arm from 0 to 1 and changes
    // the version.
    const uint64_t version = b.arm->Version();
    Engine::StepFrames(3, kStep);
    EXPECT_EQ(b.arm->Version(), version);
    // A move from outside must still be overwritten. Comparing the new pose only with the value
    // the animator last wrote would miss it, as that value is still 1.
    b.arm->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Engine::Step(kStep);
    EXPECT_FLOAT_EQ(b.arm->LocalPosition().x, 1.0f);
}

}  // namespace
}  // namespace animtest
