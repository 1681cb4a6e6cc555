/*
 * Keeps one sound per effect name in a program-wide map and plays by looking the name up, so a
 * component's own m_SoundPlayer is heard only if it registered first.
 */
#include "framework/core/EffectAudio.h"

#include "engine/core/Transform.h"

namespace Vardex {

std::unordered_map<std::string, SoundPlayer>& EffectAudio::SOUND_PLAYERS() {
    static std::unordered_map<std::string, SoundPlayer> players;
    return players;
}

SoundPlayer* EffectAudio::Registered(const std::string& name) {
    auto& players = SOUND_PLAYERS();
    auto it = players.find(name);
    return it == players.end() ? nullptr : &it->second;
}

void EffectAudio::Awake() {
    // try_emplace leaves an existing entry untouched, so a later component with the same name
    // changes nothing.
    SOUND_PLAYERS().try_emplace(m_EffectName, m_SoundPlayer);
}

void EffectAudio::PlayAudio3D(float volume) {
    if (SoundPlayer* player = Registered(m_EffectName))
        player->PlayAtPosition(ItemSelection::Method::RandomExcludeLast, GetTransform().Position(), volume);
}

void EffectAudio::PlayAudio2D(float volume) {
    if (SoundPlayer* player = Registered(m_EffectName))
        player->Play2D(ItemSelection::Method::RandomExcludeLast, volume);
}

}  // namespace Vardex
