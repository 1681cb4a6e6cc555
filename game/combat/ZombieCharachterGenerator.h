#pragma once
// Assembles a zombie's look before its first frame: one body, one head and one leg set out of the
// interchangeable (inactive) parts, and a voice of its own (pitch 0.85 to 1.4, volume 0.85 to 1).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

class ZombieNPC;

class ZombieCharachterGenerator : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> bodies;
    std::vector<engine::Ref<engine::GameObject>> heads;
    std::vector<engine::Ref<engine::GameObject>> legs;
    engine::Ref<engine::AudioSource> ZombieAudioSource;
    engine::Ref<::ZombieNPC> ZombieNPC;

    void Awake() override;
    void Start() override;

    void GenerateRandomZombie();
};
