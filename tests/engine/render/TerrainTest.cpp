// Terrain data for surfaces and cameras: heights under a point, the weight map under a hit (including the
// far edge, where the cell formula lands one past the map), and a drawn mesh that follows edits.

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Terrain.h"

namespace engine {
namespace {

class TerrainTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = std::make_shared<TerrainData>();
        data->size = {100, 20, 50};
        data->SetHeightmapResolution(3);  // samples every 50 along x, 25 along z
        data->SetHeightNormalized(2, 0, 0.5f);
        data->SetHeightNormalized(2, 2, 1.0f);
        GameObject* go = GameObject::Create("Terrain");
        go->GetTransform().SetPosition({-50, 5, 10});
        terrain = go->AddComponent<Terrain>();
        terrain->SetData(data);
    }
    TerrainDataPtr data;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainTest, HeightUnderAPointIsInterpolatedAndClampedToTheEdges) {
    const struct {
        Vector3 world;
        float height;
    } cases[] = {
        {{-50, 0, 10}, 0.0f},     // the corner at the terrain's position
        {{50, 0, 10}, 10.0f},     // far x edge, first row: 0.5 x 20
        {{50, 0, 60}, 20.0f},     // far corner
        {{25, 0, 10}, 5.0f},      // half way between 0 and 10
        {{50, 0, 35}, 0.0f},      // on sample (2, 1), which is flat
        {{50, 0, 47.5f}, 10.0f},  // half way from there to the far corner
        {{500, 0, -500}, 10.0f},  // outside: the nearest edge
    };
    for (const auto& c : cases) EXPECT_NEAR(terrain->SampleHeight(c.world), c.height, 1e-4f) << c.world;
    EXPECT_EQ(data->GetHeight(9, 9), 20.0f);  // clamped to the grid
}

TEST_F(TerrainTest, WeightMapCellsAreClampedSoTheFarEdgeReadsTheLastCell) {
    data->SetLayers({{"grass", nullptr, {10, 10}}, {"rock", nullptr, {10, 10}}});
    data->SetAlphamapResolution(4, 2);
    ASSERT_EQ(data->AlphamapLayers(), 2);
    EXPECT_EQ(data->GetWeight(3, 1, 0), 1.0f);  // layer 0 covers a fresh map
    data->SetWeight(3, 1, 0, 0.25f);
    data->SetWeight(3, 1, 1, 0.75f);
    // A hit on the far corner: int((p - t) / size x cells) = 4 and 2, one past the map.
    const Vector3 hit{50, 0, 60};
    const int cx =
        static_cast<int>((hit.x - terrain->GetPosition().x) / data->size.x * data->AlphamapWidth());
    const int cy =
        static_cast<int>((hit.z - terrain->GetPosition().z) / data->size.z * data->AlphamapHeight());
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(data->GetAlphamaps(cx, cy, 1, 1), (std::vector<float>{0.25f, 0.75f}));
    // A block: rows of cells of layers.
    EXPECT_EQ(data->GetAlphamaps(2, 1, 2, 1), (std::vector<float>{1.0f, 0.0f, 0.25f, 0.75f}));
    EXPECT_TRUE(data->GetAlphamaps(0, 0, -3, 1).empty());
    data->SetWeight(9, 9, 0, 1.0f);  // outside: ignored
    EXPECT_EQ(data->GetWeight(0, 0, 5), 0.0f);
    EXPECT_EQ(data->Layers()[1].name, "rock");
}

TEST_F(TerrainTest, TheDrawnMeshFollowsTheData) {
    const MeshPtr mesh = terrain->DrawnMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), 9);
    EXPECT_EQ(mesh->TriangleCount(), 8);
    EXPECT_EQ(mesh->GetBounds().Max(), Vector3(100, 20, 50));
    EXPECT_TRUE(mesh->IsValid());
    const uint64_t version = mesh->Version();
    EXPECT_EQ(terrain->DrawnMesh()->Version(), version);  // unchanged data: no rebuild
    data->SetHeightNormalized(0, 0, 1.0f);
    EXPECT_GT(terrain->DrawnMesh()->Version(), version);
    EXPECT_EQ(terrain->DrawnMesh()->vertices[0].y, 20.0f);
    // Facing up: the first triangle's (b-a)x(c-a) has a positive y.
    const Mesh& m = *terrain->DrawnMesh();
    const Vector3 a = m.vertices[m.triangles[3]], b = m.vertices[m.triangles[4]],
                  c = m.vertices[m.triangles[5]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
}

TEST_F(TerrainTest, ActiveTerrainsListsTheEnabledOnesOnActiveObjects) {
    ASSERT_EQ(Terrain::ActiveTerrains().size(), 1u);
    auto* second = GameObject::Create("Second")->AddComponent<Terrain>();
    EXPECT_EQ(Terrain::ActiveTerrains().size(), 2u);
    second->GetGameObject().SetActive(false);
    terrain->SetEnabled(false);
    EXPECT_TRUE(Terrain::ActiveTerrains().empty());
    EXPECT_EQ(second->SampleHeight({0, 0, 0}), 0.0f);  // no data: flat
}

}  // namespace
}  // namespace engine
