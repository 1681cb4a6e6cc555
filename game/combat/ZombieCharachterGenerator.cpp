/*
 * Switches on one randomly chosen part from each of three lists and varies the voice. Awake looks
 * up the ZombieNPC that Start then hands the chosen head to, so both must be on the same object.
 */
#include "game/combat/ZombieCharachterGenerator.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "game/combat/ZombieNPC.h"

namespace {
// Activates one part, chosen uniformly; null when there is none.
engine::GameObject* ShowOne(const std::vector<engine::Ref<engine::GameObject>>& parts) {
    if (parts.empty()) return nullptr;
    engine::GameObject* part = parts[engine::Random::Range(0, static_cast<int>(parts.size()))].Get();
    if (part) part->SetActive(true);
    return part;
}
}  // namespace

void ZombieCharachterGenerator::Awake() {
    ZombieNPC = GetComponent<::ZombieNPC>();
}

void ZombieCharachterGenerator::Start() {
    GenerateRandomZombie();
}

void ZombieCharachterGenerator::GenerateRandomZombie() {
    ShowOne(bodies);
    engine::GameObject* head = ShowOne(heads);
    // The zombie hides this part on the killing hit, so it must be the head on show.
    if (::ZombieNPC* zombie = ZombieNPC.Get(); zombie && head) zombie->SetZombieHead(head);
    ShowOne(legs);
    if (engine::AudioSource* voice = ZombieAudioSource.Get()) {
        voice->SetPitch(engine::Random::Range(0.85f, 1.4f));
        voice->SetVolume(engine::Random::Range(0.85f, 1.0f));
    }
}
