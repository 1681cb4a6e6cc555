#pragma once
// Pictures for the item icons of the shared item database, painted once into small textures: a flat
// silhouette per kind of item (a gun's barrel and grip, a blade, three rounds, a red cross, a grenade, a
// torch, a loot token), each in the colour of its item. The database's icons are named sprites without a
// picture until this runs; the inventory, the item wheel and the pickup prompts then show them.

namespace Sandbox {

void PaintItemIcons();

}  // namespace Sandbox
