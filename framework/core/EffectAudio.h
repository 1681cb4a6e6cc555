#pragma once
// A named sound that designers wire to scene events (a door's creak, a pickup's chime): every EffectAudio
// registers its SoundPlayer under m_EffectName when it is created, and the first registration of a name
// wins for the whole program, so all components of that name play the same sound.

#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

class EffectAudio : public engine::Behaviour {
public:
    std::string m_EffectName;
    SoundPlayer m_SoundPlayer;

    // Effect name to the sound registered first under it (a copy, so it outlives its component).
    static std::unordered_map<std::string, SoundPlayer>& SOUND_PLAYERS();

    // The registered sound at this object's position.
    void PlayAudio3D(float volume);
    void PlayAudio2D(float volume);

    void Awake() override;

private:
    static SoundPlayer* Registered(const std::string& name);
};

}  // namespace Vardex
