// A terrain's heightfield collider: rays from above report the terrain collider, the point on the ground
// and its normal; edits to the heights move the ground; bodies land on it; it is ground for navigation.

#include <cmath>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/TerrainCollider.h"

namespace engine::testing {
namespace {

// A 20 x 20 m grid of 11 x 11 samples, up to 10 m high, rising along x: height = x / 4 (a 14 degree ramp).
class RampGrid final : public HeightGrid {
public:
    int HeightmapResolution() const override { return 11; }
    Vector3 HeightGridSize() const override { return {20, 10, 20}; }
    float GetHeightNormalized(int x, int z) const override {
        if (x == bumpX && z == bumpZ) return bump;
        return static_cast<float>(x) * 2.0f / 4.0f / 10.0f;
    }
    uint64_t Version() const override { return version; }

    int bumpX = -1, bumpZ = -1;
    float bump = 0;
    uint64_t version = 1;
};

class TerrainColliderTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* go = GameObject::Create("Terrain");
        go->GetTransform().SetPosition(origin_);
        collider_ = go->AddComponent<TerrainCollider>(grid_);
    }

    bool Down(float x, float z, RaycastHit& hit) const {
        return Physics::Raycast(Ray({x, 50, z}, Vector3::down), hit, 100.0f);
    }

    const Vector3 origin_{-10, 1, -10};
    std::shared_ptr<RampGrid> grid_ = std::make_shared<RampGrid>();
    TerrainCollider* collider_ = nullptr;
};

TEST_F(TerrainColliderTest, RaysFromAboveReportTheTerrainThePointAndTheSlope) {
    const Vector3 rampNormal = Vector3{-0.25f, 1, 0}.Normalized();
    struct Case {
        float x, z;
    };
    for (const Case& c : {Case{0, 0}, Case{-9.5f, 7.3f}, Case{6.2f, -3.9f}, Case{9.9f, 9.9f}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.z);
        RaycastHit hit;
        ASSERT_TRUE(Down(c.x, c.z, hit));
        EXPECT_EQ(hit.collider, collider_);
        EXPECT_EQ(hit.GetTransform(), &collider_->GetTransform());
        const float ground = origin_.y + (c.x - origin_.x) / 4.0f;
        EXPECT_NEAR(hit.point.x, c.x, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.z, 1e-3f);
        EXPECT_NEAR(hit.point.y, ground, 2e-3f);
        EXPECT_NEAR(hit.distance, 50.0f - ground, 2e-3f);
        EXPECT_NEAR(Vector3::Dot(hit.normal, rampNormal), 1.0f, 1e-4f);
    }
    RaycastHit miss;
    EXPECT_FALSE(Down(10.5f, 0, miss)) << "past the terrain's edge";
    EXPECT_FALSE(Physics::Raycast(Ray({0, -5, 0}, Vector3::up), miss, 100.0f)) << "from below";
}

TEST_F(TerrainColliderTest, EditedHeightsMoveTheGroundAtTheNextQuery) {
    RaycastHit hit;
    ASSERT_TRUE(Down(0, 0, hit));  // sample (5, 5) is at the terrain's centre
    EXPECT_NEAR(hit.point.y, origin_.y + 2.5f, 2e-3f);
    grid_->bumpX = grid_->bumpZ = 5;
    grid_->bump = 0.8f;
    ++grid_->version;
    Physics::SyncTransforms();
    ASSERT_TRUE(Down(0, 0, hit));
    EXPECT_NEAR(hit.point.y, origin_.y + 8.0f, 2e-3f);
}

TEST_F(TerrainColliderTest, ABallRollsDownTheRampAndStaysOnIt) {
    Rigidbody* ball = Ball("Ball", {4, 6, 0}, 0.3f);
    Steps(100);
    const Vector3 p = ball->Position();
    EXPECT_LT(p.x, 4.0f) << "rolled downhill";
    const float ground = origin_.y + (p.x - origin_.x) / 4.0f;
    EXPECT_GT(p.y, ground) << "not through the ground";
    EXPECT_LT(p.y, ground + 0.6f);
}

}  // namespace
}  // namespace engine::testing
