#include "DemoTest.h"
#include "demo/CameraRig.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace demo_test {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kPrimary = 0;

class CameraRigTest : public DemoTest {
protected:
    // A pivot at the origin with its camera 10 units behind, looking at it; started.
    static CameraRig* MakeRig(const char* name = "Rig") {
        engine::GameObject* pivot = engine::GameObject::Create(name);
        engine::GameObject* cam = engine::GameObject::Create("Camera", &pivot->GetTransform());
        cam->GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        auto* rig = pivot->AddComponent<CameraRig>();
        rig->cam = cam;
        Frames(1);
        return rig;
    }
    static float Yaw(const CameraRig* rig) {
        const float yaw = rig->GetTransform().EulerAngles().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }
    // Moves the pointer and runs the frame that sees the move.
    static void DragTo(Vector2 position) {
        PointerAt(position);
        Frames(1);
    }
    // Brings the pointer to a point (one frame), then presses the primary button there (one frame).
    static void PressAt(Vector2 position) {
        DragTo(position);
        Press(kPrimary);
        Frames(1);
    }
    // A button in the middle of the screen (160 x 30 around (400, 300)), laid out.
    static void AddButton() {
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Canvas");
        engine::UiFactory::CreateButton("Help", &canvas->GetTransform(), "Help");
        Frames(1);
    }
};

TEST_F(CameraRigTest, ADragOverTheSceneTurnsTheRigAboutTheWorldUpAxis) {
    CameraRig* rig = MakeRig();
    PressAt({100.0f, 100.0f});
    EXPECT_TRUE(rig->m_UILockInstigator);
    EXPECT_TRUE(ExamplesUI::UIClicked);
    DragTo({150.0f, 100.0f});  // Mouse X 5, × rotSens 6
    EXPECT_NEAR(Yaw(rig), 30.0f, 1e-3f);
    DragTo({150.0f, 110.0f});  // Mouse Y 1: 6 degrees about the rig's own left axis
    EXPECT_NEAR(Vector3::Angle(rig->GetTransform().Up(), Vector3::up), 6.0f, 1e-2f);

    Lift(kPrimary);
    Frames(1);
    EXPECT_FALSE(rig->m_UILockInstigator);
    EXPECT_FALSE(ExamplesUI::UIClicked);
    DragTo({300.0f, 300.0f});  // moving without the button turns nothing
    EXPECT_NEAR(Yaw(rig), 30.0f, 1e-2f);
}

TEST_F(CameraRigTest, NeverTurnsWhileAHelpOverlayIsOpen) {
    CameraRig* rig = MakeRig();
    ExamplesUI::UIHelpOverlay = true;
    PressAt({100.0f, 100.0f});
    for (int i = 1; i <= 10; ++i) DragTo({100.0f + 20.0f * i, 100.0f + 5.0f * i});
    EXPECT_EQ(rig->GetTransform().Rotation(), engine::Quaternion::identity);
    EXPECT_FALSE(ExamplesUI::UIClicked);
}

TEST_F(CameraRigTest, ADragFromAButtonTurnsOnlyOnceItLeavesTheButton) {
    CameraRig* rig = MakeRig();
    AddButton();
    PressAt({400.0f, 300.0f});
    DragTo({420.0f, 300.0f});  // still over the button
    EXPECT_FLOAT_EQ(Yaw(rig), 0.0f);
    EXPECT_FALSE(ExamplesUI::UIClicked);
    DragTo({600.0f, 300.0f});  // off the button: the claim is taken in this frame
    EXPECT_NEAR(Yaw(rig), 18.0f * 6.0f, 1e-2f);
}

TEST_F(CameraRigTest, ADragFromTheSceneKeepsTurningOverAButton) {
    CameraRig* rig = MakeRig();
    AddButton();
    PressAt({200.0f, 300.0f});
    DragTo({400.0f, 300.0f});  // onto the button
    EXPECT_NEAR(Yaw(rig), 20.0f * 6.0f, 1e-2f);
    DragTo({410.0f, 300.0f});
    EXPECT_NEAR(Yaw(rig), 21.0f * 6.0f, 1e-2f);
}

TEST_F(CameraRigTest, AHolderThatGoesAwayMidDragGivesTheClaimBack) {
    enum class Gone { Disabled, Deactivated, Destroyed };
    for (const Gone gone : {Gone::Disabled, Gone::Deactivated, Gone::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(gone));
        CameraRig* holder = MakeRig("Holder");
        CameraRig* other = MakeRig("Other");
        PressAt({100.0f, 100.0f});
        DragTo({110.0f, 100.0f});
        ASSERT_TRUE(holder->m_UILockInstigator);
        ASSERT_FALSE(other->m_UILockInstigator);
        EXPECT_FLOAT_EQ(Yaw(other), 0.0f) << "one claim: only the first rig turns";

        const engine::Ref<CameraRig> held(holder);
        switch (gone) {
            case Gone::Disabled:
                holder->SetEnabled(false);
                break;
            case Gone::Deactivated:
                holder->GetGameObject().SetActive(false);
                break;
            case Gone::Destroyed:
                engine::Destroy(&holder->GetGameObject());  // at the end of this frame
                break;
        }
        DragTo({120.0f, 100.0f});
        DragTo({130.0f, 100.0f});  // the button is still down: the other rig takes over
        EXPECT_TRUE(!held || !held->m_UILockInstigator);
        EXPECT_TRUE(other->m_UILockInstigator);
        EXPECT_GT(Yaw(other), 5.0f);

        Lift(kPrimary);
        Frames(1);
        EXPECT_FALSE(ExamplesUI::UIClicked);
        engine::Destroy(&other->GetGameObject());
        if (held) engine::Destroy(&held->GetGameObject());
        Frames(1);
    }
}

TEST_F(CameraRigTest, TheWheelMovesTheZoomAnchorAndTheCameraEasesAfterIt) {
    CameraRig* rig = MakeRig();
    ASSERT_TRUE(rig->pos_new);
    EXPECT_EQ(rig->pos_new->Name(), "pos_new");
    EXPECT_EQ(rig->defaultPos, (Vector3{0.0f, 0.0f, -10.0f}));

    Wheel(5.0f);  // axis 0.5: the anchor moves 3 units along the view
    Frames(1);
    EXPECT_NEAR(rig->pos_new->GetTransform().LocalPosition().z, -7.0f, 1e-4f);
    const float cameraZ = rig->cam->GetTransform().Position().z;
    EXPECT_NEAR(cameraZ, -10.0f + 3.0f * 0.01f, 1e-4f);  // 3 × 1/60 × 0.2 of the way per frame
    EXPECT_EQ(rig->pos_old, rig->cam->GetTransform().Position());
    Frames(600);
    EXPECT_NEAR(rig->cam->GetTransform().Position().z, -7.0f, 0.01f);

    rig->GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    rig->ResetTransform();
    EXPECT_EQ(rig->GetTransform().Rotation(), rig->defaultRot);
    EXPECT_EQ(rig->pos_new->GetTransform().LocalPosition(), rig->defaultPos);
}

}  // namespace
}  // namespace demo_test
