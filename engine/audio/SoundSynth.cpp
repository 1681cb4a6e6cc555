#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: small, fast and the same everywhere, unlike the standard library's distributions.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float White() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Roughly -3 dB per octave (a weighted sum of leaky integrators).
    float Pink() {
        const float w = White();
        p_[0] = 0.99886f * p_[0] + w * 0.0555179f;
        p_[1] = 0.99332f * p_[1] + w * 0.0750759f;
        p_[2] = 0.96900f * p_[2] + w * 0.1538520f;
        p_[3] = 0.86650f * p_[3] + w * 0.3104856f;
        p_[4] = 0.55000f * p_[4] + w * 0.5329522f;
        p_[5] = -0.7616f * p_[5] - w * 0.0168980f;
        const float out = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362f;
        p_[6] = w * 0.115926f;
        return out * 0.11f;
    }
    // -6 dB per octave.
    float Brown() {
        brown_ = (brown_ + 0.02f * White()) / 1.02f;
        return brown_ * 3.5f;
    }

private:
    uint32_t state_;
    float p_[7] = {};
    float brown_ = 0.0f;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { None, LowPass, HighPass, BandPass };

// The recipe's names, checked when it was read, turned into values once per layer.
Wave WaveOf(const std::string& name) {
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    return Wave::Sine;
}
NoiseColor NoiseOf(const std::string& name) {
    if (name == "pink") return NoiseColor::Pink;
    if (name == "brown") return NoiseColor::Brown;
    return NoiseColor::White;
}
FilterType FilterOf(const std::string& name) {
    if (name == "lowpass") return FilterType::LowPass;
    if (name == "highpass") return FilterType::HighPass;
    if (name == "bandpass") return FilterType::BandPass;
    return FilterType::None;
}

