#pragma once
// A subsystem that the frame loop calls at its phases (physics, navigation, animation, tweens, audio,
// rendering, the platform, outside services). Systems register with Engine::AddSystem and are called
// in ascending Order() within each phase.

namespace engine {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }

    virtual void BeginFrame() {}                 // 1: platform events, input, pointer routing
    virtual void DispatchCallbacks() {}          // 2: outside-service callbacks queued since last frame
    virtual void PhysicsStep(float step) {}      // 4: after the step's FixedUpdate calls
    virtual void Advance(float deltaTime) {}     // 7: agents, animators, tweens, particles (game time)
    virtual void EndFrame() {}                   // 9: after destroys and a scene switch
    virtual void Render() {}                     // 10: draw and mix
    virtual void SceneUnloaded(Scene& scene) {}  // objects of the scene are gone
    virtual void Shutdown() {}                   // the engine is shutting down
};

}  // namespace engine
