#pragma once
// The combat fixture (a fresh engine, an empty data folder, a rewarded placement that grants when told)
// with a recording analytics client and the statics of the reward payment and the upgrade reset too.
// Store() builds the gun store view from what the data folder holds at that moment.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "../combat/CombatTest.h"
#include "engine/core/Lifetime.h"
#include "engine/io/SafeFile.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioSettings.h"
#include "game/flow/GameAnalytics.h"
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

using combattest::FakeRewardedAd;

class ProgressionTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        engine::FileWriter::Flush();  // nothing of an earlier test may land in this one
        CombatTest::SetUp();
        GameAnalytics::SetClient(&analytics);
        PlayerCurrancy::isRewardPaid = false;
        GunLevelManager::onUpgradeStored = nullptr;
    }
    void TearDown() override {
        CombatTest::TearDown();
        GameAnalytics::SetClient(nullptr);
        engine::SafeFile::SetFaultForTesting(engine::WriteStage::None);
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
    void Kill(PlayerCurrancy* wallet, int32_t bounty) {
        ZombieNPC* zombie = MakeTarget(1, bounty);
        zombie->playerCurrancy = wallet;
        zombie->GetDamage(1);
    }
    static std::string TextOf(const engine::Ref<engine::Text>& label) {
        return label.Get() ? label->GetText() : "<no label>";
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object.Get() && object->ActiveSelf();
    }

    RecordingAnalytics analytics{folder.Path()};
};

}  // namespace progressiontest
