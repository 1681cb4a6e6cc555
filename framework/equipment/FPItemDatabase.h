#pragma once
// Which first-person template and skins stand for each item: an entry per item name (the names of the
// item database), plus the bare-hands entry used for "no item" and for every name it does not hold.
//
//   auto database = std::make_shared<FPItemDatabase>();
//   database->m_FPItems.push_back({"Pistol", FPItem::InstantiateMethod::ReplaceCurrentItem, pistolTemplate});
//   database->RebuildMap();
//   FPItemDatabase::SetDefault(database);
//   const FPItem& entry = FPItemDatabase::Default()->GetItem("Pistol");
//
// The game installs the shared database with SetDefault (templates are built in code, there is no asset
// file); until then Default() is an empty database whose bare-hands entry has no template.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Vardex {

struct EquipmentSkin {
    // Its shared mesh is taken.
    engine::Ref<engine::SkinnedMeshRenderer> FPMesh;
    std::vector<engine::MaterialPtr> FPMaterials;
};

struct FPItem {
    enum class InstantiateMethod { ReplaceCurrentItem = 0, SpawnUnderRoot = 1 };

    std::string m_Name;
    // Stored; the equip sequence does not consult it.
    InstantiateMethod m_SpawnMethod = InstantiateMethod::ReplaceCurrentItem;
    engine::Ref<engine::GameObject> m_FPItemData;
    std::vector<EquipmentSkin> m_EquipmentSkins;

    // Null without skins; otherwise the skin at the index clamped into the list.
    const EquipmentSkin* GetEquipmentSkin(int index) const;
};

class FPItemDatabase {
public:
    FPItem m_FPUnarmed;
    std::vector<FPItem> m_FPItems;

    static FPItemDatabase* Default();
    static void SetDefault(std::shared_ptr<FPItemDatabase> database);
    static void ResetDefault();

    // Call after editing m_FPItems.
    void RebuildMap();
    // The entry for the name; the bare-hands entry for an empty or unknown name.
    const FPItem& GetItem(std::string_view name) const;

private:
    std::unordered_map<std::string, size_t> m_Items;
};

}  // namespace Vardex
