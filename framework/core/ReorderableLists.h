#pragma once
// The named lists the settings editor offers, each a ReorderableArray of one element type. Lists of
// element types that live in later modules (rect transforms, textures, audio clips, particle systems,
// item generators, item descriptions and properties) are named next to those types.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/core/ReorderableArray.h"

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
using PooledObjectList = ReorderableArray<engine::Ref<PoolableObject>>;

}  // namespace Vardex
