/*
 * Maps item names to their first-person entries through a table of list positions, and owns the
 * single shared database. Lookups go through that table, so it must be rebuilt after each change
 * to the list.
 */
#include "framework/equipment/FPItemDatabase.h"

#include <algorithm>

namespace Vardex {

namespace {
std::shared_ptr<FPItemDatabase>& SharedDatabase() {
    static std::shared_ptr<FPItemDatabase> database;
    return database;
}
}  // namespace

const EquipmentSkin* FPItem::GetEquipmentSkin(int index) const {
    if (m_EquipmentSkins.empty()) return nullptr;
    return &m_EquipmentSkins[std::clamp<size_t>(index < 0 ? 0 : index, 0, m_EquipmentSkins.size() - 1)];
}

FPItemDatabase* FPItemDatabase::Default() {
    auto& database = SharedDatabase();
    if (!database) database = std::make_shared<FPItemDatabase>();
    return database.get();
}

void FPItemDatabase::SetDefault(std::shared_ptr<FPItemDatabase> database) {
    // Rebuilt before installing, so the names match the list at that moment. Passing null empties
    // the slot, and the next Default() creates a new database.
    if (database) database->RebuildMap();
    SharedDatabase() = std::move(database);
}

void FPItemDatabase::ResetDefault() {
    SharedDatabase().reset();
}

void FPItemDatabase::RebuildMap() {
    m_Items.clear();
    // If two entries share a name, emplace keeps the first.
    for (size_t i = 0; i < m_FPItems.size(); ++i) m_Items.emplace(m_FPItems[i].m_Name, i);
}

const FPItem& FPItemDatabase::GetItem(std::string_view name) const {
    if (name.empty()) return m_FPUnarmed;
    auto found = m_Items.find(std::string(name));
    return found == m_Items.end() ? m_FPUnarmed : m_FPItems[found->second];
}

}  // namespace Vardex
