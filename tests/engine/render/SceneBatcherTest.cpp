// Batching without a GPU: one draw call per material, culling by view and layer, world-space vertices
// that follow the transforms, mirrored objects keep their outside, broken meshes are not drawn.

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

    Camera* camera = nullptr;
    MeshPtr cube = PrimitiveMeshes::Cube();
};

TEST_F(SceneBatcherTest, OneDrawCallPerMaterialOpaqueFirst) {
    auto stone = std::make_shared<Material>("stone"), wood = std::make_shared<Material>("wood");
    auto glass = std::make_shared<Material>("glass");
    glass->renderMode = RenderMode::Transparent;
    for (int i = 0; i < 120; ++i)
        Add(i % 3 == 0 ? stone : (i % 3 == 1 ? glass : wood), {i % 12 - 6.0f, i / 12 - 5.0f, 0});
    SceneBatcher& b = Build();
    ASSERT_EQ(b.Batches().size(), 3u);
    EXPECT_EQ(b.Batches()[0].material, stone.get());
    EXPECT_EQ(b.Batches()[1].material, wood.get());
    EXPECT_EQ(b.Batches()[2].material, glass.get());  // blended last
    EXPECT_EQ(b.Batches()[0].indexCount, 40u * 36u);
    EXPECT_EQ(b.VisibleCount(), 120);
    EXPECT_EQ(b.Indices().size(), 120u * 36u);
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
}

TEST_F(SceneBatcherTest, WorldVerticesFollowTransformsAndOnlyChangesAreRedone) {
    auto m = std::make_shared<Material>("m");
    MeshRenderer* a = Add(m, {0, 0, 0});
    Add(m, {3, 0, 0});
    SceneBatcher& b = Build();
    EXPECT_TRUE(b.TakeDirty().all);  // first layout
    Build();
    const auto still = b.TakeDirty();
    EXPECT_FALSE(still.all);
    EXPECT_EQ(still.begin, still.end);  // nothing moved

    a->GetTransform().SetPosition({0, 10, 0});
    Build();
    const auto moved = b.TakeDirty();
    EXPECT_EQ(moved.begin, 0u);
    EXPECT_EQ(moved.end, 24u);  // only the first cube's vertices
    EXPECT_FLOAT_EQ(b.Vertices()[0].position.y, 9.5f);

    // Destroying a renderer lays the list out again without it.
    Destroy(&a->GetGameObject());
    Engine::Step();
    Build();
    EXPECT_TRUE(b.TakeDirty().all);
    EXPECT_EQ(b.Vertices().size(), 24u);
}

TEST_F(SceneBatcherTest, MirroredObjectsKeepFacingOutwards) {
    auto m = std::make_shared<Material>("m");
    MeshRenderer* r = Add(m, {0, 0, 0});
    r->GetTransform().SetLocalScale({-1, 1, 1});
    SceneBatcher& b = Build();
    // Every drawn triangle still faces the way of its (transformed) normal.
    const auto& v = b.Vertices();
    const auto& idx = b.Indices();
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
    ASSERT_EQ(b.Batches().size(), 2u);
    EXPECT_EQ(b.Batches()[0].indexCount, 6u);
    EXPECT_EQ(b.Batches()[1].indexCount, 30u);
    // Without a second material the second sub-mesh is not drawn.
    r->SetSharedMaterials({front});
    EXPECT_EQ(Build().Batches().size(), 1u);
}

TEST_F(SceneBatcherTest, ABrokenMeshIsReportedOnceAndNotDrawn) {
    auto broken = std::make_shared<Mesh>("broken");
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    broken->triangles = {0, 1, 7};
    LogCapture log;
    Add(std::make_shared<Material>("m"), {0, 0, 0}, broken);
    EXPECT_TRUE(Build().Batches().empty());
    Build();
    EXPECT_EQ(log.Count("is broken"), 1);
    // Mended and announced, it is drawn.
    broken->triangles = {0, 1, 2};
    broken->MarkChanged();
    EXPECT_EQ(Build().Batches().size(), 1u);
}

TEST_F(SceneBatcherTest, RenderersWithoutMaterialsOrMeshesAreHandled) {
    GameObject* go = GameObject::Create("Bare");
    auto* r = go->AddComponent<MeshRenderer>();  // no filter yet
    EXPECT_TRUE(Build().Batches().empty());
    go->AddComponent<MeshFilter>()->SetMesh(cube);  // added later: found on the next frame
    SceneBatcher& b = Build();
    ASSERT_EQ(b.Batches().size(), 1u);
    EXPECT_EQ(b.Batches()[0].material, Material::DefaultLit().get());
    EXPECT_EQ(r->DrawnMesh(), cube);
}

}  // namespace
}  // namespace engine
