// The bullet row of the weapon panel: loaded rounds are the last k images, spent from the front, and no
// magazine size reaches past the images that exist.

#include <gtest/gtest.h>

#include "../../engine/core/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "framework/ui/WeaponPropertiesDisplayer.h"

namespace Vardex::UserInterface {
namespace {

class BulletRowTest : public engine::testing::EngineTest {
protected:
    void MakeRow(int count) {
        canvas = engine::UiFactory::CreateCanvas("Canvas");
        for (int i = 0; i < count; ++i)
            images.emplace_back(engine::UiFactory::CreateImage("Bullet", &canvas->GetTransform()));
    }
    // 'o' normal, '.' consumed, 'l' low ammunition.
    std::string Row() const {
        std::string out;
        for (const auto& image : images) {
            const engine::Color& c = image->color;
            out += c == colours.Normal ? 'o' : c == colours.Consumed ? '.' : c == colours.LowAmmo ? 'l' : '?';
        }
        return out;
    }
    engine::Canvas* canvas = nullptr;
    std::vector<engine::Ref<engine::Image>> images;
    BulletColours colours;
};

TEST_F(BulletRowTest, LoadedRoundsAreTheLastOfTheRowAndSpentFromTheFront) {
    MakeRow(6);
    EXPECT_FALSE(ColourBullets(images, colours, 6, 4, 0, true, true, 0.0f));
    EXPECT_EQ(Row(), "..oooo");
    EXPECT_TRUE(ColourBullets(images, colours, 6, 3, 4, false, true, 0.0f));
    EXPECT_EQ(Row(), "...ooo");
    ColourBullets(images, colours, 6, 2, 3, false, true, 50.0f);
    EXPECT_EQ(Row(), "....ll") << "at or below half the magazine the loaded rounds warn";
    EXPECT_FALSE(ColourBullets(images, colours, 6, 6, 2, false, true, 50.0f)) << "a reload";
    EXPECT_EQ(Row(), "oooooo");
}

TEST_F(BulletRowTest, MagazinesLargerThanTheRowStayInsideIt) {
    MakeRow(WeaponPropertiesDisplayer::MaxMagSize);
    const std::string full(WeaponPropertiesDisplayer::MaxMagSize, 'o');
    // 100 is what an item reports when no inventory item is held.
    ColourBullets(images, colours, 100, 100, 0, true, true, 0.0f);
    EXPECT_EQ(Row(), full);
    for (int k = 99; k >= 0; k -= 7) ColourBullets(images, colours, 100, k, k + 7, false, true, 0.0f);
    ColourBullets(images, colours, 45, 45, 0, false, true, 0.0f);
    EXPECT_EQ(Row(), full);
    ColourBullets(images, colours, 0, 0, 0, true, true, 0.0f);
    ColourBullets(images, colours, 5, 12, 0, true, true, 0.0f);  // more rounds than the magazine
    EXPECT_EQ(Row().substr(0, 5), "ooooo");
}

}  // namespace
}  // namespace Vardex::UserInterface
