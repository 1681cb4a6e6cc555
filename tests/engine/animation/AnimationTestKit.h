#pragma once
// Shared pieces of the animation tests: a fresh engine per test, clips and controllers built in a line or
// two, and a component that records the clip events it hears with the game time it heard them at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"

namespace animtest {

using namespace engine;

// Hears "Mark" (with a text), "Ping", "Add" (with an int), and three that act on the animator beside it:
// "Stop" disables it, "PlayIdle" plays its state "Idle", "Vanish" destroys the object at once.
class EventLog : public Behaviour {
public:
    struct Entry {
        std::string what;
        float time;
    };
    std::vector<Entry> heard;

    void Mark(std::string what) { heard.push_back({std::move(what), Time::GameTime()}); }
    void Ping() { heard.push_back({"Ping", Time::GameTime()}); }
    void Stop() {
        heard.push_back({"Stop", Time::GameTime()});
        GetComponent<Animator>()->SetEnabled(false);
    }
    void PlayIdle() {
        heard.push_back({"PlayIdle", Time::GameTime()});
        GetComponent<Animator>()->Play("Idle");
    }
    void Add(int amount) { heard.push_back({"Add " + std::to_string(amount), Time::GameTime()}); }
    void Vanish() {
        heard.push_back({"Vanish", Time::GameTime()});
        DestroyImmediate(&GetGameObject());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Entry& e : heard) out.push_back(e.what);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : heard) n += e.what == what;
        return n;
    }
};

inline const bool kEventLogRegistered =
    Messages::Register<&EventLog::Mark>("Mark") && Messages::Register<&EventLog::Ping>("Ping") &&
    Messages::Register<&EventLog::Stop>("Stop") && Messages::Register<&EventLog::PlayIdle>("PlayIdle") &&
    Messages::Register<&EventLog::Add>("Add") && Messages::Register<&EventLog::Vanish>("Vanish");

inline std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->SetLength(length);
    clip->SetLoop(loop);
    return clip;
}

// A clip with "Mark" events carrying the given texts at the given times.
inline std::shared_ptr<AnimationClip> MarkedClip(std::string name, float length, bool loop,
                                                 std::vector<std::pair<float, std::string>> marks) {
    auto clip = Clip(std::move(name), length, loop);
    for (auto& [time, text] : marks) clip->AddEvent(time, "Mark", text);
    return clip;
}

inline std::shared_ptr<AnimatorController> Finalized(std::shared_ptr<AnimatorController> c) {
    const std::string error = c->Finalize();
    EXPECT_EQ(error, "");
    return c;
}

// One layer, one state per clip (named after the clip), the first state the default.
inline std::shared_ptr<AnimatorController> SimpleController(
    std::vector<std::shared_ptr<AnimationClip>> clips) {
    auto c = std::make_shared<AnimatorController>("Simple");
    AnimatorControllerLayer& layer = c->AddLayer("Base");
    for (auto& clip : clips) c->AddState(layer, clip->Name(), clip);
    return Finalized(c);
}

struct Rig {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;
};

inline Rig MakeRig(std::shared_ptr<const AnimatorControllerBase> controller, std::string name = "Rig") {
    Rig rig;
    rig.object = GameObject::Create(std::move(name));
    rig.log = rig.object->AddComponent<EventLog>();
    rig.animator = rig.object->AddComponent<Animator>(std::move(controller));
    return rig;
}

class AnimationTest : public engine::testing::EngineTest {};

}  // namespace animtest
