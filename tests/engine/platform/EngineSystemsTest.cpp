// Registration is explicit: no system joins the frame by being used, and RegisterSystems joins every
// one of them in the frame order of engine/core/SystemOrder.h.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/animation/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServicesSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool Registered(const EngineSystem& s) {
    const auto& all = Engine::Systems();
    return std::find(all.begin(), all.end(), &s) != all.end();
}

TEST(EngineSystemsTest, RegisterSystemsJoinsEverySystemInFrameOrder) {
    // Each system's Get() alone leaves the frame alone.
    const std::vector<EngineSystem*> expected = {
        &InputSystem::Get(),    &UiSystem::Get(),     &detail::PhysicsWorld::Get(),
        &ServicesSystem::Get(), &TweenSystem::Get(),  &NavigationSystem::Get(),
        &AnimatorSystem::Get(), &RenderSystem::Get(), &AudioSystem::Get()};
    for (EngineSystem* s : expected) {
        if (Registered(*s)) Engine::RemoveSystem(s);  // another test of this program registered it
        EXPECT_FALSE(Registered(*s));
    }
    RegisterSystems();
    RegisterSystems();  // once is enough; again changes nothing
    std::vector<EngineSystem*> order;
    for (EngineSystem* s : Engine::Systems())
        if (std::find(expected.begin(), expected.end(), s) != expected.end()) order.push_back(s);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(std::is_sorted(Engine::Systems().begin(), Engine::Systems().end(),
                               [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); }));
}

}  // namespace
}  // namespace engine
