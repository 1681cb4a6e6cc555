#pragma once
// A description of a kind of item: a format text whose placeholders {0}, {1} ... stand for the item's
// properties in order ("{0} rounds in the magazine"). SaveableItem::GetDescription fills them in.

#include <string>

#include "framework/core/ReorderableArray.h"

namespace Vardex {

struct ItemDescription {
    std::string Description;
};

using ItemDescriptionList = ReorderableArray<ItemDescription>;

}  // namespace Vardex
