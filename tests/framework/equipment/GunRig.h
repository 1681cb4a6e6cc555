#pragma once
// The rig's pistol made a real hitscan gun (12 rounds drawn from the pouch) and a target 10 m ahead that
// records every hit; the player also turns the view with a mouse look.

#include <functional>

#include "EquipmentRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/IDamageable.h"
#include "framework/equipment/Gun.h"
#include "framework/player/MouseLook.h"

namespace Vardex::testing {

class Target : public engine::Behaviour, public IDamageable {
public:
    std::vector<HealthEventData> hits;
    void TakeDamage(const HealthEventData& data) override { hits.push_back(data); }
    LivingEntity* GetEntity() override { return nullptr; }
};

constexpr FireMode Modes(FireMode a, FireMode b) {
    return static_cast<FireMode>(static_cast<int>(a) | static_cast<int>(b));
}

// The rig's pistol is a real hitscan gun: 12 rounds drawn from the pouch, a target 10 m ahead.
class GunTest : public EquipmentTest {
protected:
    void SetUp() override {
        EquipmentTest::SetUp();
        realGun = std::make_unique<engine::Prefab>("FP Gun", [](engine::GameObject& root) {
            auto* gun = root.AddComponent<Vardex::Gun>();
            gun->m_GeneralSettings.EnableAiming = true;
            gun->m_GeneralSettings.UseWhileAirborne = true;
            gun->m_Ammo.NeedAmmoToUse = true;
            gun->m_Ammo.Settings = {"Rounds", 12, 90};
            gun->m_Shooting.SpreadOverTime = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
            gun->m_ReloadSettings.ReloadDuration = 1.0f;
            root.AddComponent<EquipmentPhysics>();
        });
        auto fp = std::make_shared<FPItemDatabase>(*FPItemDatabase::Default());
        fp->m_FPItems = {{"Pistol", FPItem::InstantiateMethod::ReplaceCurrentItem, realGun->Root(), {}}};
        FPItemDatabase::SetDefault(fp);
    }
    // Builds the player holding the gun (the template changed by `configure` first), with `pouch` rounds in
    // the ammunition pouch.
    void Hold(int pouch) {
        if (configure) configure(*realGun->Root()->GetComponent<Vardex::Gun>());
        Build();
        look = player->GetGameObject().AddComponent<MouseLook>();
        look->m_LookRoot = &camera->GetTransform();
        if (rigged) rigged();
        if (pouch > 0) inventory->AddItem("Rounds", pouch, ItemContainerFlags::AmmoPouch);
        pistol = Make("Pistol");
        player->EquipItem.Try(pistol, true);
        Run(0.7f);
        ASSERT_NE(TheGun(), nullptr);
        TheGun()->WeaponShoot.AddListener({this, &GunTest::OnShot});
        engine::GameObject* target = engine::GameObject::Create("Target");
        target->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        target->AddComponent<engine::BoxCollider>();
        dummy = target->AddComponent<Target>();
        engine::Engine::Step(0.02f);
    }

public:
    void OnShot(const engine::RaycastHit& hit) { (hit.collider ? hitShots : missShots)++; }

protected:
    Vardex::Gun* TheGun() const { return dynamic_cast<Vardex::Gun*>(handler->CurrentItem()); }
    int Magazine() const { return TheGun()->CurrentAmmoInfo.Get().CurrentInMagazine; }
    void SetMagazine(int rounds) {
        TheGun()->AmmoProperty()->SetValue({static_cast<float>(rounds), 12.0f});
        TheGun()->UpdateAmmoInfo();
    }
    int Pouch() { return AmmoPouch()->GetItemCount("Rounds"); }

    std::function<void(Vardex::Gun&)> configure;
    // Runs once the player is built, before the gun is wielded (to fill in the rig).
    std::function<void()> rigged;
    std::unique_ptr<engine::Prefab> realGun;
    SaveableItemPtr pistol;
    Target* dummy = nullptr;
    MouseLook* look = nullptr;
    int hitShots = 0, missShots = 0;
};

}  // namespace Vardex::testing
