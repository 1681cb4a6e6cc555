#pragma once
// A set of clips played with a random volume and pitch: a footstep, a hurt scream, an impact. Each play
// picks one clip by an ItemSelection method and scales its volume by a random factor in m_VolumeRange,
// m_VolumeMultiplier and the caller's volume. A plain record, embedded in the settings of many components;
// copying it copies the clips and the memory of the clip played last.
//
//   m_HurtAudio.Play(ItemSelection::Method::RandomExcludeLast, entity->AudioSource(), 1.0f);
//   m_ImpactAudio.PlayAtPosition(ItemSelection::Method::Random, hit.point, 0.8f);
//
// Without clips (or without an audio source for Play) nothing plays.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/core/ItemSelection.h"
#include "framework/core/ReorderableLists.h"

namespace Vardex {

struct SoundPlayer {
    AudioClipList m_Clips;
    // A random factor in this range scales every play (editor range 0 to 1).
    engine::Vector2 m_VolumeRange{0.5f, 0.75f};
    // Play sets the source's pitch to a random value in this range (editor range 0.5 to 1.5).
    engine::Vector2 m_PitchRange{0.9f, 1.1f};
    float m_VolumeMultiplier = 1.0f;
    // Index of the clip played last (run time).
    int m_LastClipPlayed = -1;

    // Once on the source, over what it already plays.
    void Play(ItemSelection::Method selectionMethod, engine::AudioSource* audioSource, float volume = 1.0f);
    void Play(engine::AudioSource* audioSource, float volume = 1.0f) {
        Play(ItemSelection::Method::RandomExcludeLast, audioSource, volume);
    }
    // Once at a world position, through a temporary source; the pitch is left alone.
    void PlayAtPosition(ItemSelection::Method selectionMethod, const engine::Vector3& position,
                        float volume = 1.0f);
    // Once as a 2D sound through the scene's AudioUtils.
    void Play2D(ItemSelection::Method selectionMethod, float volume = 1.0f);

    // A random value in m_VolumeRange times m_VolumeMultiplier.
    float GetVolume() const;
    int ClipCount() const noexcept { return m_Clips.Count(); }
    SoundPlayer Clone() const { return *this; }

private:
    // Picks the next clip (fixing a stale m_LastClipPlayed first); null without clips.
    const engine::AudioClipPtr* NextClip(ItemSelection::Method selectionMethod);
};

}  // namespace Vardex
