/*
 * Turns WAV data into float clips and clips back into 16-bit WAV data. LoadWav and FromWavBytes
 * each open an SDL stream and hand it to Decode, which converts the samples and ends in Create,
 * where the limits are checked and the clip is filled. A failure on the way is logged and comes
 * back as null. EncodeWav builds the whole file in memory, and SaveWav writes that out.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// Frees what the SDL loader allocated, however the load ends.
struct SdlBuffer {
    Uint8* data = nullptr;
    ~SdlBuffer() { SDL_free(data); }
};

// WAV numbers are stored low byte first; shifting gives that order whatever the machine's own is.
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Decodes whatever SDL read into floats, keeping mono as mono and mixing anything wider down to stereo.
AudioClipPtr Decode(std::string name, SDL_RWops* stream, const std::string& where) {
    if (!stream) {
        Debug::LogError("Can't load the sound " + where + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    SdlBuffer raw;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure too, so it must not be closed again here.
    if (!SDL_LoadWAV_RW(stream, 1, &wavFormat, &raw.data, &length)) {
        Debug::LogError("Can't load the sound " + where + ": " + SDL_GetError());
        return nullptr;
    }
    if (wavFormat.channels == 0 || wavFormat.freq <= 0 || wavFormat.freq > AudioClip::kMaxFrequency) {
        Debug::LogError("Can't load the sound " + where + ": unsupported channel count or sample rate");
        return nullptr;
    }
    const Uint8 channels = wavFormat.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    // The rate is the same on both sides, so only the sample format and the channel count can
    // change.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, channels,
                          wavFormat.freq) < 0) {
        Debug::LogError("Can't load the sound " + where + ": " + SDL_GetError());
        return nullptr;
    }
    const size_t inFrameBytes =
        static_cast<size_t>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    // Drops a cut-off last frame. With 16-bit stereo a frame has 4 bytes, so 4098 bytes become
    // 4096.
    const size_t usable = inFrameBytes ? length - length % inFrameBytes : 0;
    // SDL counts bytes in an int, and the work buffer is len_mult times the input, so the product
    // has to fit as well.
    if (usable > static_cast<size_t>(INT_MAX / std::max(cvt.len_mult, 1))) {
        Debug::LogError("Can't load the sound " + where + ": the file is too large");
        return nullptr;
    }
    // SDL converts in place and may need up to len_mult times the input along the way.
    std::vector<Uint8> work(usable * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    if (usable) std::memcpy(work.data(), raw.data, usable);
    size_t outBytes = usable;
    if (cvt.needed) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(usable);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Debug::LogError("Can't load the sound " + where + ": " + SDL_GetError());
            return nullptr;
        }
        // The result can be shorter than the work buffer; what lies beyond len_cvt is not sound.
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    std::vector<float> samples(outBytes / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    // Create refuses samples that do not form whole frames.
    samples.resize(samples.size() - samples.size() % channels);
    return AudioClip::Create(std::move(name), channels, wavFormat.freq, std::move(samples));
}

}  // namespace

AudioClipPtr AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        Debug::LogError("Can't make the clip " + name + ": it needs 1 or 2 channels");
        return nullptr;
    }
    if (frequency <= 0 || frequency > kMaxFrequency) {
        Debug::LogError("Can't make the clip " + name + ": the sample rate must be 1 to 384000 Hz");
        return nullptr;
    }
    // The frame count is kept in an int, hence the upper limit. An empty vector passes and makes a
    // clip of 0 frames.
    if (samples.size() % static_cast<size_t>(channels) != 0 ||
        samples.size() / static_cast<size_t>(channels) > static_cast<size_t>(INT_MAX)) {
        Debug::LogError("Can't make the clip " + name + ": the samples do not form whole frames");
        return nullptr;
    }
    // Samples that are not finite become silence. EncodeWav relies on the range of -1 to 1 to stay
    // within 16 bits.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->data_ = std::move(samples);
    return clip;
}

AudioClipPtr AudioClip::LoadWav(const std::filesystem::path& path) {
    return Decode(path.stem().string(), SDL_RWFromFile(path.c_str(), "rb"), path.string());
}

AudioClipPtr AudioClip::FromWavBytes(std::string name, std::span<const uint8_t> bytes) {
    // SDL takes the size as an int. The bytes need to last only for this call, because Decode
    // copies the samples out.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        Debug::LogError("Can't load the sound " + name + ": no WAV data");
        return nullptr;
    }
    // Copied first, because the name is moved away in the same call that passes this text for
    // error messages.
    std::string where = name;
    return Decode(std::move(name), SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), where);
}

std::string AudioClip::EncodeWav() const {
    const uint32_t dataBytes = static_cast<uint32_t>(data_.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes, so 36 of the 44 header bytes count. 1000 stereo
    // frames give 4000 data bytes, a size of 4036 here and a file of 4044 bytes.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, static_cast<uint16_t>(channels_));
    PutU32(out, static_cast<uint32_t>(frequency_));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, static_cast<uint32_t>(frequency_ * channels_ * 2));
    PutU16(out, static_cast<uint16_t>(channels_ * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : data_) {
        // Scaling by 32767 maps 1 to 32767 and -1 to -32767, so neither end overflows. The
        // unsigned cast below keeps the bit pattern of negative values.
        const auto v = static_cast<int16_t>(std::lrint(s * 32767.0f));
        PutU16(out, static_cast<uint16_t>(v));
    }
    return out;
}

WriteResult AudioClip::SaveWav(const std::filesystem::path& path) const {
    return SafeFile::WriteText(path, EncodeWav());
}

}  // namespace engine
