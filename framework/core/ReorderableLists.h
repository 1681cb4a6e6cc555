#pragma once
// The named lists the settings editor offers, each a ReorderableArray of one element type: plain values,
// scene objects (held by Ref) and engine assets (held by their shared pointers). The item lists
// (ItemGeneratorList, ItemDescriptionList, ItemPropertyList) are named next to their element types in
// framework/items.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"
#include "framework/core/ReorderableArray.h"

namespace engine {
class RectTransform;
class ParticleSystem;
}  // namespace engine

namespace Vardex {

class PoolableObject;

using BooleanList = ReorderableArray<bool>;
using IntegerList = ReorderableArray<int>;
using FloatList = ReorderableArray<float>;
using StringList = ReorderableArray<std::string>;
using Vector2List = ReorderableArray<engine::Vector2>;
using Vector3List = ReorderableArray<engine::Vector3>;
using QuaternionList = ReorderableArray<engine::Quaternion>;
using TransformList = ReorderableArray<engine::Ref<engine::Transform>>;
using RectTransformList = ReorderableArray<engine::Ref<engine::RectTransform>>;
using TextureList = ReorderableArray<engine::TexturePtr>;
using PooledObjectList = ReorderableArray<engine::Ref<PoolableObject>>;
using AudioClipList = ReorderableArray<engine::AudioClipPtr>;
using ParticleSystemList = ReorderableArray<engine::Ref<engine::ParticleSystem>>;

}  // namespace Vardex
