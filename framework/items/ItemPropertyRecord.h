#pragma once
// How a property is written in files: in the item database (a definition's defaults) and in an item's
// saved form. {"name": "Ammo", "current": 12, "default": 12}

#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "framework/items/ItemProperty.h"

namespace Vardex {

struct ItemPropertyRecord {
    std::string name;
    float current = 0.0f;
    float defaultValue = 0.0f;

    static ItemPropertyRecord Of(const ItemProperty::Value& value) {
        return {value.Name(), value.Val().Current(), value.Val().Default()};
    }
    std::shared_ptr<ItemProperty::Value> MakeValue() const {
        return std::make_shared<ItemProperty::Value>(name, ItemProperty::Float{current, defaultValue});
    }

    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("name", &ItemPropertyRecord::name),
                                  engine::Field("current", &ItemPropertyRecord::current),
                                  engine::Field("default", &ItemPropertyRecord::defaultValue));
    }
};

}  // namespace Vardex
