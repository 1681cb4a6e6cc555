// The mixer's cost for 10 ms of 48 kHz stereo from 64 playing voices, against a plain loop that sums the
// same samples with the same gains, wrap-around and clamp; plus the game thread's share per frame and
// what rendering the sound set costs at start-up.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "RatioReporter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

// Allocations made by the measured calls only (not by the benchmark library around them), per iteration.
class AllocationCounter {
public:
    template <class F>
    void Measure(F&& call) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        call();
        made_ += g_allocations.load(std::memory_order_relaxed) - before;
    }
    void Report(benchmark::State& state) const {
        state.counters["allocs/iter"] =
            static_cast<double>(made_) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    }

private:
    long made_ = 0;
};

constexpr int kVoices = 64;
constexpr int kFrames = 480;  // 10 ms at 48 kHz
constexpr float kGain = 1.0f / kVoices;

// One second of a different tone per voice, so no two voices share cache lines.
const std::vector<AudioClipPtr>& Clips(int rate) {
    static std::vector<AudioClipPtr> at48, at44;
    std::vector<AudioClipPtr>& clips = rate == 48000 ? at48 : at44;
    if (clips.empty()) {
        for (int v = 0; v < kVoices; ++v) {
            std::vector<float> samples(static_cast<size_t>(rate));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] =
                    0.5f * std::sin(static_cast<float>(i) * (0.01f + 0.001f * static_cast<float>(v)));
            clips.push_back(AudioClip::Create("tone", 1, rate, std::move(samples)));
        }
    }
    return clips;
}

void MixVoices(benchmark::State& state, int rate, bool varyPitch) {
    AudioMixer mixer;
    MixSnapshot& snapshot = mixer.EditSnapshot();
    snapshot.count = kVoices;
    for (int v = 0; v < kVoices; ++v) {
        const float pitch = varyPitch ? 0.85f + 0.35f * static_cast<float>(v) / kVoices : 1.0f;
        VoiceParams& p = snapshot.voices[static_cast<size_t>(v)];
        p.clip = Clips(rate)[static_cast<size_t>(v)].get();
        p.slot = static_cast<uint32_t>(v);
        p.generation = 1;
        p.step = AudioMixer::StepFor(pitch, rate, AudioMixer::kDefaultSampleRate);
        p.gainLeft = p.gainRight = kGain;
        p.loop = true;
    }
    mixer.PublishSnapshot();
    std::vector<float> out(kFrames * 2);
    AllocationCounter allocations;
    for (auto _ : state) {
        allocations.Measure([&] { mixer.Mix(out.data(), kFrames); });
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * kVoices * kFrames);
}

// Pitch 1 at the output rate: the common case of the game's own 48 kHz sound set.
void BM_Mix64Voices(benchmark::State& state) {
    MixVoices(state, 48000, false);
}
BENCHMARK(BM_Mix64Voices);

// Footsteps and slow motion: every voice resampled by its own pitch.
void BM_Mix64VoicesPitched(benchmark::State& state) {
    MixVoices(state, 48000, true);
}
BENCHMARK(BM_Mix64VoicesPitched);

// 44.1 kHz clips resampled to the 48 kHz output.
void BM_Mix64Voices44k(benchmark::State& state) {
    MixVoices(state, 44100, false);
}
BENCHMARK(BM_Mix64Voices44k);

// The plain loop: each voice's samples times its gain added to both channels, wrapping at the end of
// the clip, then the clamp.
void BM_PlainSum64Voices(benchmark::State& state) {
    const std::vector<AudioClipPtr>& clips = Clips(48000);
    std::vector<size_t> positions(kVoices, 0);
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v) {
            const auto data = clips[static_cast<size_t>(v)]->Data();
            size_t pos = positions[static_cast<size_t>(v)];
            for (int i = 0; i < kFrames; ++i) {
                const float s = data[pos] * kGain;
                out[2 * static_cast<size_t>(i)] += s;
                out[2 * static_cast<size_t>(i) + 1] += s;
                if (++pos == data.size()) pos = 0;
            }
            positions[static_cast<size_t>(v)] = pos;
        }
        for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVoices * kFrames);
}
BENCHMARK(BM_PlainSum64Voices);

// The game thread's share of a frame with 64 positioned sources playing: the snapshot, the null device
// advancing 1/60 s, and reading the status back.
void BM_AudioFrame64Sources(benchmark::State& state) {
    AudioSystem::Register();
    Engine::Initialize();
    Time::SetFixedDeltaTime(1000.0f);
    for (int v = 0; v < kVoices; ++v) {
        auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->clip = Clips(48000)[static_cast<size_t>(v)];
        source->loop = true;
        source->SetSpatialBlend(1.0f);
        source->GetTransform().SetPosition({static_cast<float>(v), 0.0f, 5.0f});
        source->Play();
    }
    AudioSystem& audio = AudioSystem::Get();
    Engine::Step();
    AllocationCounter allocations;
    for (auto _ : state) allocations.Measure([&] { audio.Render(); });
    allocations.Report(state);
    Engine::Shutdown();
}
BENCHMARK(BM_AudioFrame64Sources);

// Start-up: every recipe of the game's sound set rendered to clips.
void BM_RenderSoundSet(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        bank.LoadFolder();
        benchmark::DoNotOptimize(bank.Clips().data());
    }
}
BENCHMARK(BM_RenderSoundSet)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"BM_Mix64Voices", "BM_PlainSum64Voices", 2.0},
                                   {"BM_Mix64VoicesPitched", "BM_PlainSum64Voices", 2.0},
                                   {"BM_Mix64Voices44k", "BM_PlainSum64Voices", 2.0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
