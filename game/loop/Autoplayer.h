#pragma once
// The built-in player of `deadstop --autoplay`. It plays through the same input path as a person: every
// frame it looks at what is on the screen and pushes touches into engine/input, which the interface and
// the touch look then read as they read a finger. It taps the start button, drags on the touch field to
// bring the crosshair onto the nearest living zombie (at a finger's speed, with the stray and reaction
// time of its skill), taps the grenade button when zombies bunch, restarts from the death panel, doubles
// the level reward when the service settings watch advertisements, claims it, buys the upgrades the
// wallet covers in the gun store, goes on to the next level and quits from the closing scene.
//
// It knows no level: it finds buttons by the call their click makes (StartGame, LoadNextLevel, ...) or
// by the component that owns them (the upgrade panel), and the touch field, the look, the zombies, the
// health and the grenade thrower by their components. Its own random generator (seeded from --seed)
// never touches the game's, so a recording of its input replays the same run without it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/SystemOrder.h"
#include "engine/math/Rng.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/loop/AutoplaySkill.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class ExplosiveBarrel;
class FixedTouchField;
class GunRayCast;
class GunLevelUIManager;
class PlayerCurrancy;
class PlayerHealth;
class PlayerLookScript;
class PlayerWaypointsManager;
class ThrowableController;
class ZombieNPC;

class Autoplayer final : public engine::EngineSystem {
public:
    // After the frame's game code and destroys: it reads the frame's outcome and answers in the next.
    static constexpr int kOrder = engine::SystemOrder::kAudio + 1;
    static constexpr int kLookFinger = 0;
    static constexpr int kTapFinger = 1;

    static Autoplayer& Get();
    // Joins the frame with a skill and a seed for its own random choices.
    static void Register(const AutoplaySkill& skill, uint64_t seed);

    int Order() const override { return kOrder; }
    void EndFrame() override;
    void SceneUnloaded(engine::Scene& scene) override;
    void Shutdown() override;

    const AutoplaySkill& Skill() const { return skill_; }
    // Deaths seen on the level of that build index in this run.
    int DeathsOn(int buildIndex) const;

private:
    Autoplayer() = default;
    void Scan();
    bool Visible(const engine::Button& button) const;
    engine::Button* Find(std::string_view method) const;
    bool TapButtons();
    bool TapEndPanel(PlayerCurrancy* wallet);
    bool TapStore();
    void Tap(engine::Button& button);
    void Fight(float dt);
    ZombieNPC* ChooseTarget(const engine::Vector3& eye);
    bool InSight(const ZombieNPC& zombie, const engine::Vector3& eye) const;
    ExplosiveBarrel* BarrelAmongZombies(const engine::Vector3& eye) const;
    int ZombiesNear(const engine::Vector3& at, float radius) const;
    bool TapBoosts();
    engine::Vector3 AimPoint(ZombieNPC& zombie);
    void Drag(const engine::Vector2& pixels);
    bool FingerOnField(engine::Vector2& at) const;
    void LiftLookFinger();
    void TryGrenade(ZombieNPC& target, float aimErrorDegrees);
    float Practised(float value) const;

    AutoplaySkill skill_;
    engine::Rng rng_;
    int sceneHandle_ = -1;
    float sceneSeconds_ = 0.0f;
    bool rescanned_ = false;
    std::vector<engine::Ref<engine::Button>> buttons_;
    std::vector<engine::Ref<ZombieNPC>> zombies_;
    std::vector<engine::Ref<ExplosiveBarrel>> barrels_;
    engine::Ref<FixedTouchField> field_;
    engine::Ref<PlayerLookScript> look_;
    engine::Ref<PlayerHealth> health_;
    engine::Ref<ThrowableController> thrower_;
    engine::Ref<GunRayCast> shotRay_;
    engine::Ref<PlayerWaypointsManager> route_;
    engine::Ref<GunLevelUIManager> store_;
    engine::Ref<PlayerCurrancy> wallet_;

    // Taps: one at a time, released a few frames after they land, then a person's pause.
    int tapReleaseFrames_ = 0;
    float nextTapAt_ = 0.0f;
    std::vector<std::string> tapped_;  // calls already made in this scene
    float doubleAskedAt_ = -1.0f;
    float endPanelSeenAt_ = -1.0f;

    // The look finger.
    bool fingerDown_ = false;
    engine::Vector2 fingerAt_;
    engine::Ref<ZombieNPC> target_;
    engine::Ref<ExplosiveBarrel> barrel_;
    float targetSeenAt_ = 0.0f;
    engine::Vector3 stray_;
    float strayUntil_ = 0.0f;
    float pausedUntil_ = 0.0f;
    float nextGrenadeAt_ = 0.0f;
    float nextShieldAt_ = 0.0f;
    float nextHealAt_ = 0.0f;
    float nextDoubleDamageAt_ = 0.0f;

    bool dead_ = false;
    std::vector<std::pair<int, int>> deaths_;  // build index, deaths
};
