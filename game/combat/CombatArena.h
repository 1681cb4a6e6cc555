#pragma once
// A yard to fight in, built in code: ground and walls with a baked navigation surface, the player (health,
// the view with its camera, shot ray, shake and grenade thrower, one pistol with recoil, flash and hit
// marker), the in-game and death panels, slow motion with the sound list, the reward label, explosive
// barrels and test zombies. The combat test page, the scripted-scene tests and the benchmark use it; the
// levels themselves are content.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine

class AudioSettings;
class CameraShake;
class ExplosiveBarrel;
class GunController;
class GunRayCast;
class PlayerCurrancy;
class PlayerHealth;
class SlowMotionManager;
class ThrowableController;
class ZombieNPC;

struct CombatArenaSettings {
    // Zombies stand in rows in front of the player (who looks along +z from the origin).
    int zombies = 3;
    float zombieDistance = 9.0f;
    int zombieHealth = 100;
    int zombieBounty = 10;
    // Barrels (centre of the base) to the left front; two within each other's range chain.
    std::vector<engine::Vector3> barrels{{-3.0f, 0.0f, 6.0f}, {-3.9f, 0.0f, 6.8f}};
    int grenades = 3;
    float playerHealth = 100.0f;
};

// The arena's templates (grenade and effects) live as long as the arena's scene.
class CombatArena : public engine::Behaviour {
public:
    std::unique_ptr<engine::Prefab> grenadeTemplate;
    std::unique_ptr<engine::Prefab> bulletFlareTemplate;
    std::unique_ptr<engine::Prefab> muzzleFlashTemplate;
    std::unique_ptr<engine::Prefab> bloodSprayTemplate;
    std::unique_ptr<engine::Prefab> explosionTemplate;

    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> view;    // sinks and tilts on death
    engine::Ref<engine::Transform> camera;  // the shot ray and the thrower sit here
    engine::Ref<PlayerHealth> health;
    engine::Ref<GunController> gun;
    engine::Ref<GunRayCast> shotRay;
    engine::Ref<ThrowableController> thrower;
    engine::Ref<CameraShake> shake;
    engine::Ref<SlowMotionManager> slowMotion;
    engine::Ref<AudioSettings> audioSettings;
    engine::Ref<PlayerCurrancy> wallet;
    engine::Ref<engine::Text> rewardLabel;
    engine::Ref<engine::Text> ammoLabel;
    engine::Ref<engine::GameObject> whiteScreen;
    engine::Ref<engine::GameObject> hitMarker;
    engine::Ref<engine::CanvasGroup> gameplayPanel;
    engine::Ref<engine::CanvasGroup> deathPanel;
    std::vector<engine::Ref<ZombieNPC>> zombies;
    std::vector<engine::Ref<ExplosiveBarrel>> barrels;

    // Builds the whole arena in the active scene (or the scene being built).
    static CombatArena* Build(const CombatArenaSettings& settings = {});
    // Adds one more zombie, standing at position and facing the player.
    ZombieNPC* AddZombie(const engine::Vector3& position, int health, int bounty);
    ExplosiveBarrel* AddBarrel(const engine::Vector3& base);
    // Turns the view to look at a world point (the player's body turns with the yaw).
    void LookAt(const engine::Vector3& point);
};
