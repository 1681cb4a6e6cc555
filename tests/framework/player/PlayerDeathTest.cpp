// Death and respawn: the falling head, the spawn points, the optional services, and a respawn that no
// failure can stop.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ColorGrading.h"
#include "framework/player/GameManager.h"
#include "framework/player/PlayerDeath.h"
#include "framework/player/PlayerSpawnPoints.h"
#include "framework/player/PostProcessingManager.h"

namespace Vardex::testing {
namespace {

using engine::Vector3;

// Kills a rigged player and checks what death switches off and what the timed respawn restores,
// with and without the scene's services. MakeMortal wires a PlayerDeath to a head, a gun and the
// mouse look and sets a respawn delay of 1 second, so the tests run a little over a second after
// Kill to see the player back. It also fills the fixture's death and gun pointers, which are null
// before that call. The log capture lives as long as the fixture, so messages from any stage of a
// test can be searched with Logged.
class PlayerDeathTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Floor();
    }

    // The player with a head (a kinematic trigger ball on the look root) and a gun object to switch off.
    PlayerRig MakeMortal(const RigSetup& extra = {}) {
        return MakePlayer([this, extra](PlayerRig& r) {
            engine::GameObject* head = engine::GameObject::Create("Head", &r.lookRoot->GetTransform());
            head->GetTransform().SetLocalPosition(Vector3{0, 0.1f, 0});
            auto* collider = head->AddComponent<engine::SphereCollider>(0.15f);
            // While the player lives the head is a kinematic trigger that neither blocks nor
            // falls; death clears both settings and respawn sets them again.
            collider->SetIsTrigger(true);
            auto* body = head->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            engine::Physics::IgnoreCollision(collider, r.controller);  // the head starts inside the capsule
            gun = engine::GameObject::Create("Gun", &r.cameraObject->GetTransform());
            death = r.root->AddComponent<PlayerDeath>();
            death->m_Camera = r.cameraObject;
            death->m_HeadCollider = collider;
            death->m_HeadRigidbody = body;
            death->m_ObjectsToDisable = {gun};
            death->m_BehavioursToDisable = {r.look};
            death->m_RespawnDuration = 1.0f;
            // Runs last, so that a test's own set-up can already change death.
            if (extra) extra(r);
        });
    }
    // Ten times full health, so that a resistance taking off a share of the damage cannot keep the
    // player alive.
    static void Kill(PlayerRig& rig) { rig.player->ChangeHealth.Try(HealthEventData(-1000.0f)); }
    bool Logged(const std::string& part) const {
        for (const engine::LogLine& line : log.Lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    engine::LogCapture log;
    engine::GameObject* gun = nullptr;
    PlayerDeath* death = nullptr;
};

TEST_F(PlayerDeathTest, DeathDropsTheHeadAndRespawnBringsThePlayerBackAtASpawnPoint) {
    engine::GameObject::Create("Game")->AddComponent<GameManager>();
    engine::GameObject* spawn = engine::GameObject::Create("Spawns");
    spawn->GetTransform().SetPosition(Vector3{5, 1, 7});
    // All layers count as ground, so the floor is found whatever layer it is on.
    spawn->AddComponent<PlayerSpawnPoints>()->m_GroundLayerMask = ~0;
    PlayerRig rig = MakeMortal();
    int deaths = 0, respawns = 0;
    // The listeners hold pointers to these locals, so no event may be sent after the test body has
    // ended.
    rig.player->Death.AddListener(Listener<>{[n = &deaths] { ++*n; }});
    rig.player->Respawn.AddListener(Listener<>{[n = &respawns] { ++*n; }});
    engine::Transform& head = death->m_HeadCollider->GetTransform();
    Run(0.5f);

    Kill(rig);
    // Death acts inside the health change itself: everything up to the next Run is checked before
    // a single frame has passed.
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(gun->ActiveSelf());
    EXPECT_FALSE(rig.look->Enabled());
    EXPECT_FALSE(death->m_HeadCollider->IsTrigger());
    EXPECT_FALSE(death->m_HeadRigidbody->IsKinematic());
    EXPECT_EQ(rig.cameraObject->GetTransform().Parent(), &head) << "the view falls with the head";
    Run(0.5f);
    EXPECT_LT(head.Position().y, 1.6f) << "the head falls";
    EXPECT_EQ(respawns, 0);

    // This makes 0.5 + 0.6 = 1.1 seconds since the kill, just past the delay of 1; at 0.5 no
    // respawn may have been sent.
    Run(0.6f);
    EXPECT_EQ(respawns, 1);
    EXPECT_FLOAT_EQ(rig.player->Health.Get(), 100.0f);
    EXPECT_FLOAT_EQ(rig.player->Stamina.Get(), 100.0f);
    EXPECT_TRUE(gun->ActiveSelf());
    EXPECT_TRUE(rig.look->Enabled());
    EXPECT_TRUE(death->m_HeadCollider->IsTrigger());
    EXPECT_TRUE(death->m_HeadRigidbody->IsKinematic());
    EXPECT_EQ(rig.cameraObject->GetTransform().Parent(), &rig.lookRoot->GetTransform());
    // Respawn also puts the head back where it rides (death left it where it rolled).
    EXPECT_EQ(head.LocalPosition(), (Vector3{0, 0.1f, 0}));
    // The spawn point, dropped to the floor and raised by 0.1.
    EXPECT_NEAR(rig.Feet().x, 5.0f, 0.05f);
    EXPECT_NEAR(rig.Feet().z, 7.0f, 0.05f);
    EXPECT_LT(rig.Feet().y, 0.2f);
}

// The spawn yaw must survive the next look step: the look keeps its own yaw and would turn the player back.
TEST_F(PlayerDeathTest, TheSpawnYawIsKeptByTheMouseLook) {
    engine::GameObject::Create("Game")->AddComponent<GameManager>();
    engine::GameObject::Create("Spawns")->AddComponent<PlayerSpawnPoints>();
    PlayerRig rig = MakeMortal();
    Run(0.2f);
    Kill(rig);
    Run(1.2f);
    // The yaw is whatever the respawn chose, so the test compares body and look with each other
    // instead of expecting a fixed angle.
    const float yaw = rig.root->GetTransform().EulerAngles().y;
    EXPECT_NEAR(rig.look->LookAngles().y, yaw, 1e-3f);
    Run(0.2f);
    EXPECT_NEAR(rig.root->GetTransform().EulerAngles().y, yaw, 1e-3f);
}

TEST_F(PlayerDeathTest, WithoutServicesThePlayerRespawnsInPlace) {
    PlayerRig rig = MakeMortal();
    Run(0.2f);
    // Moved away from where it was built, so that a respawn at the starting place would fail. The
    // height 0.08 is where the capsule rests, so the move causes no fall.
    rig.root->GetTransform().SetPosition(Vector3{3, 0.08f, 4});
    Run(0.2f);
    const Vector3 place = rig.Feet();
    Kill(rig);
    Run(1.2f);
    EXPECT_FLOAT_EQ(rig.player->Health.Get(), 100.0f);
    EXPECT_NEAR((rig.Feet() - place).Magnitude(), 0.0f, 0.02f);
}

TEST_F(PlayerDeathTest, ARestartWithoutAGameManagerRespawnsInPlace) {
    // A restart is asked for, but it needs a game manager. Without one the respawn has to go the
    // ordinary way, event included.
    PlayerRig rig = MakeMortal([this](PlayerRig&) { death->m_RestartSceneOnRespawn = true; });
    int respawns = 0;
    rig.player->Respawn.AddListener(Listener<>{[n = &respawns] { ++*n; }});
    Run(0.2f);
    Kill(rig);
    Run(1.2f);
    EXPECT_EQ(respawns, 1);
    EXPECT_FLOAT_EQ(rig.player->Health.Get(), 100.0f);
}

TEST_F(PlayerDeathTest, ARestartReloadsTheSceneAndSendsNoRespawn) {
    int loads = 0;
    engine::SceneManager::SetBuildList({{"Level", [&loads](engine::Scene&) {
                                             ++loads;
                                             Floor();
                                         }}});
    // Loaded before the manager and the rig are made, so that both are created in the running
    // level. This is the first of the two counted loads; the restart makes the second.
    engine::SceneManager::LoadSceneImmediate(0);
    engine::GameObject::Create("Game")->AddComponent<GameManager>();
    PlayerRig rig = MakeMortal([this](PlayerRig&) { death->m_RestartSceneOnRespawn = true; });
    int respawns = 0;
    rig.player->Respawn.AddListener(Listener<>{[n = &respawns] { ++*n; }});
    Run(0.2f);
    Kill(rig);
    Run(1.5f);
    // Only the local counters are read from here on, because the restart builds the scene anew and
    // the rig's pointers can no longer be relied on.
    EXPECT_EQ(respawns, 0);
    EXPECT_EQ(loads, 2);
}

TEST_F(PlayerDeathTest, AFailingListenerCannotKeepThePlayerDead) {
    PlayerRig rig = MakeMortal();
    rig.player->Death.AddListener(Listener<>{[] { throw std::runtime_error("death listener"); }});
    // Throws only at exactly 100, the value the respawn restores, so the kill passes this listener
    // quietly and the respawn meets the exception.
    rig.player->Health.AddChangeListener(Listener<float>{[](float h) {
        if (h == 100.0f) throw std::runtime_error("health listener");
    }});
    int respawns = 0;
    rig.player->Respawn.AddListener(Listener<>{[n = &respawns] { ++*n; }});
    Run(0.2f);
    Kill(rig);
    Run(1.2f);
    EXPECT_TRUE(Logged("death listener"));
    EXPECT_TRUE(Logged("health listener"));
    EXPECT_FLOAT_EQ(rig.player->Health.Get(), 100.0f);
    // Full stamina, the respawn event and the active gun show that the rest of the respawn is done
    // despite the exception.
    EXPECT_FLOAT_EQ(rig.player->Stamina.Get(), 100.0f);
    EXPECT_EQ(respawns, 1);
    EXPECT_TRUE(gun->ActiveSelf());
}

TEST_F(PlayerDeathTest, TheColourDrainsOnDeathAndComesBackOnRespawn) {
    auto profile = std::make_shared<engine::PostProcessProfile>("Authored");
    profile->AddSettings<engine::ColorGrading>().saturation = 10.0f;
    auto* volume = engine::GameObject::Create("Volume")->AddComponent<engine::PostProcessVolume>();
    volume->SetProfile(profile);
    engine::GameObject* service = engine::GameObject::Create("PostProcessing");
    // Kept inactive while the component is added and its fields are set, so that the manager
    // starts with its volume already assigned.
    service->SetActive(false);
    auto* post = service->AddComponent<PostProcessingManager>();
    post->m_PPVolume = volume;
    post->m_DeathAnimSpeed = 5.0f;
    service->SetActive(true);
    ASSERT_NE(volume->Profile(), profile) << "a private copy";
    // This points into the manager's private copy, so it may be read only while the manager lives.
    // The authored settings are checked through profile instead.
    auto* grading = volume->Profile()->GetSetting<engine::ColorGrading>();

    PlayerRig rig = MakeMortal();
    Run(0.2f);
    Kill(rig);
    // Still before the respawn at 1 second, so the drain is seen far along. The next 0.3 seconds
    // make it 1.2, when the saturation must be back at the authored 10.
    Run(0.9f);
    EXPECT_LT(grading->saturation, -90.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(grading->saturation, 10.0f);
    EXPECT_FLOAT_EQ(profile->GetSetting<engine::ColorGrading>()->saturation, 10.0f) << "authored stays";
    engine::DestroyImmediate(service);
    EXPECT_EQ(volume->Profile(), profile) << "the authored profile is put back";
}

TEST_F(PlayerDeathTest, MissingDisableEntriesAreReported) {
    PlayerRig rig = MakeMortal([this](PlayerRig&) {
        // Adds an empty reference behind the valid gun entry. Each list must report its empty
        // entry and carry on, and the later respawn must get past them as well.
        death->m_ObjectsToDisable.emplace_back();
        death->m_BehavioursToDisable.emplace_back();
        death->m_CollidersToDisable.emplace_back();
    });
    Run(0.2f);
    Kill(rig);
    EXPECT_TRUE(Logged("an object reference was found null!"));
    EXPECT_TRUE(Logged("a behaviour reference was found null!"));
    EXPECT_TRUE(Logged("a collider reference was found null!"));
    Run(1.2f);
    EXPECT_FLOAT_EQ(rig.player->Health.Get(), 100.0f);
}

// Remembers the player it was given. The call takes a reference, so attached stays null only if
// the call never came, which is what the load without a player is checked by.
class InterfaceProbe : public engine::Behaviour, public IPlayerAttachable {
public:
    void AttachToPlayer(Player& player) override { attached = &player; }
    Player* attached = nullptr;
};

TEST_F(PlayerDeathTest, TheGameManagerAttachesTheInterfaceAfterASceneLoad) {
    bool withPlayer = true;
    // The builder refers to withPlayer itself, so changing the flag later alters the next load
    // without a new build list.
    engine::SceneManager::SetBuildList({{"Level", [&withPlayer](engine::Scene&) {
                                             engine::GameObject::Create("UI")->AddComponent<InterfaceProbe>();
                                             if (withPlayer)
                                                 engine::GameObject::Create("P")->AddComponent<Player>();
                                         }}});
    // Created before the load, while the level builds no manager of its own, so the instance found
    // afterwards must have survived the scene change.
    engine::GameObject* game = engine::GameObject::Create("Game");
    game->AddComponent<GameManager>();
    engine::GameObject::Create("Second")->AddComponent<GameManager>();
    engine::SceneManager::LoadSceneImmediate(0);
    Run(0.1f);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(engine::FindObjectsByType<GameManager>().size(), 1u) << "a second manager destroys itself";
    auto* probe = engine::FindFirstObjectByType<InterfaceProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->attached, GameManager::Instance()->CurrentPlayer());

    withPlayer = false;
    engine::SceneManager::LoadSceneImmediate(0);
    Run(0.1f);
    // The probe is looked up again because the second load built a new one; the earlier pointer
    // belongs to the previous scene.
    EXPECT_EQ(engine::FindFirstObjectByType<InterfaceProbe>()->attached, nullptr);
    EXPECT_TRUE(Logged("no Player"));
}

}  // namespace
}  // namespace Vardex::testing
