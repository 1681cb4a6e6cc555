#pragma once
// Puts one of the demonstration camera rigs in place of a scene's own view, so any app can let a designer
// look at a level from above (TopDown_Camera), fly through it (FreeFly_Camera) or turn it like a model on
// a stand (CameraRig). The rig is aimed at the middle of what the scene draws; the top-down rig keeps
// above the scene's terrain or, without one, above the colliders under it.
//
//   engine::SceneManager::LoadSceneImmediate(level);
//   if (auto rig = Vardex::Demo::ParseViewRig("orbit")) Vardex::Demo::InstallViewRig(*rig);

#include <optional>
#include <string_view>

#include "engine/math/Bounds.h"

namespace engine {
class Camera;
}

namespace Vardex::Demo {

enum class ViewRig { TopDown, FreeFly, Orbit };

// "topdown", "freefly" or "orbit"; nothing for any other text.
std::optional<ViewRig> ParseViewRig(std::string_view name);
std::string_view ViewRigName(ViewRig rig);

// The box around every active renderer's mesh in the loaded scenes, in world space; an empty box at the
// origin when nothing is drawn.
engine::Bounds DrawnBounds();

// Disables every camera of the loaded scenes and adds the rig with its own camera (tagged "MainCamera",
// with the background of the camera it replaces), looking at the middle of DrawnBounds(). Returns the
// rig's camera.
engine::Camera* InstallViewRig(ViewRig rig);

}  // namespace Vardex::Demo
