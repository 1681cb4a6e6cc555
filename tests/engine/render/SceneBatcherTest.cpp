// Batching without a GPU: settled renderers are baked into one static batch per material, rebuilt only
// when something baked changes; moving, new and tinted renderers are drawn on their own with their current
// placement, culled by view and layer; mirrored objects keep their outside, broken meshes are not drawn.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

class SceneBatcherTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(640, 480);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->GetTransform().SetPosition({0, 0, -20});
    }

    MeshRenderer* Add(const MaterialPtr& material, const Vector3& position, const MeshPtr& mesh = nullptr) {
        GameObject* go = GameObject::Create("Prop");
        go->GetTransform().SetPosition(position);
        go->AddComponent<MeshFilter>()->SetMesh(mesh ? mesh : cube);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }

    SceneBatcher& Build() {
        SceneBatcher& b = RenderSystem::Get().Batcher();
        b.Update();
        b.BuildDrawList(camera->ViewProjectionMatrix(), camera->cullingMask);
        return b;
    }

    // Frames enough for still renderers to be baked.
    SceneBatcher& Settle() {
        for (int i = 0; i < SceneBatcher::kSettleFrames; ++i) Build();
        return Build();
    }

    Camera* camera = nullptr;
    MeshPtr cube = PrimitiveMeshes::Cube();
};

TEST_F(SceneBatcherTest, SettledRenderersShareOneStaticBatchPerMaterialOpaqueFirst) {
    auto stone = std::make_shared<Material>("stone"), wood = std::make_shared<Material>("wood");
    auto glass = std::make_shared<Material>("glass");
    glass->renderMode = RenderMode::Transparent;
    for (int i = 0; i < 120; ++i)
        Add(i % 3 == 0 ? stone : (i % 3 == 1 ? glass : wood), {i % 12 - 6.0f, i / 12 - 5.0f, 0});
    // New renderers are drawn on their own first, opaque ones grouped by material, blended ones last.
    SceneBatcher& b = Build();
    ASSERT_EQ(b.Draws().size(), 120u);
    EXPECT_TRUE(b.StaticBatches().empty());
    EXPECT_EQ(b.Draws()[0].material, b.Draws()[39].material);
    EXPECT_EQ(b.Draws()[80].material, glass.get());
    EXPECT_EQ(b.Draws()[119].material, glass.get());

    Settle();
    EXPECT_TRUE(b.Draws().empty());
    EXPECT_EQ(b.BakedCount(), 120);
    ASSERT_EQ(b.StaticBatches().size(), 3u);
    EXPECT_EQ(b.StaticBatches()[0].material, stone.get());
    EXPECT_EQ(b.StaticBatches()[1].material, wood.get());
    EXPECT_EQ(b.StaticBatches()[2].material, glass.get());  // blended last
    EXPECT_EQ(b.StaticBatches()[0].indexCount, 40u * 36u);
    EXPECT_EQ(b.VisibleCount(), 120);
    EXPECT_EQ(b.StaticIndices().size(), 120u * 36u);
}

TEST_F(SceneBatcherTest, OnlyWhatTheCameraSeesIsDrawn) {
    auto m = std::make_shared<Material>("m");
    Add(m, {0, 0, 0});
    Add(m, {0, 0, -30});  // behind the camera
    Add(m, {200, 0, 0});  // far off to the side
    MeshRenderer* hidden = Add(m, {1, 0, 0});
    hidden->SetEnabled(false);
    MeshRenderer* inactive = Add(m, {2, 0, 0});
    inactive->GetGameObject().SetActive(false);
    MeshRenderer* other = Add(m, {-1, 0, 0});
    other->GetGameObject().SetLayer(8);
    camera->cullingMask = ~(1u << 8);
    EXPECT_EQ(Build().VisibleCount(), 1);
    camera->cullingMask = ~0u;
    hidden->SetEnabled(true);
    EXPECT_EQ(Build().VisibleCount(), 3);
    // Baked, they are kept per layer: a camera without the layer skips that batch.
    SceneBatcher& b = Settle();
    ASSERT_EQ(b.StaticBatches().size(), 2u);
    int onLayer8 = 0;
    for (const DrawBatch& batch : b.StaticBatches()) onLayer8 += batch.layer == 8 ? 1 : 0;
    EXPECT_EQ(onLayer8, 1);
    camera->cullingMask = ~(1u << 8);
    EXPECT_EQ(Build().VisibleCount(), 4);  // baked batches are not culled by the view
}

