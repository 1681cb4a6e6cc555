// The game's level files: each is read without a fault and builds a level that can be played (a route
// the player can walk on the baked surface, zombies at every stop, dormant until their stop, rising out
// of spots on the surface, rag dolls with head markers), the levels get harder one after another, faulty
// files are refused with the file and the key named, and a faulty level sends the game back to the start.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "../../engine/core/EngineFixture.h"
#include "../../engine/io/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/CombatKit.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/RewardedAds.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/GunCatalog.h"
#include "game/combat/GunController.h"
#include "game/combat/ZombieHitHead.h"
#include "game/combat/ZombieCharachterGenerator.h"
#include "game/combat/ZombieNPC.h"
#include "game/combat/ZombieRig.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameLevels.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerData.h"
#include "game/flow/PlayerWaypoint.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelScene.h"

namespace {

using engine::Vector3;

// Points the persistent data path at a temporary folder for each test, so the player records saved
// here never touch the real ones.
class LevelsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousDataPath_ = engine::Application::PersistentDataPath();
        engine::Application::SetPersistentDataPath(folder.Path().string());
    }
    void TearDown() override {
        // Pending saves are written out while the path still points at the temporary folder; after
        // the path is restored they could land in the real data folder.
        FileHandler::Flush();
        EngineTest::TearDown();
        engine::Application::SetPersistentDataPath(previousDataPath_);
    }

    iotest::TempFolder folder;
    std::string previousDataPath_;
};

// Distance on the ground plane, leaving height out: (0, 0, 0) and (3, 7, 4) are 5 apart. A stop or
// spawn point may therefore sit slightly above or below the baked surface and still match.
float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

TEST_F(LevelsTest, EveryLevelFileBuildsAPlayableRouteThatGetsHarder) {
    ASSERT_GE(GameLevels::All().size(), 6u);
    // Carried from one level to the next, so the order of GameLevels::All() is part of what is
    // tested. Starting at 0, it also demands that the first level has some health to shoot down.
    long long lastToughness = 0;
    for (const GameLevel& entry : GameLevels::All()) {
        SCOPED_TRACE(entry.file);
        std::string error;
        const std::optional<LevelData> level = LevelFile::Load(entry.file, error);
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(level->name, entry.name);
        EXPECT_GE(level->stops.size(), 3u);
        EXPECT_LE(level->stops.size(), 6u);
        // Sum of the health of the level's zombies. Three stops with two zombies of 50 each give
        // 300, so the next level must reach at least 301.
        long long toughness = 0;
        for (const LevelStopData& stop : level->stops) {
            EXPECT_GE(stop.zombies.size(), 2u);
            EXPECT_LE(stop.zombies.size(), 8u);
            for (const LevelZombie& zombie : stop.zombies) toughness += zombie.ZombieHealth;
        }
        EXPECT_GT(toughness, lastToughness) << "each level needs more killing than the one before";
        lastToughness = toughness;
        EXPECT_FALSE(level->barrels.empty());

        // Created before the scene is built so that it catches what the build logs; a single
        // warning or error fails the level.
        engine::LogCapture log;
        std::optional<LevelSceneParts> built;
        // The builder runs during the load below, not here, and fills `built` by reference. Both
        // captured locals belong to this round of the loop, which replaces the build list before
        // each load.
        engine::SceneManager::SetBuildList(
            {{entry.name, [&](engine::Scene&) { built = LevelScene::Build(*level); }}});
        engine::SceneManager::LoadSceneImmediate(0);
        ASSERT_TRUE(built);
        for (const engine::LogLine& line : log.Lines())
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;

        const auto& navMesh = engine::NavigationSystem::Get().CurrentNavMesh();
        ASSERT_TRUE(navMesh && navMesh->IsBaked());
        // The route is checked leg by leg: from the player's start to the first stop, then from
        // each stop to the next.
        Vector3 from = level->playerStart;
        for (size_t i = 0; i < built->route.stops.size(); ++i) {
            SCOPED_TRACE("stop " + std::to_string(i + 1));
            const PlayerWaypoint* stop = built->route.stops[i].Get();
            const Vector3 to = stop->GetWaypointPos();
            engine::NavMeshPath path;
            // A returned path is not enough, since it may be partial. The status must be complete,
            // and the last corner must lie within 0.3 of the stop, because the end can be moved to
            // the nearest walkable point.
            ASSERT_TRUE(navMesh->CalculatePath(from, to, path));
            ASSERT_FALSE(path.corners.empty());
            EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
            EXPECT_LT(Flat(path.corners.back(), to), 0.3f) << "the walk must end at the stop";
            ASSERT_FALSE(stop->zombieNpcs.empty());
            for (const auto& ref : stop->zombieNpcs) {
                // The stop holds its zombies through the route's base type, so the cast also
                // proves that the level built real ones.
                const auto* zombie = dynamic_cast<const ZombieNPC*>(ref.Get());
                ASSERT_NE(zombie, nullptr);
                EXPECT_FALSE(zombie->GetGameObject().ActiveSelf()) << "dormant until its stop wakes it";
                const Vector3 spot = zombie->GetTransform().Position();
                engine::NavMeshHit hit;
                // The search reaches 0.5, wider than the 0.3 allowed below: a spot 0.4 beside the
                // surface is found here but still fails the flat distance check.
                ASSERT_TRUE(navMesh->SamplePosition(spot, hit, 0.5f)) << "emerges off the walkable surface";
                EXPECT_LT(Flat(hit.position, spot), 0.3f);
                // The target is the stop, because that is where the player stands while this
                // zombie attacks.
                EXPECT_TRUE(navMesh->CalculatePath(spot, to, path) &&
                            path.status == engine::NavMeshPathStatus::PathComplete)
                    << "cannot reach the player";
            }
            from = to;
        }
        EXPECT_EQ(built->kit->barrels.size(), level->barrels.size());
        // A zombie climbing out inside a car or a wall could hit the player through it and never be shot.
        for (const LevelStopData& stop : level->stops)
            for (const LevelZombie& zombie : stop.zombies)
                EXPECT_FALSE(engine::Physics::CheckSphere(zombie.emerge + Vector3(0.0f, 1.0f, 0.0f), 0.4f,
                                                          1 << LevelScene::kPropLayer))
                    << "a zombie emerges inside a piece of the level at " << zombie.emerge.x << ", "
                    << zombie.emerge.z;
    }
}

