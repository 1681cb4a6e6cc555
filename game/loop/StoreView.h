#pragma once
// The gun store view of a level: a full-screen panel over the start or the end panel, with the balance,
// the upgrade panel of the gun in hand, the selection bar of the eight guns and a back button. Its two
// calls are bound to buttons: ShowStore(from) hides the panel the player came from and shows the store
// with the balance and the chosen gun up to date; HideStore goes back there.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Object;
class Text;
}  // namespace engine

class GunLevelUIManager;
class PlayerCurrancy;
class UINavigationManager;
class WeopenSelectionManager;

class StoreView : public engine::Behaviour {
public:
    engine::Ref<UINavigationManager> panels;
    engine::Ref<engine::CanvasGroup> store;
    engine::Ref<PlayerCurrancy> wallet;
    engine::Ref<GunLevelUIManager> upgradePanel;
    engine::Ref<WeopenSelectionManager> selector;
    engine::Ref<engine::Text> gunName;  // over the gun's picture
    std::vector<std::string> gunNames;  // by gun index

    // `from` is the panel (a CanvasGroup) to hide while the store shows and to come back to.
    void ShowStore(engine::Object* from);
    void HideStore();
    // Shows gun `index` in the upgrade panel, with its name.
    void ShowGun(int index);
    // Out of line, so the object that registers the two calls by name is always linked in.
    ~StoreView() override;

private:
    engine::Ref<engine::CanvasGroup> cameFrom_;
};
