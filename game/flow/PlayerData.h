#pragma once
// The saved player record, PlayerData.json: the balance, the settings switches, the chosen gun, the
// level to play next and the count of game starts. A plain record; its field table fixes the keys and
// their order in the file. Nothing keeps it in memory: readers and writers go through FileHandler.

#include <cstdint>

#include "engine/io/JsonFields.h"

struct PlayerData {
    int32_t playerCurrancy = 0;
    float CameraLookSensitivity = 0.0f;  // 0: not set yet (the touch look then takes 0.5)
    bool isVibrateEnable = true;
    bool isSoundEnable = true;
    int32_t slectedWeopenIndex = 0;
    int32_t currentGameLevel = 2;  // build index of the level to play next; levels start at 2
    bool isReviwed = false;
    int32_t gamestartCount = 0;
    int32_t shadowQuality = 2;

    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("playerCurrancy", &PlayerData::playerCurrancy),
                                  engine::Field("CameraLookSensitivity", &PlayerData::CameraLookSensitivity),
                                  engine::Field("isVibrateEnable", &PlayerData::isVibrateEnable),
                                  engine::Field("isSoundEnable", &PlayerData::isSoundEnable),
                                  engine::Field("slectedWeopenIndex", &PlayerData::slectedWeopenIndex),
                                  engine::Field("currentGameLevel", &PlayerData::currentGameLevel),
                                  engine::Field("isReviwed", &PlayerData::isReviwed),
                                  engine::Field("gamestartCount", &PlayerData::gamestartCount),
                                  engine::Field("shadowQuality", &PlayerData::shadowQuality));
    }
};