// A rewarded placement that exists and has granted (the reward buttons pay at once).
struct GrantedAd : engine::Behaviour, IRewardedAd {
    // Counts the requests, so the test can tell that a button really went through the
    // advertisement before paying.
    int shows = 0;
    void ShowRewardedAd() override { ++shows; }
    bool isRewardGaranted() const override { return true; }
};

TEST_F(LevelsTest, TheRewardButtonsOfALevelShowTheAdvertisementAndPay) {
    std::string error;
    const std::optional<LevelData> level = LevelFile::Load(GameLevels::All()[0].file, error);
    ASSERT_TRUE(level) << error;
    std::optional<LevelSceneParts> built;
    engine::SceneManager::SetBuildList(
        {{"Level", [&](engine::Scene&) { built = LevelScene::Build(*level); }}});
    engine::SceneManager::LoadSceneImmediate(0);
    ASSERT_TRUE(built);
    engine::Engine::Step();
    auto* ad = engine::GameObject::Create("Ads")->AddComponent<GrantedAd>();
    RewardedAds::SetPlacement(ad);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    CombatKit& kit = *built->kit;
    // Finds a direct button by its object name, presses it and runs two frames for the effect to
    // arrive. The ASSERT leaves just this lambda, so after a missing button the test goes on to
    // its later checks.
    const auto press = [&](engine::Transform* parent, const char* label) {
        engine::Transform* found = parent->Find(label);
        ASSERT_NE(found, nullptr) << label;
        found->GetGameObject().GetComponent<engine::Button>()->Press();
        engine::Engine::StepFrames(2);
    };
    engine::Transform* hud = &built->route.gameplayPanel->GetTransform();
    hud->GetGameObject().SetActive(true);  // as after the start tap
    // Read before the press, so the check holds for whatever gun the level starts with: 20 must
    // become 40.
    const int damage = kit.gun->DamageAmount;
    press(hud, "x2 DAMAGE (AD)");
    EXPECT_EQ(kit.gun->DamageAmount, 2 * damage);
    press(hud, "SHIELD (AD)");
    EXPECT_FALSE(kit.health->cangetHearth);
    // This button is found and compared with the one the health component refers to, but not
    // pressed, so it adds nothing to the count of shows.
    engine::Transform* heal = hud->Find("HEAL (AD)");
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(kit.health->healthIncreaseButton.Get(), &heal->GetGameObject());
    // Out of grenades, the free grenade takes the throw button's place.
    kit.thrower->totalThrowAmount = 0;
    // Has to follow the change of the amount, since it is the call that makes the thrower take up
    // the empty count.
    kit.thrower->ResetThrow();
    press(hud, "+1 GRENADE (AD)");
    EXPECT_EQ(kit.thrower->totalThrowAmount, 1);
    PlayerCurrancy::reward = 40;
    built->route.endPanel->GetGameObject().SetActive(true);
    press(&built->route.endPanel->GetTransform(), "x2 REWARD (AD)");
    EXPECT_EQ(PlayerCurrancy::reward, 80);
    // One show for each press: damage, shield, grenade and end reward.
    EXPECT_EQ(ad->shows, 4);
    // The placement is registered globally while the advertisement object lives in this scene, so
    // it is taken out before the scene goes away.
    RewardedAds::SetPlacement(nullptr);
}

