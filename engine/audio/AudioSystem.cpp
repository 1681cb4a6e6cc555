/*
 * Runs the game thread's half of the sound: it gives voice slots to sources, and once per frame
 * turns them into a snapshot for the mixer and applies the status that comes back. A source's
 * voices form a linked list through voices_ from its firstVoice_, and unused slots wait in
 * freeSlots_. Outside a Reset, a voice ends through FinishVoice, whether stopped, orphaned or run
 * out. Its clip then stays in retired_ until the mixer has reached a snapshot without it, because
 * snapshots hold plain pointers.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SpatialGains.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

void AudioSystem::Register() {
    Engine::AddSystem(&Get());
}

AudioSystem::AudioSystem() {
    // Reserved up front so that voices can usually start and stop without allocating; freeSlots_
    // needs no more than one entry per voice.
    freeSlots_.reserve(kMaxAudioVoices);
    retired_.reserve(2 * kMaxAudioVoices);
    listeners_.reserve(4);
    Reset();
}

// The device goes first: an SDL callback must not outlive the mixer it feeds.
AudioSystem::~AudioSystem() {
    device_.reset();
}

void AudioSystem::Reset() {
    // The device goes before the mixer it pulls from, and both go before the voices and retired_
    // let go of clips the old snapshots point to.
    device_.reset();
    mixer_ = std::make_unique<AudioMixer>();
    device_ = std::make_unique<NullAudioDevice>(*mixer_);
    // Generations may start over here because the new mixer's slot states are fresh too.
    for (Voice& v : voices_) v = Voice{};
    freeSlots_.clear();
    // Pushed from the highest down, so that slot 0 is handed out first.
    for (int slot = kMaxAudioVoices - 1; slot >= 0; --slot) freeSlots_.push_back(slot);
    retired_.clear();
    listeners_.clear();
    history_.fill(AudioPlayRecord{});
    historyNext_ = historyCount_ = 0;
    // The new mixer counts its snapshots from 1 again. A number left from the old one would let
    // retired clips go too early.
    consumedSequence_ = 0;
    activeVoices_ = 0;
    listenerVolume_ = 1.0f;
    listenerPaused_ = false;
    warnedFull_ = false;
}

void AudioSystem::Shutdown() {
    // Objects are gone by now; a source kept elsewhere (never the case in a scene) forgets its voices.
    for (Voice& v : voices_)
        if (AudioSource* source = v.used ? v.source.Get() : nullptr)
            source->firstVoice_ = source->mainVoice_ = -1;
    Reset();  // it stays registered: the next engine gets a fresh mixer
}

bool AudioSystem::OpenSdlDevice() {
    // The null device mixes only inside Render on this thread, so it cannot race the new callback.
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(*mixer_);
    // On failure the current device stays, so device_ is not left null.
    if (!device) return false;
    device_ = std::move(device);
    Debug::Log("Sound output: " + device_->Name());
    return true;
}

void AudioSystem::UseNullDevice() {
    // The old device is gone before the new one exists, so two devices do not pull from the same
    // mixer.
    device_.reset();
    device_ = std::make_unique<NullAudioDevice>(*mixer_);
}

std::string AudioSystem::DeviceName() const {
    return device_->Name();
}

NullAudioDevice* AudioSystem::NullDevice() const {
    return dynamic_cast<NullAudioDevice*>(device_.get());
}

int AudioSystem::SampleRate() const {
    return mixer_->SampleRate();
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

AudioListener* AudioSystem::ActiveListener() const {
    for (const Ref<AudioListener>& ref : listeners_)
        if (AudioListener* listener = ref.Get()) return listener;
    return nullptr;
}

std::vector<AudioPlayRecord> AudioSystem::PlayHistory() const {
    std::vector<AudioPlayRecord> out;
    out.reserve(historyCount_);
    // The oldest record. The size is added first so that the subtraction cannot go below zero:
    // with size 8, next 2 and count 5 it is 5, and the records are read from 5, 6, 7, 0 and 1.
    const size_t first = (historyNext_ + kPlayHistorySize - historyCount_) % kPlayHistorySize;
    for (size_t i = 0; i < historyCount_; ++i) out.push_back(history_[(first + i) % kPlayHistorySize]);
    return out;
}

void AudioSystem::ClearPlayHistory() {
    history_.fill(AudioPlayRecord{});
    historyNext_ = historyCount_ = 0;
}

// ---- voices, for AudioSource ------------------------------------------------------------------------

int AudioSystem::StartVoice(AudioSource& source, AudioClipPtr clip, bool oneShot, float volumeScale) {
    if (freeSlots_.empty()) {
        // Warns once per crowded spell, not for each sound refused; FinishVoice re-arms the
        // warning.
        if (!warnedFull_)
            Debug::LogWarning("Too many sounds at once (" + std::to_string(kMaxAudioVoices) + " voices): \"" +
                              clip->Name() + "\" was not played");
        warnedFull_ = true;
        return -1;
    }
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    Voice& v = voices_[static_cast<size_t>(slot)];
    // Skips 0 when the counter wraps, because 0 marks a mixer slot that was never started and a
    // voice carrying it would not be set up as new.
    const uint32_t generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    v = Voice{};
    v.generation = generation;
    v.clip = std::move(clip);
    v.source = &source;
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.used = true;
    v.next = source.firstVoice_;
    source.firstVoice_ = slot;
    ++activeVoices_;

    // Volume and pitch as they are at the start; mute and the listener's volume are left out. The
    // clip is taken from the voice because the parameter has been moved from.
    AudioPlayRecord& record = history_[historyNext_];
    record.clip = v.clip;
    record.source = &source;
    record.volume = source.Volume() * volumeScale;
    record.pitch = source.Pitch();
    record.position = source.GetTransform().Position();
    record.gameTime = Time::GameTime();
    record.oneShot = oneShot;
    historyNext_ = (historyNext_ + 1) % kPlayHistorySize;
    historyCount_ = std::min<size_t>(historyCount_ + 1, kPlayHistorySize);
    return slot;
}

// FinishVoice unlinks the head, so firstVoice_ moves along until the list is empty. Passing false
// leaves a temporary object's removal to AudioSource::Stop.
void AudioSystem::StopVoices(AudioSource& source) {
    while (source.firstVoice_ >= 0) FinishVoice(source.firstVoice_, false);
}

void AudioSystem::StopVoice(AudioSource& source, int slot) {
    if (slot < 0 || slot >= kMaxAudioVoices) return;
    const Voice& v = voices_[static_cast<size_t>(slot)];
    // The owner is checked so that a slot now used by another source is left alone.
    if (v.used && v.source.Get() == &source) FinishVoice(slot, false);
}

void AudioSystem::PauseVoices(AudioSource& source, bool paused) {
    for (int32_t slot = source.firstVoice_; slot >= 0; slot = voices_[static_cast<size_t>(slot)].next)
        voices_[static_cast<size_t>(slot)].paused = paused;
}

// Looks only at the pause set per voice: while the listener is paused, a source still counts as
// playing.
bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (int32_t slot = source.firstVoice_; slot >= 0; slot = voices_[static_cast<size_t>(slot)].next)
        if (!voices_[static_cast<size_t>(slot)].paused) return true;
    return false;
}

float AudioSystem::VoiceTime(int slot) const {
    if (slot < 0 || slot >= kMaxAudioVoices) return 0.0f;
    const Voice& v = voices_[static_cast<size_t>(slot)];
    if (!v.used || !v.clip) return 0.0f;
    // Divided as doubles to keep precision deep into a long clip. A position of 22050 frames in a
    // 44100 Hz clip gives 0.5 seconds.
    const double frames = static_cast<double>(v.position) / static_cast<double>(kAudioFrameOne);
    return static_cast<float>(frames / v.clip->Frequency());
}

void AudioSystem::Unlink(AudioSource& source, int slot) {
    // Points at the number to rewrite, be it the source's head or a voice's next, so the first
    // voice needs no special case. Taking 3 out of 5, 3, 1 makes 5 point to 1.
    int32_t* link = &source.firstVoice_;
    while (*link >= 0 && *link != slot) link = &voices_[static_cast<size_t>(*link)].next;
    if (*link == slot) *link = voices_[static_cast<size_t>(slot)].next;
    if (source.mainVoice_ == slot) source.mainVoice_ = -1;
}

void AudioSystem::FinishVoice(int slot, bool ended) {
    Voice& v = voices_[static_cast<size_t>(slot)];
    if (!v.used) return;
    AudioSource* source = v.source.Get();
    // Must come before the voice is cleared, since Unlink reads its next slot.
    if (source) Unlink(*source, slot);
    // The audio thread may still be reading the clip from the snapshot it holds.
    retired_.push_back(Retired{std::move(v.clip), mixer_->NextSequence()});
    // The generation outlives the voice: StartVoice counts on from it, so the mixer sees the
    // slot's next sound as new and ApplyStatus can drop statuses of the old one.
    const uint32_t generation = v.generation;
    v = Voice{};
    v.generation = generation;
    freeSlots_.push_back(slot);
    --activeVoices_;
    // Waits until under three quarters of the voices are in use, so a count hovering at the limit
    // does not repeat the warning.
    if (activeVoices_ < kMaxAudioVoices * 3 / 4) warnedFull_ = false;
    // A temporary object goes once its last voice has run out. This comes last, when the slot is
    // free and the list is whole, in case Destroy leads back to the source's Stop.
    if (ended && source && source->destroyWhenDone_ && source->firstVoice_ < 0) {
        source->destroyWhenDone_ = false;
        if (!source->GetGameObject().IsDestroyed()) Destroy(&source->GetGameObject());
    }
}

// ---- listeners -----------------------------------------------------------------------------------------

void AudioSystem::AddListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), Ref<AudioListener>(&listener)) == listeners_.end())
        listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    // Also sweeps out references whose listener no longer exists.
    std::erase_if(listeners_, [&](const Ref<AudioListener>& ref) {
        return ref.Get() == nullptr || ref.Get() == &listener;
    });
}

// ---- the frame -----------------------------------------------------------------------------------------

void AudioSystem::Render() {
    // The order matters: a device that mixes inside Advance needs this frame's snapshot published
    // first, and its status can then be applied in the same frame. Unscaled time keeps the time
    // scale from slowing sounds.
    BuildSnapshot();
    mixer_->PublishSnapshot();
    device_->Advance(Time::UnscaledDeltaTime());
    ApplyStatus();
    ReleaseRetired();
}

void AudioSystem::BuildSnapshot() {
    Vector3 listenerPosition = Vector3::zero;
    Vector3 listenerRight = Vector3::right;
    if (const AudioListener* listener = ActiveListener()) {
        listenerPosition = listener->GetTransform().Position();
        listenerRight = listener->GetTransform().Right();
    }
    const int rate = mixer_->SampleRate();
    MixSnapshot& snapshot = mixer_->EditSnapshot();
    snapshot.count = 0;
    for (int slot = 0; slot < kMaxAudioVoices; ++slot) {
        Voice& v = voices_[static_cast<size_t>(slot)];
        if (!v.used) continue;
        const AudioSource* source = v.source.Get();
        if (!source) {
            // Freeing a slot here does not disturb the loop, which walks slot numbers, not a list.
            // The snapshot being built leaves the voice out.
            FinishVoice(slot, false);
            continue;
        }
        StereoGains gains;
        if (source->spatialBlend_ > 0.0f)
            gains = SpatialGains(listenerPosition, listenerRight, source->GetTransform().Position(),
                                 source->spatialBlend_, source->minDistance_, source->maxDistance_);
        // Read afresh each frame, so changes reach sounds already playing: volume 0.5, scale 0.8
        // and listener volume 0.5 give 0.2. Mute zeroes only the level; the step stays, and
        // playback goes on.
        const float level = source->mute ? 0.0f : source->volume_ * v.volumeScale * listenerVolume_;
        VoiceParams& p = snapshot.voices[static_cast<size_t>(snapshot.count++)];
        // A plain pointer, kept valid by the voice's own reference and, after it finishes, by
        // retired_.
        p.clip = v.clip.get();
        p.slot = static_cast<uint32_t>(slot);
        p.generation = v.generation;
        p.step = AudioMixer::StepFor(source->pitch_, v.clip->Frequency(), rate);
        p.gainLeft = gains.left * level;
        p.gainRight = gains.right * level;
        // A one-shot ignores the source's loop switch, otherwise it would not end by itself.
        p.loop = !v.oneShot && source->loop;
        p.paused = v.paused || listenerPaused_;
    }
}

void AudioSystem::ApplyStatus() {
    // No block was finished since the last frame, so positions and the consumed sequence stay as
    // they are.
    if (!mixer_->FetchStatus()) return;
    const MixStatus& status = mixer_->Status();
    consumedSequence_ = status.sequence;
    for (int i = 0; i < status.count; ++i) {
        const VoiceStatus& s = status.voices[static_cast<size_t>(i)];
        if (s.slot >= static_cast<uint32_t>(kMaxAudioVoices)) continue;
        Voice& v = voices_[s.slot];
        if (!v.used || v.generation != s.generation) continue;  // stopped or restarted since
        v.position = s.position;
        if (s.ended) FinishVoice(static_cast<int>(s.slot), true);
    }
}

void AudioSystem::ReleaseRetired() {
    // A clip stopped after snapshot 7 was published is marked 8. Once a status carries 8 or more,
    // the mixer has moved on to a snapshot without that voice, and the reference can go.
    std::erase_if(retired_, [this](const Retired& r) { return r.freeAfter <= consumedSequence_; });
}

}  // namespace engine
