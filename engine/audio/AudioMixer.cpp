/*
 * Turns the newest published snapshot into one stereo block. Mix clears the buffer, lets
 * RenderVoice add each voice on top, clamps the sum and publishes a status for the game thread.
 * What a voice carries from block to block (position, last gains, ended flag) stays in states_ by
 * slot, and the generation number tells a new sound in a slot from the one before. Positions are
 * fixed-point, with whole frames above kAudioFractionBits and the fraction below.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr uint64_t kFractionMask = kAudioFrameOne - 1;
constexpr float kFractionScale = 1.0f / static_cast<float>(kAudioFrameOne);

// Renders n frames. With Interpolate, every frame read has its successor inside `data`; without it the
// position has no fraction and only the frame itself is read. The output never overlaps a clip, which
// the restrict qualifiers tell the compiler so it can keep the loop in registers.
template <int Channels, bool Interpolate>
void Run(const float* __restrict data, uint64_t& position, uint64_t step, float* __restrict out, int n,
         float& gainLeft, float& gainRight, float rampLeft, float rampRight) {
    // Position and gains are stepped as locals and written back at the end, so the caller's next
    // run goes on exactly where this one stopped.
    uint64_t pos = position;
    float gl = gainLeft, gr = gainRight;
    for (int i = 0; i < n; ++i) {
        const auto index = static_cast<size_t>(pos >> kAudioFractionBits);
        float left, right;
        if constexpr (Interpolate) {
            const float t = static_cast<float>(static_cast<uint32_t>(pos & kFractionMask)) * kFractionScale;
            if constexpr (Channels == 1) {
                const float a = data[index];
                left = right = a + (data[index + 1] - a) * t;
            } else {
                const float* f = data + 2 * index;
                left = f[0] + (f[2] - f[0]) * t;
                right = f[1] + (f[3] - f[1]) * t;
            }
        } else if constexpr (Channels == 1) {
            left = right = data[index];
        } else {
            left = data[2 * index];
            right = data[2 * index + 1];
        }
        // Added, not assigned: the voices mixed before this one are already in the buffer.
        out[2 * i] += left * gl;
        out[2 * i + 1] += right * gr;
        gl += rampLeft;
        gr += rampRight;
        pos += step;
    }
    position = pos;
    gainLeft = gl;
    gainRight = gr;
}

template <int Channels>
void RunRegion(bool interpolate, const float* __restrict data, uint64_t& position, uint64_t step,
               float* __restrict out, int n, float& gl, float& gr, float rl, float rr) {
    if (interpolate)
        Run<Channels, true>(data, position, step, out, n, gl, gr, rl, rr);
    else
        Run<Channels, false>(data, position, step, out, n, gl, gr, rl, rr);
}

// A voice at or past its end: wrapped when it loops, ended (and held at the end) when it does not.
void Settle(uint64_t& position, bool& ended, bool loop, uint64_t end) {
    if (position < end) return;
    if (loop) {
        // A modulo, because a large step can pass a short clip's end several times: at 2.5 clip
        // lengths the voice goes on from 0.5.
        position %= end;
    } else {
        // However far the last step overshot, the reported position is the clip's length.
        position = end;
        ended = true;
    }
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

uint64_t AudioMixer::StepFor(float pitch, int clipFrequency, int outputRate) {
    // Written as a negated comparison so that a pitch that is not a number also gives 0, which
    // holds the voice still.
    if (!(pitch > 0.0f) || clipFrequency <= 0 || outputRate <= 0) return 0;
    // A 24000 Hz clip at pitch 1 on a 48000 Hz output moves half a frame per output frame, so the
    // step is kAudioFrameOne / 2.
    const double step =
        static_cast<double>(pitch) * clipFrequency / outputRate * static_cast<double>(kAudioFrameOne);
    // Compared as a double before rounding, since an infinite or huge pitch would not fit the
    // integer result.
    if (step >= static_cast<double>(kMaxAudioStep)) return kMaxAudioStep;
    return static_cast<uint64_t>(std::llround(step));
}

void AudioMixer::PublishSnapshot() {
    // The mixer copies this number into its status, which tells the game thread which snapshot has
    // been reached.
    snapshots_.Write().sequence = nextSequence_++;
    snapshots_.Publish();
}

void AudioMixer::Mix(float* out, int frames) {
    frames = std::max(frames, 0);
    // With nothing new published, the previous snapshot is mixed again, so sound goes on through a
    // slow game frame.
    snapshots_.Fetch();
    const MixSnapshot& snapshot = snapshots_.Read();
    if (out) std::fill_n(out, static_cast<size_t>(frames) * 2, 0.0f);

    MixStatus& status = statuses_.Write();
    status.sequence = snapshot.sequence;
    status.count = 0;
    const int count = std::clamp(snapshot.count, 0, kMaxAudioVoices);
    for (int i = 0; i < count; ++i) {
        const VoiceParams& params = snapshot.voices[static_cast<size_t>(i)];
        if (params.slot >= static_cast<uint32_t>(kMaxAudioVoices) || !params.clip) continue;
        VoiceState& state = states_[params.slot];
        if (state.generation != params.generation) {
            // A new sound in this slot starts at its beginning, at its full gains.
            state = VoiceState{params.generation, 0, params.gainLeft, params.gainRight, false};
        }
        // Paused and ended voices skip rendering but are still reported, so a status the game
        // thread missed does not lose the end of a sound. A paused voice also keeps its old gains,
        // and a volume changed meanwhile is ramped in when it resumes.
        if (!state.ended && !params.paused && frames > 0) RenderVoice(params, state, out, frames);
        status.voices[static_cast<size_t>(status.count++)] =
            VoiceStatus{params.slot, params.generation, state.position, state.ended};
    }
    if (out) {
        for (size_t i = 0, n = static_cast<size_t>(frames) * 2; i < n; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    framesMixed_ += static_cast<uint64_t>(frames);
    status.framesMixed = framesMixed_;
    statuses_.Publish();
}

void AudioMixer::RenderVoice(const VoiceParams& params, VoiceState& state, float* out, int frames) {
    const AudioClip& clip = *params.clip;
    const auto length = static_cast<uint64_t>(clip.Samples());
    // An empty clip ends at once even when it loops: its end would be 0, and Settle would take a
    // remainder by zero.
    if (length == 0) {
        state.ended = true;
        return;
    }
    const uint64_t end = length << kAudioFractionBits;
    const uint64_t step = std::min(params.step, kMaxAudioStep);
    // Both the last and the new gains must be zero. A voice going from 0.5 to 0 is still rendered
    // for one block to fade out, and takes the shortcut from the next.
    const bool silent = out == nullptr || (state.gainLeft == 0.0f && state.gainRight == 0.0f &&
                                           params.gainLeft == 0.0f && params.gainRight == 0.0f);
    if (silent) {
        // Exactly where rendering would have left it: the same sum of fixed-point steps, in pieces small
        // enough that the sum cannot overflow.
        constexpr int kPiece = 4096;
        // For 10000 frames the pieces are 4096, 4096 and 1808.
        for (int left = frames; left > 0 && !state.ended; left -= kPiece) {
            state.position += static_cast<uint64_t>(std::min(left, kPiece)) * step;
            Settle(state.position, state.ended, params.loop, end);
        }
    } else {
        const float* data = clip.Data().data();
        const int channels = clip.Channels();
        float gl = state.gainLeft, gr = state.gainRight;
        // Going from gain 0 to 0.48 in a block of 480 frames adds 0.001 per frame.
        const float rampLeft = (params.gainLeft - gl) / static_cast<float>(frames);
        const float rampRight = (params.gainRight - gr) / static_cast<float>(frames);
        // A whole-frame step keeps whatever fraction the position has. Only when that is zero too
        // can the frames be read without interpolation; an earlier pitch may have left one behind.
        const bool wholeSteps = (step & kFractionMask) == 0;
        int done = 0;
        while (done < frames) {
            if (state.position >= end) {
                Settle(state.position, state.ended, params.loop, end);
                if (state.ended) break;
            }
            const bool interpolate = !wholeSteps || (state.position & kFractionMask) != 0;
            // Interpolation reads the following frame, so it must stop one frame early. For a clip
            // of a single frame this is 0, and every position takes the branch for the last frame.
            const uint64_t safeEnd = interpolate ? end - kAudioFrameOne : end;
            int n = frames - done;
            float* dst = out + 2 * static_cast<size_t>(done);
            if (state.position < safeEnd) {
                // Rounded up to count the output frames that start before safeEnd: with 10 units
                // left and a step of 4, (10 + 3) / 4 = 3, at 0, 4 and 8. A step of 0 cannot reach
                // the end and would divide by zero, so the rest of the block is one run.
                if (step > 0)
                    n = static_cast<int>(std::min<uint64_t>(n, (safeEnd - state.position + step - 1) / step));
                if (channels == 1)
                    RunRegion<1>(interpolate, data, state.position, step, dst, n, gl, gr, rampLeft,
                                 rampRight);
                else
                    RunRegion<2>(interpolate, data, state.position, step, dst, n, gl, gr, rampLeft,
                                 rampRight);
            } else {
                // Between the last frame and the end: lean toward the loop start, or toward silence.
                if (step > 0)
                    n = static_cast<int>(std::min<uint64_t>(n, (end - state.position + step - 1) / step));
                const size_t last = static_cast<size_t>(length - 1) * static_cast<size_t>(channels);
                // Two frames in the clip's own layout, the last one and what follows it. In a
                // looping mono clip that ends on 0.4 and starts on 0.8, a fraction of 0.25 gives
                // 0.5.
                float pair[4] = {};
                for (int c = 0; c < channels; ++c) {
                    pair[c] = data[last + static_cast<size_t>(c)];
                    pair[channels + c] = params.loop ? data[c] : 0.0f;
                }
                // The pair starts at the clip's last frame, so the position is counted from there
                // while it is read, then moved back.
                const uint64_t base = (length - 1) << kAudioFractionBits;
                uint64_t relative = state.position - base;
                if (channels == 1)
                    Run<1, true>(pair, relative, step, dst, n, gl, gr, rampLeft, rampRight);
                else
                    Run<2, true>(pair, relative, step, dst, n, gl, gr, rampLeft, rampRight);
                state.position = base + relative;
            }
            done += n;
        }
    }
    // The loop settles a voice only before a further run, so one that reached its end with the
    // block's last frame is wrapped or ended here, before its status is written.
    if (!state.ended) Settle(state.position, state.ended, params.loop, end);
    // The exact targets, not the ramped sums, so rounding does not build up from block to block.
    state.gainLeft = params.gainLeft;
    state.gainRight = params.gainRight;
}

}  // namespace engine