TEST_F(LevelsTest, AZombieIsARagDollOfJointedBonesWithAHeadMarkerAndOneLookOfEachKind) {
    // An empty scene is enough, as the rig is built directly and needs no level around it.
    engine::SceneManager::SetBuildList({{"Zombie", [](engine::Scene&) {}}});
    engine::SceneManager::LoadSceneImmediate(0);
    ZombieRigSettings settings;
    ZombieNPC* zombie = ZombieRig::Build("Zombie", settings);
    // Lets the zombie's components start before their results are examined.
    engine::Engine::Step();
    const auto bodies = zombie->GetComponentsInChildren<engine::Rigidbody>(true);
    EXPECT_GE(bodies.size(), 10u);
    for (const engine::Rigidbody* body : bodies)
        EXPECT_TRUE(body->IsKinematic()) << "alive: animated, not limp";
    // Every bone but the root hangs on another by one joint, so 11 bodies need 10 joints. One
    // fewer would let a limb fall off when the body goes limp.
    EXPECT_EQ(zombie->GetComponentsInChildren<engine::Joint>(true).size(), bodies.size() - 1);
    EXPECT_EQ(zombie->GetComponentsInChildren<ZombieHitHead>(true).size(), 1u);
    const auto* generator = zombie->GetComponent<ZombieCharachterGenerator>();
    ASSERT_NE(generator, nullptr);
    // The lists are reached through pointers, so the three kinds share one check without being
    // copied.
    for (const auto* parts : {&generator->bodies, &generator->heads, &generator->legs}) {
        ASSERT_GE(parts->size(), 3u);
        int shown = 0;
        // Counts the active parts: 0 would leave the zombie without that part, and 2 would draw
        // two looks over each other.
        for (const auto& part : *parts) shown += part->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << "the generator shows exactly one of each kind";
    }
}

TEST_F(LevelsTest, TheEightGunsStartWithTheFirstUnlockedAndEachLooksItsOwn) {
    const std::vector<GunRecord>& guns = GunCatalog::All();
    ASSERT_EQ(guns.size(), 8u);
    EXPECT_FALSE(guns[0].locked);
    int shotguns = 0;
    // Begins at 1 because the first gun is the unlocked one. The inner loop compares each gun with
    // those before it, so eight guns make 28 pairs, each seen once. Two guns count as alike when
    // they have the same number of parts and an equally sized first part.
    for (size_t i = 1; i < guns.size(); ++i) {
        EXPECT_TRUE(guns[i].locked) << guns[i].name;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(guns[i].parts.size() == guns[j].parts.size() &&
                         guns[i].parts[0].size == guns[j].parts[0].size)
                << guns[i].name << " looks like " << guns[j].name;
    }
    for (const GunRecord& gun : guns) shotguns += gun.isShootgun ? 1 : 0;
    EXPECT_EQ(shotguns, 1);
}

