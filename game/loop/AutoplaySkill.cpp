/*
 * Builds the skill presets by overriding the struct's defaults, so changing a default also shifts
 * every preset that leaves it alone.
 */
#include "game/loop/AutoplaySkill.h"

// After two deaths on a level the aim error is 0.55 * 0.75 * 0.75, about 0.31 m.
AutoplaySkill AutoplaySkill::Low() {
    AutoplaySkill s;
    s.name = "low";
    s.reactionSeconds = 0.9f;
    s.dragSpeed = 420.0f;
    s.settleSeconds = 0.3f;
    s.aimError = 0.55f;
    s.wanderSeconds = 0.9f;
    s.hesitateChance = 0.35f;
    s.hesitateSeconds = 1.4f;
    s.practice = 0.75f;
    s.usesBoosts = false;
    s.shootsBarrels = false;
    return s;
}

AutoplaySkill AutoplaySkill::Medium() {
    return {};
}

// hesitateChance stays 0, so this player never pauses mid-fight.
AutoplaySkill AutoplaySkill::High() {
    AutoplaySkill s;
    s.name = "high";
    s.reactionSeconds = 0.15f;
    s.dragSpeed = 2600.0f;
    s.settleSeconds = 0.05f;
    s.aimError = 0.03f;
    s.wanderSeconds = 0.4f;
    s.aimsAtHead = true;
    return s;
}

// The match is exact and case-sensitive: "Low" gives nothing.
std::optional<AutoplaySkill> AutoplaySkill::Named(std::string_view name) {
    if (name == "low") return Low();
    if (name == "medium") return Medium();
    if (name == "high") return High();
    return std::nullopt;
}
