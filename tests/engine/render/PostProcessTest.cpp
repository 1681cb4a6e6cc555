// Profiles are looked up by effect kind and cloned deeply; the frame's effects come from the active
// volumes by priority and weight.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

class PostProcessTest : public testing::EngineTest {
protected:
    // Each volume gets a profile of its own, so a test can edit one volume's effects without
    // touching another's.
    PostProcessVolume* AddVolume(float priority, float saturation, bool enabled = true) {
        auto* v = GameObject::Create("Volume")->AddComponent<PostProcessVolume>();
        auto profile = std::make_shared<PostProcessProfile>("profile");
        auto& grading = profile->AddSettings<ColorGrading>();
        grading.saturation = saturation;
        grading.enabled = enabled;
        v->SetProfile(profile);
        v->priority = priority;
        return v;
    }
};

TEST_F(PostProcessTest, ProfilesFindEffectsByKindAndCloneDeeply) {
    PostProcessProfile profile("authored");
    EXPECT_EQ(profile.GetSetting<ColorGrading>(), nullptr);
    profile.AddSettings<ColorGrading>().saturation = 20.0f;
    EXPECT_EQ(&profile.AddSettings<ColorGrading>(), profile.GetSetting<ColorGrading>());  // one per kind
    DepthOfField* dof = nullptr;
    EXPECT_FALSE(profile.TryGetSettings(dof));
    profile.AddSettings<DepthOfField>().enabled = false;
    // A disabled effect is still found: the enabled flag matters when the frame's effects are
    // resolved, not in the lookup.
    EXPECT_TRUE(profile.TryGetSettings(dof));

    auto copy = profile.Clone();
    EXPECT_EQ(copy->name, "authored");
    // Both edits would show up in the original if the clone shared its settings objects.
    copy->GetSetting<ColorGrading>()->saturation = -100.0f;
    copy->GetSetting<DepthOfField>()->enabled = true;
    EXPECT_EQ(profile.GetSetting<ColorGrading>()->saturation, 20.0f);
    EXPECT_FALSE(profile.GetSetting<DepthOfField>()->enabled);
    copy->RemoveSettings<DepthOfField>();
    EXPECT_FALSE(copy->HasSettings<DepthOfField>());
    EXPECT_TRUE(profile.HasSettings<DepthOfField>());
}

TEST_F(PostProcessTest, TheHighestPriorityEnabledEffectWinsScaledByWeight) {
    EXPECT_FALSE(RenderSystem::Get().ResolvePostProcessing().Any());
    PostProcessVolume* low = AddVolume(0.0f, -50.0f);
    PostProcessVolume* high = AddVolume(5.0f, -100.0f);
    EXPECT_FLOAT_EQ(RenderSystem::Get().ResolvePostProcessing().saturation, -100.0f);

    // Weight scales the winner alone: -100 x 0.5 = -50. Blending halfway from the lower volume's
    // -50 would give -75 instead.
    high->weight = 0.5f;
    EXPECT_FLOAT_EQ(RenderSystem::Get().ResolvePostProcessing().saturation, -50.0f);

    // A disabled effect, a disabled volume or an inactive object leaves the field to the others.
    high->Profile()->GetSetting<ColorGrading>()->enabled = false;
    // The value is again -50, but now it is the lower volume's own saturation at its default
    // weight.
    EXPECT_FLOAT_EQ(RenderSystem::Get().ResolvePostProcessing().saturation, -50.0f);
    // This is the last volume with an enabled grading effect, so switching off its component, and
    // later its object, leaves the frame with no colour grading.
    low->SetEnabled(false);
    EXPECT_FALSE(RenderSystem::Get().ResolvePostProcessing().colorGrading);
    low->SetEnabled(true);
    // The component is enabled again first, so that only the inactive object can be the cause of
    // the result.
    low->GetGameObject().SetActive(false);
    EXPECT_FALSE(RenderSystem::Get().ResolvePostProcessing().colorGrading);
}

TEST_F(PostProcessTest, OutOfRangeSettingsAreClampedForTheFrame) {
    // Saturation of -400 lies below the lower limit and resolves to -100.
    PostProcessVolume* v = AddVolume(0.0f, -400.0f);
    auto& dof = v->Profile()->AddSettings<DepthOfField>();
    dof.aperture = 0.0f;
    dof.focusDistance = -3.0f;
    const PostProcessState s = RenderSystem::Get().ResolvePostProcessing();
    EXPECT_FLOAT_EQ(s.saturation, -100.0f);
    EXPECT_TRUE(s.depthOfField);
    // Zero aperture and a negative focus distance must both come out positive; the exact lower
    // limits are left open here.
    EXPECT_GT(s.aperture, 0.0f);
    EXPECT_GT(s.focusDistance, 0.0f);
}

}  // namespace
}  // namespace engine
