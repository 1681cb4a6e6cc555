/*
 * Calls the static Register of each listed system in a fixed sequence and keeps no state of its
 * own, so a second call to RegisterSystems would run each of those Register calls again.
 */
#include "engine/platform/EngineSystems.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServicesSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RegisterSystems() {
    InputSystem::Register();
    UiSystem::Register();
    detail::PhysicsWorld::Register();
    ServicesSystem::Register();
    TweenSystem::Register();
    NavigationSystem::Register();
    AnimatorSystem::Register();
    RenderSystem::Register();
    AudioSystem::Register();
}

}  // namespace engine