TEST_F(SceneBatcherTest, AMovedRendererLeavesTheStaticBatchAndIsDrawnWhereItIsNow) {
    auto m = std::make_shared<Material>("m");
    MeshRenderer* a = Add(m, {0, 0, 0});
    Add(m, {3, 0, 0});
    SceneBatcher& b = Settle();
    EXPECT_TRUE(b.TakeDirty().all);  // first layout
    const uint64_t baked = b.StaticVersion();
    Build();
    EXPECT_EQ(b.StaticVersion(), baked);  // a still frame rebuilds nothing
    const auto still = b.TakeDirty();
    EXPECT_FALSE(still.all);
    EXPECT_EQ(still.begin, still.end);

    a->GetTransform().SetPosition({0, 10, 0});
    Build();
    EXPECT_NE(b.StaticVersion(), baked);
    EXPECT_EQ(b.StaticIndices().size(), 36u);  // only the other cube
    ASSERT_EQ(b.Draws().size(), 1u);
    const MeshDraw& draw = b.Draws()[0];
    EXPECT_FLOAT_EQ(draw.placement->model[3][1], 10.0f);
    EXPECT_FLOAT_EQ(draw.placement->bounds.center.y, 10.0f);
    EXPECT_EQ(draw.indexCount, 36u);
    a->GetTransform().SetPosition({0, 6, 0});
    Build();
    EXPECT_FLOAT_EQ(b.Draws()[0].placement->model[3][1], 6.0f);
    EXPECT_EQ(b.StaticIndices().size(), 36u);

    // Still again, it is baked where it stopped: only its vertices are transformed anew.
    b.TakeDirty();
    Settle();
    EXPECT_TRUE(b.Draws().empty());
    const auto rebaked = b.TakeDirty();
    EXPECT_EQ(rebaked.begin, 0u);
    EXPECT_EQ(rebaked.end, 24u);
    EXPECT_FLOAT_EQ(b.Vertices()[0].position.y, 5.5f);

    // Destroying a renderer lays the list out again without it.
    Destroy(&a->GetGameObject());
    Engine::Step();
    Build();
    EXPECT_TRUE(b.TakeDirty().all);
    EXPECT_EQ(b.Vertices().size(), 24u);
    EXPECT_EQ(b.StaticIndices().size(), 36u);
}

TEST_F(SceneBatcherTest, TintsAndFlashesLeaveTheMaterialAndTheOthersAlone) {
    auto m = std::make_shared<Material>("m");
    MeshRenderer* a = Add(m, {0, 0, 0});
    Add(m, {2, 0, 0});
    Add(m, {-2, 0, 0});
    SceneBatcher& b = Settle();
    ASSERT_EQ(b.StaticBatches().size(), 1u);

    a->tint = Color::red;
    Build();
    ASSERT_EQ(b.StaticBatches().size(), 1u);
    EXPECT_EQ(b.StaticBatches()[0].indexCount, 72u);  // the other two stay batched
    ASSERT_EQ(b.Draws().size(), 1u);
    EXPECT_EQ(b.Draws()[0].material, m.get());  // the shared material, not a copy
    EXPECT_EQ(b.Draws()[0].tint, Color::red);
    EXPECT_EQ(m->color, Color::white);

    a->tint = Color::white;
    a->flash = Color(1, 1, 1, 0.8f);
    EXPECT_EQ(Build().Draws()[0].flash, a->flash);
    a->flash = Color::clear;
    Settle();
    EXPECT_TRUE(b.Draws().empty());
    EXPECT_EQ(b.StaticBatches()[0].indexCount, 108u);

    // Changing what a baked renderer is drawn with rebuilds the batches; hiding it takes it out.
    const uint64_t before = b.StaticVersion();
    auto other = std::make_shared<Material>("other");
    a->SetSharedMaterial(other);
    Build();
    EXPECT_NE(b.StaticVersion(), before);
    EXPECT_EQ(b.StaticBatches().size(), 2u);
    a->SetEnabled(false);
    Build();
    EXPECT_EQ(b.StaticBatches().size(), 1u);
    EXPECT_EQ(b.BakedCount(), 2);
}

