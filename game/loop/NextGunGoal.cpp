/*
 * Picks the first locked gun in catalog order and turns the balance, plus any reward still unpaid,
 * into the percentage goal that the progress display counts up to.
 */
#include "game/loop/NextGunGoal.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/combat/GunCatalog.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GunDataManager.h"
#include "game/progression/NextGunProgressUI.h"

// Multiplies before dividing, so whole percents survive the integer division, rounded down: 50 of
// 120 gives 5000 / 120 = 41.
int NextGunGoal::Percent(int64_t money, int64_t price) {
    if (price <= 0) return 100;
    return static_cast<int>(std::clamp<int64_t>(money * 100 / price, 0, 100));
}

void NextGunGoal::OnEnable() {
    NextGunProgressUI* display = progress.Get();
    if (!display) return;
    // The saved gun records say which guns are still locked; the catalog gives the ones never saved.
    const std::optional<GunDataManager> saved =
        FileHandler::ReadFromJSON<GunDataManager>(FileHandler::GunsLevelingManagerDataFileName);
    const std::vector<GunRecord>& catalog = GunCatalog::All();
    const GunRecord* next = nullptr;
    for (size_t i = 0; i < catalog.size() && !next; ++i) {
        // A saved record decides only when the file has one at this index and it is no longer new;
        // otherwise the catalog's lock flag does.
        const bool locked = saved && i < saved->guns.size() && !saved->guns[i].IsNew ? saved->guns[i].IsLocked
                                                                                     : catalog[i].locked;
        if (locked) next = &catalog[i];
    }
    // Once the reward is paid the balance already holds it, so it is added only before that.
    const int64_t money = wallet ? int64_t{wallet->CurrentPlayerMoney()} +
                                       (PlayerCurrancy::isRewardPaid ? 0 : PlayerCurrancy::reward)
                                 : 0;
    display->percantageValue = 0;
    display->goalPerenctageValue = next ? std::max(1, Percent(money, next->firstPrice)) : 100;
    if (engine::Text* label = nameLabel.Get())
        label->SetText(next ? "Next gun: " + next->name : "Every gun unlocked");
}
