// The world's own bookkeeping stays whole through creation, copies, parenting, deactivation and both
// kinds of destroy; World::Validate names the first broken entry (the asan build runs it every frame).

#include <gtest/gtest.h>

#include <utility>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Ticker : Behaviour {
    void Update() override {}
    void LateUpdate() override {}
};

using ValidateTest = testing::EngineTest;

TEST_F(ValidateTest, TheBookkeepingHoldsThroughAFrameOfChurnAndABrokenEntryIsNamed) {
    World& w = World::Get();
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Ticker>();
    for (int i = 0; i < 6; ++i) GameObject::Create("Child", &root->GetTransform())->AddComponent<Ticker>();
    GameObject* copy = Instantiate(root);
    EXPECT_EQ(w.Validate(), "");
    DestroyImmediate(root->GetTransform().GetChild(2)->GetGameObject().GetComponent<Ticker>());
    DestroyImmediate(&root->GetTransform().GetChild(0)->GetGameObject());
    Destroy(&copy->GetTransform().GetChild(3)->GetGameObject());
    copy->GetTransform().GetChild(1)->SetParent(&root->GetTransform());
    copy->SetActive(false);
    EXPECT_EQ(w.Validate(), "");
    Engine::StepFrames(2);
    EXPECT_EQ(w.Validate(), "");

    // Two entries of the object list swapped behind the world's back.
    ASSERT_GE(w.objects.size(), 2u);
    std::swap(w.objects[0], w.objects[1]);
    EXPECT_EQ(w.Validate().rfind("object list: 'Child (GameObject)' sits at 0 but records 1", 0), 0u)
        << w.Validate();
    std::swap(w.objects[0], w.objects[1]);
    std::swap(w.updateList[0], w.updateList[1]);
    EXPECT_EQ(w.Validate().rfind("phase list 1: ", 0), 0u) << w.Validate();
    std::swap(w.updateList[0], w.updateList[1]);
    EXPECT_EQ(w.Validate(), "");
}

}  // namespace
}  // namespace engine