TEST_F(SceneBatcherTest, MirroredObjectsKeepFacingOutwards) {
    auto m = std::make_shared<Material>("m");
    MeshRenderer* r = Add(m, {0, 0, 0});
    r->GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Build().Draws()[0].placement->flip);  // drawn on its own: the device turns the winding
    SceneBatcher& b = Settle();
    // Baked, every triangle still faces the way of its (transformed) normal.
    const auto& v = b.Vertices();
    const auto& idx = b.StaticIndices();
    ASSERT_FALSE(idx.empty());
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[idx[i + 1]].position - v[idx[i]].position,
                                            v[idx[i + 2]].position - v[idx[i]].position);
        EXPECT_GT(Vector3::Dot(face, v[idx[i]].normal), 0.0f);
    }
}

TEST_F(SceneBatcherTest, SubMeshesDrawWithTheirOwnMaterials) {
    auto mesh = PrimitiveMeshes::Cube();
    const std::vector<uint32_t> all = mesh->triangles;
    mesh->SetSubMeshCount(2);
    ASSERT_TRUE(mesh->SetTriangles(std::vector<uint32_t>(all.begin(), all.begin() + 6), 0));
    ASSERT_TRUE(mesh->SetTriangles(std::vector<uint32_t>(all.begin() + 6, all.end()), 1));
    auto front = std::make_shared<Material>("front"), rest = std::make_shared<Material>("rest");
    MeshRenderer* r = Add(front, {0, 0, 0}, mesh);
    r->SetSharedMaterials({front, rest});
    SceneBatcher& b = Build();
    ASSERT_EQ(b.Draws().size(), 2u);
    EXPECT_EQ(b.Draws()[0].firstIndex + b.Draws()[1].firstIndex, 6u);
    EXPECT_EQ(b.Draws()[0].indexCount + b.Draws()[1].indexCount, 36u);
    Settle();
    ASSERT_EQ(b.StaticBatches().size(), 2u);
    EXPECT_EQ(b.StaticBatches()[0].indexCount, 6u);
    EXPECT_EQ(b.StaticBatches()[1].indexCount, 30u);
    // Without a second material the second sub-mesh is not drawn.
    r->SetSharedMaterials({front});
    EXPECT_EQ(Build().StaticBatches().size(), 1u);
}

TEST_F(SceneBatcherTest, ABrokenMeshIsReportedOnceAndNotDrawn) {
    auto broken = std::make_shared<Mesh>("broken");
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    broken->triangles = {0, 1, 7};
    LogCapture log;
    Add(std::make_shared<Material>("m"), {0, 0, 0}, broken);
    EXPECT_TRUE(Build().Draws().empty());
    EXPECT_TRUE(Settle().StaticBatches().empty());
    EXPECT_EQ(log.Count("is broken"), 1);
    // Mended and announced, it is drawn.
    broken->triangles = {0, 1, 2};
    broken->MarkChanged();
    EXPECT_EQ(Build().Draws().size(), 1u);
}

TEST_F(SceneBatcherTest, RenderersWithoutMaterialsOrMeshesAreHandled) {
    GameObject* go = GameObject::Create("Bare");
    auto* r = go->AddComponent<MeshRenderer>();  // no filter yet
    EXPECT_TRUE(Build().Draws().empty());
    go->AddComponent<MeshFilter>()->SetMesh(cube);  // added later: found on the next frame
    SceneBatcher& b = Build();
    ASSERT_EQ(b.Draws().size(), 1u);
    EXPECT_EQ(b.Draws()[0].material, Material::DefaultLit().get());
    EXPECT_EQ(r->DrawnMesh(), cube);
}

}  // namespace
}  // namespace engine
