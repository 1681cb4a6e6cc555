/*
 * Checks tweens by starting them on real engine objects, stepping a known number of frames and
 * reading the animated value back. A plain step is 1/60 s, so a 0.2 s tween takes 12 frames, and
 * the frame counts below are chosen to stop just before, at or after such an end. Beyond end
 * values, the tests cover which clock drives a tween, what happens when its target or scene goes
 * away, how overlapping tweens combine, and when completion callbacks run.
 */
#include <cmath>
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace engine::testing {
namespace {

class TweenTest : public EngineTest {
protected:
    // Starts at alpha 0, so a fade to 1 covers the whole range and alpha equals the eased
    // progress.
    CanvasGroup* Panel() {
        auto* g = GameObject::Create("Panel")->AddComponent<CanvasGroup>();
        g->SetAlpha(0.0f);
        return g;
    }
    Transform* Object(const char* name = "Thing") { return &GameObject::Create(name)->GetTransform(); }
};

TEST_F(TweenTest, FadeReachesItsEndAfterItsDurationOfGameTime) {
    CanvasGroup* g = Panel();
    Tweens::FadeTo(g, 1.0f, 0.2f);
    // One frame short of the end: the default OutQuad gives 1 - (1/12)^2, about 0.993, which is
    // why the value lies between 0.9 and 1.
    Engine::StepFrames(11);
    EXPECT_LT(g->Alpha(), 1.0f);
    EXPECT_GT(g->Alpha(), 0.9f);
    Engine::Step();
    EXPECT_NEAR(Time::GameTime(), 0.2f, 1e-6);
    EXPECT_EQ(g->Alpha(), 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SlowMotionStretchesAGameTimeFadeInRealTime) {
    CanvasGroup* g = Panel();
    Time::SetTimeScale(0.2f);
    Tweens::FadeTo(g, 1.0f, 0.2f);
    // At scale 0.2 a frame adds only 1/300 s of game time, so 0.2 s needs 60 frames, or one real
    // second.
    Engine::StepFrames(59);
    EXPECT_LT(g->Alpha(), 1.0f);
    Engine::Step();
    EXPECT_EQ(g->Alpha(), 1.0f);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0f, 1e-5);

    // In real time it ignores the slow motion.
    CanvasGroup* h = Panel();
    Tweens::FadeTo(h, 1.0f, 0.2f).SetRealTime();
    Engine::StepFrames(12);
    EXPECT_EQ(h->Alpha(), 1.0f);
}

TEST_F(TweenTest, PausedGameTimeHoldsATween) {
    CanvasGroup* g = Panel();
    Time::SetTimeScale(0.0f);
    Tweens::FadeTo(g, 1.0f, 0.2f);
    Engine::StepFrames(100);
    EXPECT_EQ(g->Alpha(), 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

// The midpoint values follow from the usual formulas. OutQuint, for example, is 1 - 0.5^5 =
// 0.96875, and InExpo is 2^(10 * 0.5 - 10) = 2^-5 = 0.03125. An In curve and its Out partner
// mirror each other, so the bounce pair adds up to 1: 0.765625 + 0.234375.
TEST_F(TweenTest, EasingsStartAtZeroEndAtOneAndBendAsNamed) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},
        {Ease::OutQuint, 0.96875f},
        {Ease::InSine, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f},
        {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},
        {Ease::InCirc, 1.0f - std::sqrt(0.75f)},
        {Ease::InOutCubic, 0.5f},
        {Ease::InOutExpo, 0.5f},
        {Ease::InOutBack, 0.5f},
        {Ease::OutBounce, 0.765625f},
        {Ease::InBounce, 0.234375f},
        {Ease::InOutBounce, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5);
    }
    // Walks the enum by number up to InOutBounce, so an easing added after that one would not be
    // covered. The ends must be exact, and input below 0 or NaN counts as 0.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), -3.0f), 0.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), std::nanf("")), 0.0f);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);      // pulls back first
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);  // overshoots
}

