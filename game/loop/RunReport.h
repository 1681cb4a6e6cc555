#pragma once
// The report of a run (`--report FILE`): one JSON object per line for every level played, written when
// the level is left (restart, next level, quit):
//   {"level":1,"result":"complete","seconds":41.25,"kills":6,"headShots":4,"damageTaken":20,
//    "reward":120,"spent":100,"balance":20}
// `level` counts from 1 (build index 2), `seconds` is game time from the start tap to the level's end or
// the player's death (so the report is the same on any machine), `reward` the currency paid for the
// level (0 when it was not claimed), `spent` what left the balance in the level's scene (upgrades), and
// `balance` the saved balance when the level was left. A level left before it ended is not reported.
// When the run ends a last line sums them up: {"summary":{"levels":..,"completed":..,"failed":..,
// "kills":..,"headShots":..,"damageTaken":..,"rewards":..,"spent":..,"seconds":..,"balance":..}}.
// Each line is also printed to standard output in a short human form. Lines are appended with
// SafeFile::AppendLines (synced, whole lines), so a run that dies keeps every level it finished.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SystemOrder.h"

class PlayerHealth;
class PlayerWaypointsManager;
class ZombieNPC;

struct LevelReport {
    int level = 0;
    bool complete = false;
    double seconds = 0.0;
    int kills = 0;
    int headShots = 0;
    float damageTaken = 0.0f;
    int32_t reward = 0;
    int32_t spent = 0;
    int32_t balance = 0;

    std::string Json() const;
    std::string Human() const;
};

class RunReport final : public engine::EngineSystem {
public:
    static constexpr int kOrder = engine::SystemOrder::kAudio + 2;

    static RunReport& Get();
    // Joins the frame and starts a new report in `file` (replacing an old one). False with `error` set
    // when the file can't be written.
    static bool Register(const std::filesystem::path& file, std::string& error);

    int Order() const override { return kOrder; }
    void EndFrame() override;
    void SceneUnloaded(engine::Scene& scene) override;
    void Shutdown() override;

    const std::vector<LevelReport>& Levels() const { return levels_; }
    std::string SummaryJson() const;

private:
    RunReport() = default;
    void Watch();
    void Finish();
    void Write(const std::string& json, const std::string& human);

    std::filesystem::path file_;
    bool failed_ = false;
    std::vector<LevelReport> levels_;

    // The level being played.
    int sceneHandle_ = -1;
    std::optional<LevelReport> current_;
    bool started_ = false;
    bool ended_ = false;
    double startedAt_ = 0.0;
    int32_t balanceAtStart_ = 0;
    float lastHealth_ = 0.0f;
    engine::Ref<PlayerWaypointsManager> route_;
    engine::Ref<PlayerHealth> health_;
    std::vector<std::pair<engine::Ref<ZombieNPC>, bool>> zombies_;  // and whether seen dead
    engine::EventToken levelEnd_{};
    engine::EventToken headShot_{};
};