// A small level that reads; each case breaks one key.
constexpr const char* kGood = R"({
  "name": "Test", "geometry": [{"shape": "box", "position": [0, -0.2, 0], "size": [20, 0.2, 20], "walkable": true}],
  "player": {"position": [0, 0, -5]},
  "stops": [{"position": [0, 0, 0], "zombies": [{"emerge": [0, 0, 6], "ZombieHealth": 50}]}]
})";

// The unbroken text must parse first; otherwise a case could be refused for a reason other than
// its own edit.
TEST(LevelFileTest, AFaultyFileIsRefusedWithTheFileTheKeyAndTheReason) {
    std::string error;
    ASSERT_TRUE(LevelFile::Parse(kGood, "levels/test.json", error)) << error;
    // Each case replaces `from` with `to` in the good text and names the start of the message it
    // expects. Keys are given as a path with indices from 0, so stops[0].zombies[0] is the first
    // zombie of the first stop.
    const struct {
        const char* what;
        std::string from, to, expected;
    } cases[] = {
        {"missing stop position", R"("stops": [{"position": [0, 0, 0], )", R"("stops": [{)",
         "levels/test.json: stops[0].position: missing"},
        {"negative health", R"("ZombieHealth": 50)", R"("ZombieHealth": -5)",
         "levels/test.json: stops[0].zombies[0].ZombieHealth: expected a number from 1 to"},
        {"unknown key", R"("name": "Test",)", R"("name": "Test", "gravity": 3,)",
         "levels/test.json: gravity: unknown key"},
        {"wrong type", R"("walkable": true)", R"("walkable": "yes")",
         "levels/test.json: geometry[0].walkable: expected true or false"},
        {"unknown shape", R"("shape": "box")", R"("shape": "pyramid")",
         "levels/test.json: geometry[0].shape: unknown shape 'pyramid'"},
        {"stop without zombies", R"("zombies": [{"emerge": [0, 0, 6], "ZombieHealth": 50}])",
         R"("zombies": [])", "levels/test.json: stops[0].zombies: expected at least one element"},
        {"short position", R"("position": [0, 0, -5])", R"("position": [0, 0])",
         "levels/test.json: player.position: expected an array of 3 numbers"},
        {"not JSON", R"("name": "Test",)", R"("name": "Test",,)", "levels/test.json: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one case's fault does not carry over into the next.
        std::string text = kGood;
        const size_t at = text.find(c.from);
        // Guards against a change to kGood that leaves a case with nothing to replace; replacing
        // at npos would throw.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        // Cleared so that a message left by the case before cannot pass for this one.
        error.clear();
        EXPECT_FALSE(LevelFile::Parse(text, "levels/test.json", error));
        // rfind from position 0 matches at the start alone, so this is a prefix test. The upper
        // limit of the health range and the parser's own words for broken JSON can change without
        // breaking it.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST_F(LevelsTest, ALevelThatCannotBeReadGoesBackToTheStartAndIsSteppedOver) {
    // Stores a default record first, so there is one for the failed load to move forward.
    FileHandler::SaveToJSON(PlayerData{}, FileHandler::PlayerDataSaveFileName);
    engine::LogCapture log;
    // The order matters: the broken level must stand at build index 2, behind the start and
    // loading scenes, to be treated as the first level.
    engine::SceneManager::SetBuildList(
        {{"Start", [](engine::Scene&) {}},
         {"Loading", [](engine::Scene&) {}},
         {"Broken",
          [](engine::Scene& scene) { LevelScene::Load("levels/no-such-level.json", scene.BuildIndex()); }}});
    engine::SceneManager::LoadSceneImmediate(2);
    // The return to the start is not expected within the load itself, so a few frames are run for
    // the change of scene to take place.
    for (int i = 0; i < 5; ++i) engine::Engine::Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), GameScenes::kStartScene);
    EXPECT_TRUE(log.Contains("This level cannot be played: levels/no-such-level.json: "));
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    ASSERT_TRUE(record);
    // The failed level was index 2, so the record now names 3. Had it stayed at 2, the next start
    // would run into the same unreadable file again.
    EXPECT_EQ(record->currentGameLevel, 3);
}

}  // namespace