TEST_F(TweenTest, DefaultEasingIsOutQuad) {
    CanvasGroup* g = Panel();
    Tweens::FadeTo(g, 1.0f, 1.0f);
    Engine::StepFrames(30);
    // Half the time gives 1 - 0.5^2 = 0.75; a linear fade would be at 0.5 here.
    EXPECT_NEAR(g->Alpha(), 0.75f, 1e-3);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsDroppedUntouched) {
    Transform* t = Object();
    bool completed = false;
    Tweens::LocalMoveYTo(t, 0.32f, 0.2f).OnComplete([&] { completed = true; });
    Engine::StepFrames(3);
    DestroyImmediate(&t->GetGameObject());
    // Runs well past the 12 frames the tween would have needed, so a late completion would show
    // up.
    Engine::StepFrames(20);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ASceneChangeEndsTheTweensOfItsObjects) {
    SceneManager::SetBuildList({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
    SceneManager::LoadSceneImmediate(0);
    Transform* t = Object("Gun");
    int untargetedWrites = 0;
    Tweens::ScaleTo(t, 1.81f, 1.3f);
    // Has no target object, so only the scene change itself can end it; its 5 s are far from over
    // when the test finishes.
    Tweens::FloatTo([] { return 0.0f; }, [&](float) { ++untargetedWrites; }, 1.0f, 5.0f);
    Engine::StepFrames(2);
    SceneManager::LoadScene(1);
    Engine::Step();
    // Counted after the step that carries out the load, because the tween may still write up to
    // that point.
    const int writes = untargetedWrites;
    Engine::StepFrames(10);
    EXPECT_EQ(untargetedWrites, writes);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, OverlappingTweensBothRunAndTheLaterOneWins) {
    CanvasGroup* g = Panel();
    g->SetAlpha(1.0f);
    Tweens::FadeTo(g, 0.0f, 0.2f);  // hide
    Engine::StepFrames(3);
    Tweens::FadeTo(g, 1.0f, 0.2f);  // show again right after
    Engine::Step();
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    // The hide has now had 3 + 1 + 8 = 12 frames and is done, while the show has had 9 and needs 3
    // more.
    Engine::StepFrames(8);  // the hide ends first; the show has the last word every frame
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Engine::StepFrames(3);
    EXPECT_EQ(g->Alpha(), 1.0f);
}

TEST_F(TweenTest, RotationTakesTheShortWayToItsEulerAngles) {
    Transform* t = Object();
    t->SetEulerAngles({0, 350, 0});
    Tweens::RotateTo(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    // From 350 to 10 degrees the short way is +20, so halfway lies at 360, the same as 0. Rounding
    // may leave the angle on either side of the wrap, hence the two-sided check.
    Engine::StepFrames(30);
    const float yaw = t->EulerAngles().y;
    EXPECT_TRUE(yaw < 0.5f || yaw > 359.5f) << yaw;  // through 0, not 180
    Engine::StepFrames(30);
    EXPECT_NEAR(t->EulerAngles().y, 10.0f, 1e-3);

    Transform* view = Object("View");
    Tweens::LocalRotateTo(view, {0, 0, 70}, 0.4f);
    Engine::StepFrames(24);
    EXPECT_NEAR(view->LocalEulerAngles().z, 70.0f, 1e-3);
}

// The tween must write only y and take x and z from the current position in its frame. If it
// stored the whole start vector, the outside change to 5 and 7 would be undone by the next step.
TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesAlone) {
    Transform* t = Object();
    t->SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveYTo(t, 0.32f, 0.2f);
    Engine::StepFrames(5);
    t->SetLocalPosition({5, t->LocalPosition().y, 7});  // something else moves x and z meanwhile
    Engine::StepFrames(10);
    EXPECT_EQ(t->LocalPosition(), Vector3(5, 0.32f, 7));

    Transform* w = Object("World");
    Tweens::MoveTo(w, {4, 5, 6}, 0.1f);
    Engine::StepFrames(6);
    EXPECT_EQ(w->Position(), Vector3(4, 5, 6));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
    CanvasGroup* g = Panel();
    Tweens::FadeTo(g, 1.0f, 0.1f).SetDelay(0.5f).SetEase(Ease::Linear);
    Engine::StepFrames(20);
    g->SetAlpha(0.5f);       // changed during the delay: the fade starts from here
    // 33 frames are 0.55 s, so 0.05 s of the 0.1 s fade has passed: 0.5 + 0.5 * (1 - 0.5) = 0.75.
    Engine::StepFrames(13);  // 0.55 s: halfway through the fade that started at 0.5 s
    EXPECT_NEAR(g->Alpha(), 0.75f, 1e-3);
    Engine::StepFrames(5);
    EXPECT_EQ(g->Alpha(), 1.0f);
}

TEST_F(TweenTest, KillByTargetAndKillToTheEnd) {
    Transform* t = Object();
    CanvasGroup* g = Panel();
    int completions = 0;
    Tweens::ScaleTo(t, 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Tweens::LocalMoveTo(t, {1, 1, 1}, 1.0f);
    Tween fade = Tweens::FadeTo(g, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Engine::StepFrames(3);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // The count covers the scale and the move on this transform; the fade belongs to the panel and
    // goes on. A plain kill leaves values where they are and skips OnComplete.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    const Vector3 scale = t->LocalScale();
    Engine::StepFrames(5);
    EXPECT_EQ(t->LocalScale(), scale);
    EXPECT_EQ(completions, 0);

    // Killing with true jumps to the end value and runs the callback, although only 8 of the 60
    // frames have passed.
    fade.Kill(true);
    EXPECT_EQ(g->Alpha(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fade.IsActive());
    fade.Kill(true);  // already over: nothing more
    EXPECT_EQ(completions, 1);
}

// The callback adds a tween while the system is still working through its list, so that list must
// stand being extended during the update. The end value is written before the callback runs, which
// is why the first entry is exactly 1.
TEST_F(TweenTest, CompletionCallbackMayStartTheNextTween) {
    CanvasGroup* g = Panel();
    std::vector<float> seen;
    Tweens::FadeTo(g, 1.0f, 0.1f).OnComplete([&] {
        seen.push_back(g->Alpha());
        Tweens::FadeTo(g, 0.0f, 0.1f).OnComplete([&] { seen.push_back(g->Alpha()); });
    });
    Engine::StepFrames(20);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(TweenTest, ColourFloatAndZeroDurationTweens) {
    Image* image = GameObject::Create("Image")->AddComponent<Image>();
    image->color = Color::white;
    Tweens::ColorTo(image, Color::red, 0.1f);
    // Ends in the same frame as the colour tween, which writes red with alpha 1. As this one was
    // started later it writes after that, leaving alpha at 0.
    Tweens::FadeTo(static_cast<Graphic*>(image), 0.0f, 0.1f);
    float value = 2.0f;
    Tweens::FloatTo([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.1f, image);
    Engine::StepFrames(6);
    EXPECT_EQ(image->color, Color(1, 0, 0, 0));  // the later alpha fade wrote last
    EXPECT_EQ(value, 10.0f);

    Image* flash = GameObject::Create("Flash")->AddComponent<Image>();
    Tweens::FadeTo(static_cast<Graphic*>(flash), 0.0f, 0.0f);  // no duration: at once, on its first frame
    Engine::Step();
    EXPECT_EQ(flash->color.a, 0.0f);
    // The cast picks the CanvasGroup overload, as a bare nullptr would fit the Graphic one too. A
    // null target yields an inactive handle.
    EXPECT_FALSE(Tweens::FadeTo(static_cast<CanvasGroup*>(nullptr), 1, 1).IsActive());
}

}  // namespace
}  // namespace engine::testing
