#pragma once
// The frame loop. One frame, always in this order; components run in creation order within a phase:
//  1. systems' BeginFrame (platform events, input, UI pointer routing)
//  2. systems' DispatchCallbacks (outside-service callbacks)
//  3. pending Start calls of behaviours that are active and enabled
//  4. physics steps, as many as the accumulated game time holds: FixedUpdate, systems' PhysicsStep,
//     routines waiting for a fixed step
//  5. Update
//  6. routines and scheduled calls that are due
//  7. systems' Advance (navigation agents, animators, tweens, particles) in game time
//  8. LateUpdate, then routines waiting for the end of the frame
//  9. deferred and due delayed destroys, a requested scene switch, async load progress; systems' EndFrame
// 10. systems' Render

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"

namespace engine {

class Engine {
public:
    // Starts a fresh world with an empty untitled scene. Without a clock, a ManualClock is used (advance it
    // or call Step). Safe to call again: the previous world is shut down first.
    static void Initialize(Clock* clock = nullptr);
    // Sends OnApplicationQuit to every live component, destroys every object and resets every setting.
    static void Shutdown();
    static bool IsInitialized();

    // Runs one frame with the frame time read from the clock.
    static void RunFrame();
    // Advances the engine's own manual clock by realDeltaTime, then runs one frame (tests, headless).
    static void Step(float realDeltaTime = 1.0f / 60.0f);
    static void StepFrames(int frames, float realDeltaTime = 1.0f / 60.0f);
    // Steps frames until the given real seconds have passed.
    static void StepSeconds(float seconds, float realDeltaTime = 1.0f / 60.0f);

    // Joins a system to the frame (once; it stays through Shutdown and Initialize). Programs call
    // engine::RegisterSystems() (engine/platform/EngineSystems.h) rather than this.
    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);
    // The registered systems in the order the frame calls them.
    static const std::vector<EngineSystem*>& Systems();

    // Caps physics steps per frame (default 100) so a long frame cannot stall the loop.
    static void SetMaxPhysicsStepsPerFrame(int steps);
};

}  // namespace engine
