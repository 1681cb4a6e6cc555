#pragma once
// The one list of the engine's systems in frame order: within each phase the frame calls systems in
// ascending EngineSystem::Order(), and every system takes its order from here. engine::RegisterSystems()
// (engine/platform/EngineSystems.h) registers them; a test registers the ones it exercises.

namespace engine::SystemOrder {

inline constexpr int kPlatform = -1000;  // window and device events
inline constexpr int kInput = -200;      // this frame's input state
inline constexpr int kUi = -100;         // pointer routing reads that input
inline constexpr int kPhysics = 0;       // steps, contacts
inline constexpr int kServices = 1;      // outside-service callbacks
inline constexpr int kTween = 2;         // tweens advance
inline constexpr int kNavigation = 50;   // agents, before the animators that read their velocities
inline constexpr int kAnimation = 100;   // animators and their events
inline constexpr int kRender = 1000;     // draw
inline constexpr int kAudio = 1001;      // then mix

}  // namespace engine::SystemOrder
