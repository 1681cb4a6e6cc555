/*
 * Keeps the one shared set of arm skins, created empty on first request, and hands out entries by
 * index.
 */
#include "framework/equipment/FirstPersonArms.h"

#include <algorithm>

namespace Vardex {

namespace {
std::shared_ptr<FirstPersonArms>& SharedArms() {
    static std::shared_ptr<FirstPersonArms> arms;
    return arms;
}
}  // namespace

FirstPersonArms* FirstPersonArms::Default() {
    auto& arms = SharedArms();
    if (!arms) arms = std::make_shared<FirstPersonArms>();
    return arms.get();
}

void FirstPersonArms::SetDefault(std::shared_ptr<FirstPersonArms> arms) {
    SharedArms() = std::move(arms);
}
void FirstPersonArms::ResetDefault() {
    SharedArms().reset();
}

const FirstPersonArmsData* FirstPersonArms::GetFirstPersonArms(int index) const {
    if (m_FirstPersonArms.empty()) return nullptr;
    // With three entries, 5 gives the last and -1 the first. The empty check above keeps the upper
    // bound from becoming -1.
    return &m_FirstPersonArms[std::clamp(index, 0, GetFirstPersonArmsCount() - 1)];
}

}  // namespace Vardex
