/*
 * Plays one randomly varied clip per call. The three play methods share one path: NextClip settles
 * the clip and the remembered index, GetVolume draws a fresh volume, and the caller's volume
 * scales it. Only Play also draws a pitch.
 */
#include "framework/core/SoundPlayer.h"

#include "engine/math/Random.h"
#include "framework/core/AudioUtils.h"

namespace Vardex {

namespace {
float RandomIn(const engine::Vector2& range) {
    return engine::Random::Range(range.x, range.y);
}
}  // namespace

const engine::AudioClipPtr* SoundPlayer::NextClip(ItemSelection::Method selectionMethod) {
    const int count = m_Clips.Count();
    if (count == 0) return nullptr;
    // Brings the index into range before Select gets it: with 3 clips, the initial -1 or a stale 4
    // becomes 2.
    if (m_LastClipPlayed < 0 || m_LastClipPlayed >= count) m_LastClipPlayed = count - 1;
    return ItemSelection::Select(m_Clips, m_LastClipPlayed, selectionMethod);
}

void SoundPlayer::Play(ItemSelection::Method selectionMethod, engine::AudioSource* audioSource,
                       float volume) {
    // Checked before NextClip, so a call without a source leaves m_LastClipPlayed as it was.
    if (!audioSource) return;
    const engine::AudioClipPtr* clip = NextClip(selectionMethod);
    if (!clip) return;
    audioSource->SetPitch(RandomIn(m_PitchRange));
    audioSource->PlayOneShot(*clip, GetVolume() * volume);
}

void SoundPlayer::PlayAtPosition(ItemSelection::Method selectionMethod, const engine::Vector3& position,
                                 float volume) {
    const engine::AudioClipPtr* clip = NextClip(selectionMethod);
    if (!clip) return;
    engine::AudioSource::PlayClipAtPoint(*clip, position, GetVolume() * volume);
}

void SoundPlayer::Play2D(ItemSelection::Method selectionMethod, float volume) {
    const engine::AudioClipPtr* clip = NextClip(selectionMethod);
    if (!clip) return;
    AudioUtils::Play2DIfPresent(*clip, GetVolume() * volume);
}

float SoundPlayer::GetVolume() const {
    return RandomIn(m_VolumeRange) * m_VolumeMultiplier;
}

}  // namespace Vardex