// Two-pole filter in transposed direct form II, coefficients after the well-known audio-EQ formulas.
class Biquad {
public:
    void Set(FilterType type, double cutoff, double q, double rate) {
        const double w0 = kTwoPi * std::min(cutoff, rate * 0.49) / rate;
        const double cw = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        double b0, b1, b2;
        if (type == FilterType::HighPass) {
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        } else if (type == FilterType::BandPass) {
            b0 = alpha, b1 = 0, b2 = -alpha;
        } else {
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Smooths the jump of a saw or square wave across one sample, which keeps high notes from aliasing.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double dt, double pulseWidth) {
    switch (wave) {
        case Wave::Square: {
            double v = phase < pulseWidth ? 1.0 : -1.0;
            v += Blep(phase, dt);
            v -= Blep(std::fmod(phase + 1.0 - pulseWidth, 1.0), dt);
            return v;
        }
        case Wave::Saw:
            return 2.0 * phase - 1.0 - Blep(phase, dt);
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        default:
            return std::sin(kTwoPi * phase);
    }
}

// A smooth saturation close to tanh (a rational approximation, flat at ±1 beyond ±3) and far cheaper.
float SoftClip(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// A layer's level, sample after sample: the exponential fall is kept as a running product rather than
// an exp() per sample.
class Envelope {
public:
    Envelope(const SoundEnvelope& e, double seconds, int rate)
        : e_(e), seconds_(seconds), fall_(e.decay > 0.0f ? std::exp(-5.0 / (e.decay * rate)) : 0.0) {}

    double At(double t) {
        double level;
        if (t < e_.attack) {
            level = t / e_.attack;
        } else if (t < e_.attack + e_.hold) {
            level = 1.0;
        } else {
            if (!falling_) {
                falling_ = true;
                remaining_ = e_.decay > 0.0f ? std::exp(-5.0 * (t - e_.attack - e_.hold) / e_.decay) : 0.0;
            } else {
                remaining_ *= fall_;
            }
            level = e_.sustain + (1.0 - e_.sustain) * remaining_;
        }
        if (e_.release > 0.0f && t > seconds_ - e_.release)
            level *= std::max(0.0, (seconds_ - t) / e_.release);
        return level;
    }

private:
    const SoundEnvelope& e_;
    double seconds_;
    double fall_;
    double remaining_ = 1.0;
    bool falling_ = false;
};

// sin(2 pi f t) for t = 0, 1/rate, 2/rate ...: a rotating unit vector, so a slow wobble costs a few
// multiplications a sample instead of a sine.
class Wobble {
public:
    Wobble(double hz, int rate)
        : stepCos_(std::cos(kTwoPi * hz / rate)), stepSin_(std::sin(kTwoPi * hz / rate)) {}
    double Sin() const { return sin_; }
    double Cos() const { return cos_; }
    void Next() {
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
        if (++count_ % 4096 == 0) {  // rounding would slowly change its length
            const double length = std::sqrt(cos_ * cos_ + sin_ * sin_);
            cos_ /= length;
            sin_ /= length;
        }
    }

private:
    double stepCos_, stepSin_;
    double cos_ = 1.0, sin_ = 0.0;
    uint32_t count_ = 0;
};

// An exponential glide from `from` to `to` as u runs 0..1.
double Glide(double from, double to, double u) {
    return from * std::pow(to / from, u);
}

void RenderLayer(const SoundLayer& layer, int rate, uint32_t seed, std::vector<float>& mix) {
    const size_t total = mix.size();
    const auto begin = static_cast<size_t>(std::lround(static_cast<double>(layer.start) * rate));
    if (begin >= total) return;
    size_t length = total - begin;
    if (layer.duration) length = std::min(length, std::max<size_t>(1, std::lround(*layer.duration * rate)));
    const double seconds = static_cast<double>(length) / rate;
    const double last = length > 1 ? static_cast<double>(length - 1) : 1.0;

    const Wave wave = WaveOf(layer.wave);
    const NoiseColor color = NoiseOf(layer.noise);
    const FilterType filterType = FilterOf(layer.filter.type);
    Noise noise(seed);
    Biquad filter;
    const double f0 = layer.frequency, f1 = layer.frequencyEnd.value_or(layer.frequency);
    const double c0 = layer.filter.cutoff, c1 = layer.filter.cutoffEnd.value_or(layer.filter.cutoff);
    const float drive = 1.0f + layer.drive;
    const float driveNorm = SoftClip(drive);
    Envelope envelope(layer.envelope, seconds, rate);
    Wobble vibrato(layer.vibratoRate, rate), tremolo(layer.tremoloRate, rate);
    // The glide as a constant factor per sample.
    const double glide = std::pow(f1 / f0, 1.0 / last);
    // A layer that decays to silence is silent (below 1e-8) after four decay times: stop there.
    const SoundEnvelope& e = layer.envelope;
    const double audibleUntil =
        e.sustain == 0.0f && e.decay > 0.0f ? e.attack + e.hold + 4.0 * e.decay : seconds;
    double hz = f0;
    double phase = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (t > audibleUntil) break;
        double x;
        if (wave == Wave::Noise) {
            x = color == NoiseColor::Pink    ? noise.Pink()
                : color == NoiseColor::Brown ? noise.Brown()
                                             : noise.White();
        } else {
            double now = hz;
            if (layer.vibratoDepth > 0.0f) {
                now *= std::exp2(layer.vibratoDepth / 12.0 * vibrato.Sin());
                vibrato.Next();
            }
            const double dt = std::min(now / rate, 0.5);
            x = Oscillator(wave, phase, dt, layer.pulseWidth);
            phase += dt;
            phase -= std::floor(phase);
            hz *= glide;
        }
        if (filterType != FilterType::None) {
            // The glide moves slowly next to the sample rate: new coefficients every 16 samples suffice.
            if (i % 16 == 0)
                filter.Set(filterType, Glide(c0, c1, static_cast<double>(i) / last), layer.filter.q, rate);
            x = filter.Process(x);
        }
        if (layer.drive > 0.0f) x = SoftClip(static_cast<float>(x) * drive) / driveNorm;
        double level = envelope.At(t) * layer.gain;
        if (layer.tremoloDepth > 0.0f) {
            level *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * tremolo.Cos());
            tremolo.Next();
        }
        mix[begin + i] += static_cast<float>(x * level);
    }
}

}  // namespace

uint32_t SoundSynth::SeedFor(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, uint32_t seed) {
    const int rate = recipe.sampleRate;
    const size_t total = std::max<size_t>(1, std::lround(static_cast<double>(recipe.duration) * rate));
    std::vector<float> mix(total, 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        RenderLayer(recipe.layers[i], rate, seed + static_cast<uint32_t>(i) * 0x9E3779B9u, mix);
    for (float& s : mix) s *= recipe.gain;

    const auto crossfade = static_cast<size_t>(std::lround(static_cast<double>(recipe.loopCrossfade) * rate));
    if (crossfade > 0 && crossfade * 2 < total) {
        // The tail fades into the head, equal power: the last sample of the clip runs on into its first.
        const size_t kept = total - crossfade;
        for (size_t i = 0; i < crossfade; ++i) {
            const double w = static_cast<double>(i) / static_cast<double>(crossfade) * std::numbers::pi / 2.0;
            mix[i] = static_cast<float>(mix[i] * std::sin(w) + mix[kept + i] * std::cos(w));
        }
        mix.resize(kept);
    } else {
        const size_t fade = std::min(total, static_cast<size_t>(rate / 500));
        for (size_t i = 0; i < fade; ++i)
            mix[total - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }

    if (recipe.normalize > 0.0f) {
        float peak = 0.0f;
        for (float s : mix) peak = std::max(peak, std::abs(s));
        if (peak > 1e-9f)
            for (float& s : mix) s *= recipe.normalize / peak;
    }
    return mix;
}

}  // namespace engine
