#pragma once
// A fresh engine per test with the null audio device, stepped in 1/60 s frames (800 output frames each).

#include <string>
#include <vector>

#include "../core/EngineFixture.h"
#include "AudioTestClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"

namespace engine::testing {

class AudioTest : public EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    AudioSystem& Audio() { return AudioSystem::Get(); }
    NullAudioDevice& Device() { return *Audio().NullDevice(); }

    AudioSource* NewSource(AudioClipPtr clip, const std::string& name = "Source") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }

    // Frames stepped until the source fell silent, or -1 if it still plays after `limit` frames.
    int FramesUntilStopped(const AudioSource& source, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Engine::Step(kFrame);
            if (!source.IsPlaying()) return frame;
        }
        return -1;
    }

    // What the listener would have heard over the next `frames` frames (stereo, interleaved).
    std::vector<float> Listen(int frames = 1) {
        Device().StartCapture();
        Engine::StepFrames(frames, kFrame);
        std::vector<float> heard = Device().TakeCapture();
        Device().StopCapture();
        return heard;
    }
};

}  // namespace engine::testing
