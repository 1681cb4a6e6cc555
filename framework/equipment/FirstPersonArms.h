#pragma once
// The selectable arm skins of the first-person rig: meshes and materials for both arms and an optional
// accessory (a watch, a glove cuff) attached to them. Installed by the game like the item database;
// until then Default() is empty and the arms cannot be changed.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Vardex {

struct FirstPersonArmsData {
    engine::Ref<engine::SkinnedMeshRenderer> LeftArm;
    engine::Ref<engine::SkinnedMeshRenderer> RightArm;
    engine::Ref<engine::GameObject> AccesoryModel;
};

class FirstPersonArms {
public:
    std::vector<FirstPersonArmsData> m_FirstPersonArms;

    static FirstPersonArms* Default();
    static void SetDefault(std::shared_ptr<FirstPersonArms> arms);
    static void ResetDefault();

    // The entry at the index clamped into the list; null when the list is empty.
    const FirstPersonArmsData* GetFirstPersonArms(int index) const;
    int GetFirstPersonArmsCount() const { return static_cast<int>(m_FirstPersonArms.size()); }
};

}  // namespace Vardex
