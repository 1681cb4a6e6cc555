// Textures keep their pixels bottom row first; PNG files decode into them and rendered frames encode to
// PNG through the crash-safe writer.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/io/SafeFile.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Checks both ways a picture travels: encoded PNG bytes decoded into a Texture2D, and raw RGBA
// pixels written to disk by Screenshot and decoded again with stb_image. PngOf encodes its input
// in memory, so the decoding test needs no picture file. TempFile puts the written files in a
// directory named after the process id, which keeps runs at the same time apart. Both screenshot
// tests remove that whole directory when they finish. Where messages matter, a LogCapture is
// created before the calls it listens to.
std::vector<uint8_t> PngOf(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            // Appending keeps the result whole however many pieces the encoder hands over.
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::filesystem::path TempFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("deadstop-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(TextureTest, ImageRowsArriveBottomFirst) {
    // A 1 x 2 image: red on top, blue below.
    const auto png = PngOf({255, 0, 0, 255, 0, 0, 255, 255}, 1, 2);
    auto tex = Texture2D::FromImageBytes(png, "flag");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 1);
    EXPECT_EQ(tex->Height(), 2);
    // The PNG stores its top row first, so red, the first pixel of the input, ends up at y = 1 and
    // blue at y = 0.
    EXPECT_EQ(tex->GetPixel(0, 1), Color::red);
    EXPECT_EQ(tex->GetPixel(0, 0), Color::blue);
    EXPECT_EQ(tex->GetPixel(5, 5), Color::clear);
}

TEST(TextureTest, BadInputIsRefusedWithAMessage) {
    LogCapture log;
    EXPECT_EQ(Texture2D::FromImageBytes({'n', 'o', 'p', 'e'}, "junk"), nullptr);
    EXPECT_EQ(Texture2D::FromImageBytes({}, "empty"), nullptr);
    EXPECT_EQ(Texture2D::Load("/nonexistent/picture.png"), nullptr);
    // One message for each refusal: undecodable bytes, no bytes at all and a path that does not
    // exist.
    EXPECT_EQ(log.Lines().size(), 3u);

    Texture2D tex(2, 2);
    const uint64_t version = tex.Version();
    // Three colours cannot fill 2 x 2 pixels, so the call is refused and pixel (0, 0) keeps its
    // white.
    tex.SetPixels32(std::vector<Color32>(3));
    EXPECT_TRUE(log.Contains("pixel count differs"));
    EXPECT_EQ(tex.GetPixel(0, 0), Color::white);
    tex.SetPixel(1, 1, Color::green);
    tex.SetPixel(-1, 9, Color::green);  // ignored
    tex.Apply();
    EXPECT_GT(tex.Version(), version);
    EXPECT_EQ(tex.GetPixel(1, 1), Color::green);
    EXPECT_EQ(Texture2D(0, -5).Width(), 1);
}

TEST(ScreenshotTest, WritesADecodablePng) {
    const auto path = TempFile("shot.png");
    std::vector<uint8_t> pixels = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255};
    ASSERT_TRUE(Screenshot::WritePng(path, pixels, 2, 2));
    int w = 0, h = 0, n = 0;
    stbi_uc* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // The 4 passed to stbi_load forces RGBA, so 2 * 2 * 4 = 16 bytes compare one to one, row order
    // included.
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), pixels);
    stbi_image_free(back);
    std::filesystem::remove_all(path.parent_path());
}

TEST(ScreenshotTest, AFailedWriteLeavesTheOldFileAndSaysSo) {
    const auto path = TempFile("kept.png");
    std::vector<uint8_t> pixels(4 * 4, 200);
    ASSERT_TRUE(Screenshot::WritePng(path, pixels, 2, 2));
    const auto before = std::filesystem::file_size(path);
    LogCapture log;
    SafeFile::SetFaultForTesting(WriteStage::WriteHalf);
    // This picture is far larger than the 2 x 2 one on disk, so a replaced file would show in its
    // size.
    EXPECT_FALSE(Screenshot::WritePng(path, std::vector<uint8_t>(64 * 64 * 4, 7), 64, 64));
    EXPECT_TRUE(log.Contains("Screenshot"));
    EXPECT_EQ(std::filesystem::file_size(path), before);
    // A 3 x 3 picture needs 36 bytes and only 16 are given.
    EXPECT_FALSE(Screenshot::WritePng(path, pixels, 3, 3));  // fewer bytes than the size says
    std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace engine
