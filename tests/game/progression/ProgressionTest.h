#pragma once
// A fresh engine, an empty data folder, a recording analytics client and a rewarded placement that
// grants when told, with the process-wide statics of the wallet, the switches and the upgrade back at
// their start values. Store() builds the gun store view in the data folder's state at that moment.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "../../engine/core/EngineFixture.h"
#include "../../engine/io/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/GameObject.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafeFile.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioSettings.h"
#include "game/combat/GunController.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerVibrationManager.h"
#include "game/combat/RewardedAds.h"
#include "game/combat/ZombieNPC.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/Analytics.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GunDataManager.h"
#include "game/flow/PlayerData.h"
#include "game/flow/RecordingAnalytics.h"
#include "game/progression/GunLevelManager.h"
#include "game/progression/GunLevelUIManager.h"
#include "game/progression/GunStore.h"
#include "game/progression/WeopenSelectButton.h"
#include "game/progression/WeopenSelectionManager.h"
#include "game/progression/WeopenSelectionUIManager.h"

namespace progressiontest {

// A rewarded placement that exists and grants when told.
class FakeRewardedAd : public engine::Behaviour, public IRewardedAd {
public:
    int shows = 0;
    bool granted = false;
    void ShowRewardedAd() override { ++shows; }
    bool isRewardGaranted() const override { return granted; }
};

class ProgressionTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileWriter::Flush();  // nothing of an earlier test may land in this one
        previousDataPath_ = engine::Application::PersistentDataPath();
        engine::Application::SetPersistentDataPath(folder.Path().string());
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Analytics::SetClient(&analytics);
        PlayerCurrancy::reward = 0;
        PlayerCurrancy::isRewardPaid = false;
        PlayerVibrationManager::isVibrate = false;
        GunLevelManager::onUpgradeStored = nullptr;
        engine::Handheld::Reset();
    }
    void TearDown() override {
        FileHandler::Flush();
        EngineTest::TearDown();
        RewardedAds::SetPlacement(nullptr);
        Analytics::SetClient(nullptr);
        engine::Application::SetPersistentDataPath(previousDataPath_);
        engine::SafeFile::SetFaultForTesting(engine::WriteStage::None);
    }

    FakeRewardedAd* InstallRewardedAd() {
        auto* placement = engine::GameObject::Create("Ads")->AddComponent<FakeRewardedAd>();
        RewardedAds::SetPlacement(placement);
        return placement;
    }

    // The store, stepped once so that every Start has run.
    GunStore Store(const std::vector<GunStoreGun>& guns = GunStore::DefaultGuns()) {
        GunStore store = GunStore::Build(guns);
        engine::Engine::Step();
        return store;
    }

    void StoreRecord(const PlayerData& record) const {
        FileHandler::Flush();
        iotest::WriteBytes(folder / FileHandler::PlayerDataSaveFileName, engine::ToJson(record));
    }
    // What is on the disk once every queued save is written.
    PlayerData StoredPlayer() const {
        FileHandler::Flush();
        PlayerData record;
        EXPECT_TRUE(
            engine::FromJson(iotest::ReadBytes(folder / FileHandler::PlayerDataSaveFileName), record));
        return record;
    }
    GunDataManager StoredGuns() const {
        FileHandler::Flush();
        GunDataManager guns;
        EXPECT_TRUE(
            engine::FromJson(iotest::ReadBytes(folder / FileHandler::GunsLevelingManagerDataFileName), guns));
        return guns;
    }
    // A zombie that dies of one hit and pays its bounty into the wallet's reward.
    static void Kill(PlayerCurrancy* wallet, int32_t bounty) {
        engine::GameObject* go = engine::GameObject::Create("Zombie");
        go->AddComponent<engine::BoxCollider>(engine::Vector3::zero, engine::Vector3::one);
        auto* zombie = go->AddComponent<ZombieNPC>();
        zombie->ZombieHealth = 1;
        zombie->ZombieDeadCurrancy = bounty;
        zombie->isHitable = true;
        zombie->playerCurrancy = wallet;
        zombie->GetDamage(1);
    }
    static std::string TextOf(const engine::Ref<engine::Text>& label) {
        return label.Get() ? label->GetText() : "<no label>";
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object.Get() && object->ActiveSelf();
    }

    iotest::TempFolder folder;
    RecordingAnalytics analytics{folder.Path()};
    engine::LogCapture log;

private:
    std::string previousDataPath_;
};

}  // namespace progressiontest
