// The windowed platform on SDL's offscreen driver: system events reach PlatformEvents at the start of the
// frame, a quit event asks the application to quit, the screen takes the drawable size, and F3 shows the
// developer overlay, which draws without disturbing the frame.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafeFile.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/WindowedPlatform.h"

namespace engine {
namespace {

class WindowedPlatformTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings s;
        s.width = 320;
        s.height = 200;
        platform = WindowedPlatform::Create(s);
        if (!platform) GTEST_SKIP() << "no OpenGL context";
        platform->Attach();
    }
    void TearDown() override {
        platform.reset();
        Application::ClearQuitRequest();
        EngineTest::TearDown();
    }
    std::unique_ptr<WindowedPlatform> platform;
};

TEST_F(WindowedPlatformTest, GoingToTheBackgroundWritesTheQueuedSavesAtOnce) {
    // A phone may end a program in the background without a word: the game's saves must be on the disk
    // by the end of the frame that heard of it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "deadstop_background_test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "PlayerData.json";
    std::filesystem::remove(file);
    FileWriter::Save(file, R"({"playerCurrancy":40})");
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    Engine::Step();
    bool heard = false;
    for (const PlatformEvent& e : PlatformEvents::Frame())
        heard |= e.type == PlatformEventType::EnteringBackground;
    EXPECT_TRUE(heard);
    EXPECT_FALSE(FileWriter::Pending(file));
    EXPECT_EQ(SafeFile::Read(file).text.value_or(""), R"({"playerCurrancy":40})");
    std::filesystem::remove_all(folder);
}

TEST_F(WindowedPlatformTest, TheBackgroundPausesGameTimeAndTheForegroundGivesBackTheScale) {
    Time::SetTimeScale(0.2f);  // a slow motion under way
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
    Engine::Step();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float before = Time::GameTime();
    Engine::StepFrames(5);
    EXPECT_EQ(Time::GameTime(), before);
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&foreground);
    Engine::Step();
    EXPECT_EQ(Time::TimeScale(), 0.2f);
    // A second return to the front changes nothing.
    SDL_PushEvent(&foreground);
    Engine::Step();
    EXPECT_EQ(Time::TimeScale(), 0.2f);
    Time::SetTimeScale(1.0f);
}

TEST_F(WindowedPlatformTest, EventsArriveAtTheStartOfTheFrame) {
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 200);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;
    SDL_PushEvent(&click);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Engine::Step();

    bool sawKey = false, sawPointer = false;
    for (const PlatformEvent& e : PlatformEvents::Frame()) {
        sawKey |= e.type == PlatformEventType::KeyDown && e.key == SDLK_F3;
        sawPointer |=
            e.type == PlatformEventType::PointerDown && e.pointerId == -1 && e.position == Vector2(10, 180);
    }
    EXPECT_TRUE(sawKey);
    EXPECT_TRUE(sawPointer);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_TRUE(platform->OverlayVisible());
    platform->Present(16.0f);  // the overlay draws over the frame

    Engine::Step();
    EXPECT_TRUE(PlatformEvents::Frame().empty());  // last frame's events are gone
}

}  // namespace
}  // namespace engine
