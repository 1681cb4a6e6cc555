#pragma once
// How well the built-in player plays (`--skill low|medium|high`): how soon it reacts to a new target, how
// fast its finger can drag, how far its aim strays and where on the zombie it aims. A low-skill player
// drifts, hesitates and dies now and then; it gets a little steadier after every death on the same level,
// as a person does. A high-skill player aims at heads and seldom
// dies (the last level takes it now and then).

#include <optional>
#include <string>
#include <string_view>

struct AutoplaySkill {
    std::string name = "medium";
    float reactionSeconds = 0.3f;  // from seeing a new target to starting to turn
    float dragSpeed = 1500.0f;     // fastest finger motion, pixels per second
    float settleSeconds = 0.12f;   // time constant of closing in on the aim point
    float aimError = 0.18f;        // metres the aim point strays from the chosen spot
    float wanderSeconds = 0.6f;    // how long one stray lasts before the next is drawn
    float hesitateChance = 0.0f;   // chance per second of lifting the finger for a moment
    float hesitateSeconds = 0.0f;  // how long such a pause lasts
    bool aimsAtHead = false;       // else at the chest
    bool usesBoosts = true;        // heal, shield and double damage when advertisements are watched
    bool shootsBarrels = true;     // a barrel among zombies is shot first
    float practice = 0.85f;        // aim error and pauses shrink by this factor per death on a level

    static AutoplaySkill Low();
    static AutoplaySkill Medium();
    static AutoplaySkill High();
    // "low", "medium" or "high"; nothing for any other text.
    static std::optional<AutoplaySkill> Named(std::string_view name);
};
