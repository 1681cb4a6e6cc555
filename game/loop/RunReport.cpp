/*
 * Follows the active scene frame by frame and turns each level that reaches an end into one report
 * line. Watch, run from EndFrame, sets up the state for a new scene, waits for the start and then
 * gathers kills, damage and death, while two event handlers add head shots and the completed
 * result. Unloading the scene calls Finish, which adds the money figures, stores the level and
 * writes it. Shutdown finishes a last open level, writes the summary and drops the event
 * subscriptions.
 */
#include "game/loop/RunReport.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/JsonText.h"
#include "engine/io/SafeFile.h"
#include "engine/math/TextFormat.h"
#include "game/combat/GunController.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/ZombieNPC.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerData.h"
#include "game/flow/PlayerWaypointsManager.h"

namespace {

// Reads the balance from the saved player record, not from the wallet component, and gives 0 when
// there is no record.
int32_t SavedBalance() {
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    return record ? record->playerCurrancy : 0;
}

// Game time to the millisecond, so the report reads the same wherever it was made.
double Rounded(double seconds) {
    // Adding 0.5 before the cast cuts off the fraction rounds a time of 0 or more to the nearest
    // millisecond: 41.2496 becomes 41250.1, then 41250, then 41.25.
    return static_cast<double>(static_cast<int64_t>(seconds * 1000.0 + 0.5)) / 1000.0;
}

}  // namespace

std::string LevelReport::Json() const {
    engine::ordered_json line = engine::ordered_json::object();
    line["level"] = level;
    line["result"] = complete ? "complete" : "fail";
    line["seconds"] = Rounded(seconds);
    line["kills"] = kills;
    line["headShots"] = headShots;
    line["damageTaken"] = damageTaken;
    line["reward"] = reward;
    line["spent"] = spent;
    line["balance"] = balance;
    return engine::JsonText::Dump(line);
}

std::string LevelReport::Human() const {
    return "Level " + std::to_string(level) + (complete ? " complete" : " failed") + " in " +
           engine::FormatFixed(seconds, 1) + " s: " + std::to_string(kills) + " kills (" +
           std::to_string(headShots) + " head shots), " + engine::FormatNoDecimals(damageTaken) +
           " damage taken, reward " + std::to_string(reward) + ", spent " + std::to_string(spent) +
           ", balance " + std::to_string(balance);
}

RunReport& RunReport::Get() {
    static RunReport report;
    return report;
}

bool RunReport::Register(const std::filesystem::path& file, std::string& error) {
    // Writing an empty file both clears an old report and proves that the path can be written. On
    // failure nothing has been subscribed or added yet, so the caller can carry on without a
    // report.
    if (const engine::WriteResult written = engine::SafeFile::WriteText(file, ""); !written) {
        error = written.error;
        return false;
    }
    RunReport& r = Get();
    r.file_ = file;
    r.levels_.clear();
    r.failed_ = false;
    engine::Engine::AddSystem(&r);
    // Head shots count only between the start and the end of a level, the same span in which Watch
    // counts kills and damage.
    r.headShot_ = GunController::OnHeadShot.Subscribe([&r] {
        if (r.current_ && r.started_ && !r.ended_) ++r.current_->headShots;
    });
    r.levelEnd_ = PlayerWaypointsManager::onGameLevelEnd.Subscribe([&r] {
        // The first end wins: after a death has set ended_, a later level-end event cannot turn
        // the result into a completed one.
        if (!r.current_ || !r.started_ || r.ended_) return;
        r.ended_ = true;
        r.current_->complete = true;
        r.current_->seconds = engine::Time::GameTimeAsDouble() - r.startedAt_;
    });
    return true;
}

