#pragma once
// What the player fights with, fitted onto a player that a scene has already built (a body, a view, a
// camera under a shaking rig, an interface panel): the player's health with its hurt, heal and death
// looks, the eight guns of the gun catalog (the chosen one in hand, the others hidden, each with its
// model, animator, sound and recoil), the shot ray, the grenade thrower, slow motion with the list of
// sounds it pitches, the wallet's reward label, the effect templates (bullet flare, muzzle flash, blood
// spray, explosion) and the hit marker. Zombies and explosive barrels join the fight through AddZombie and
// AddBarrel. The combat test arena and the game's levels both build on it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"
#include "game/combat/ZombieRig.h"

namespace engine {
class CanvasGroup;
class GameObject;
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
class UINavigationManager;
class ZombieNPC;

// The player's objects the kit fits onto.
struct CombatRig {
    engine::GameObject* player = nullptr;  // takes the health and the body the blasts hit
    engine::Transform* view = nullptr;     // sinks and tilts on death
    engine::Transform* shake = nullptr;    // shaken by explosions; the camera sits under it
    engine::GameObject* camera = nullptr;  // the shot ray, the thrower and the guns sit here
    engine::Transform* hud = nullptr;      // in-game interface elements go here
    engine::Transform* canvas = nullptr;   // the death panel goes here
    engine::CanvasGroup* gameplayPanel = nullptr;
    UINavigationManager* panels = nullptr;
};

struct CombatKitSettings {
    float playerHealth = 100.0f;
    int grenades = 3;
    int gun = 0;  // index in the gun catalog of the gun in hand
};

class CombatKit : public engine::Behaviour {
public:
    std::unique_ptr<engine::Prefab> grenadeTemplate;
    std::unique_ptr<engine::Prefab> bulletFlareTemplate;
    std::unique_ptr<engine::Prefab> muzzleFlashTemplate;
    std::unique_ptr<engine::Prefab> bloodSprayTemplate;
    std::unique_ptr<engine::Prefab> explosionTemplate;

    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> view;
    engine::Ref<engine::Transform> camera;
    engine::Ref<PlayerHealth> health;
    engine::Ref<GunController> gun;  // the gun in hand
    std::vector<engine::Ref<GunController>> guns;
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

    // Fits everything onto the rig; the kit's own object holds the templates.
    void Equip(const CombatRig& rig, const CombatKitSettings& settings);

    // A zombie of the fight: built into `root` (or a new object) with the settings, chasing this player.
    ZombieNPC* AddZombie(const std::string& name, ZombieRigSettings settings,
                         engine::GameObject* root = nullptr);
    // Lets a zombie built elsewhere (ZombieRig) chase and hurt this player and pay into this wallet.
    void Enlist(ZombieNPC* zombie);
    ExplosiveBarrel* AddBarrel(const engine::Vector3& base, float health = 15.0f);
};
