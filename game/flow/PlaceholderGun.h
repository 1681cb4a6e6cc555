#pragma once
// A stand-in gun for levels played before the game's guns are in the player's hands. It sits on the
// camera; like the real one it fires by itself when the view centre rests on a living zombie: after
// `aimSeconds` on the same placeholder zombie, that zombie dies. A reload (every walk) blocks it for
// `reloadSeconds`.

#include <vector>

#include "engine/core/Object.h"
#include "game/flow/PlaceholderZombie.h"
#include "game/flow/RouteGun.h"

class PlaceholderGun : public RouteGun {
public:
    std::vector<engine::Ref<PlaceholderZombie>> targets;
    float range = 40.0f;
    float aimSeconds = 0.3f;
    float reloadSeconds = 0.8f;

    void Reload() override;
    void Update() override;

    bool IsReloading() const { return reloadLeft_ > 0.0f; }
    int ReloadCount() const { return reloads_; }
    // The living, awake zombie on the view's centre line nearest the camera, or null.
    PlaceholderZombie* Aimed() const;

private:
    engine::Ref<PlaceholderZombie> aimed_;
    float aimedFor_ = 0.0f;
    float reloadLeft_ = 0.0f;
    int reloads_ = 0;
};