void RunReport::Watch() {
    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    // A changed handle marks a new scene. SceneUnloaded sets the stored one to -1, so the setup
    // below runs again after every unload.
    if (scene.Handle() != sceneHandle_) {
        sceneHandle_ = scene.Handle();
        current_.reset();
        started_ = ended_ = false;
        zombies_.clear();
        route_ = engine::FindFirstObjectByType<PlayerWaypointsManager>(true);
        health_ = engine::FindFirstObjectByType<PlayerHealth>(true);
        // Outside a level, or without a route, current_ stays empty, and the check after this
        // block then ends each later frame early.
        if (!GameScenes::IsLevel(scene.BuildIndex()) || !route_) return;
        current_.emplace();
        // The first level's build index gives 1, the one after it gives 2.
        current_->level = scene.BuildIndex() - GameScenes::kFirstLevel + 1;
        // The zombies are gathered once per scene, so one created after this frame is not in the
        // kill count.
        for (ZombieNPC* z : engine::FindObjectsByType<ZombieNPC>(true)) zombies_.emplace_back(z, false);
    }
    if (!current_) return;
    PlayerWaypointsManager* route = route_.Get();
    PlayerHealth* life = health_.Get();
    if (!started_) {
        if (!route || !route->GameStarted) return;
        started_ = true;
        startedAt_ = engine::Time::GameTimeAsDouble();
        // Taken at the start of play as the base from which Finish works out what was spent.
        balanceAtStart_ = SavedBalance();
        lastHealth_ = life ? life->health : 0.0f;
    }
    if (ended_) return;
    // The flag beside each zombie makes it count once, although IsDead stays readable on later
    // frames.
    for (auto& [zombie, seenDead] : zombies_)
        if (!seenDead && zombie && zombie->IsDead) {
            seenDead = true;
            ++current_->kills;
        }
    if (life) {
        // Only drops add up, and a rise just moves the mark: health going 100, 80, 90, 70 gives 20
        // + 20 = 40 damage.
        if (life->health < lastHealth_) current_->damageTaken += lastHealth_ - life->health;
        lastHealth_ = life->health;
        // The complete flag is left false here, which is what makes the report say "fail".
        if (life->isPlayerDead) {
            ended_ = true;
            current_->seconds = engine::Time::GameTimeAsDouble() - startedAt_;
        }
    }
}

void RunReport::EndFrame() {
    Watch();
}

void RunReport::SceneUnloaded(engine::Scene&) {
    Finish();
    sceneHandle_ = -1;
}

// Closes the current level. One that has not ended is dropped; an ended one is copied out and
// current_ is cleared first, so a second call adds nothing.
void RunReport::Finish() {
    if (!current_ || !ended_) {
        current_.reset();
        return;
    }
    LevelReport level = *current_;
    current_.reset();
    // The wallet's reward statics still hold this level's values: the next scene's wallet resets them.
    level.reward = level.complete && PlayerCurrancy::isRewardPaid ? PlayerCurrancy::reward : 0;
    level.balance = SavedBalance();
    // Solves start + reward - spent = balance for the spending: a start of 0, a reward of 120 and
    // a balance of 20 give 100.
    level.spent = balanceAtStart_ + level.reward - level.balance;
    levels_.push_back(level);
    Write(level.Json(), level.Human());
}

std::string RunReport::SummaryJson() const {
    int completed = 0, kills = 0, headShots = 0;
    int64_t rewards = 0, spent = 0;
    double seconds = 0.0;
    float damage = 0.0f;
    for (const LevelReport& l : levels_) {
        completed += l.complete ? 1 : 0;
        kills += l.kills;
        headShots += l.headShots;
        damage += l.damageTaken;
        rewards += l.reward;
        spent += l.spent;
        seconds += l.seconds;
    }
    engine::ordered_json summary = engine::ordered_json::object();
    summary["levels"] = levels_.size();
    summary["completed"] = completed;
    // Finish stores only levels that ended, so each one that is not complete is a failed one.
    summary["failed"] = static_cast<int>(levels_.size()) - completed;
    summary["kills"] = kills;
    summary["headShots"] = headShots;
    summary["damageTaken"] = damage;
    summary["rewards"] = rewards;
    summary["spent"] = spent;
    summary["seconds"] = Rounded(seconds);
    summary["balance"] = SavedBalance();
    engine::ordered_json line = engine::ordered_json::object();
    line["summary"] = std::move(summary);
    return engine::JsonText::Dump(line);
}

void RunReport::Shutdown() {
    // An empty path means that no report was registered or that it was already shut down, so a
    // repeated call does nothing.
    if (file_.empty()) return;
    // Must come before the summary, so that a level which ended just before quitting is counted in
    // it.
    Finish();
    int completed = 0;
    for (const LevelReport& l : levels_) completed += l.complete ? 1 : 0;
    Write(SummaryJson(), "Run: " + std::to_string(levels_.size()) + " levels played, " +
                             std::to_string(completed) + " complete, balance " +
                             std::to_string(SavedBalance()));
    GunController::OnHeadShot.Unsubscribe(headShot_);
    PlayerWaypointsManager::onGameLevelEnd.Unsubscribe(levelEnd_);
    file_.clear();
    sceneHandle_ = -1;
}

void RunReport::Write(const std::string& json, const std::string& human) {
    std::printf("%s\n", human.c_str());
    std::fflush(stdout);
    // The human line is already printed, so a failing file does not silence it. Later lines are
    // still tried, but only the first failure is logged.
    if (const engine::WriteResult written = engine::SafeFile::AppendLines(file_, json + "\n");
        !written && !failed_) {
        failed_ = true;
        engine::Debug::LogError("Could not write the report " + file_.string() + ": " + written.error);
    }
}
