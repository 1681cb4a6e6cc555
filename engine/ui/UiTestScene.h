#pragma once
// The interface test page: one screen with every widget of the interface module — buttons (one locked),
// a slider, a toggle, labels (rich text, "∞", a line feed), plain, filled, sliced and aspect-kept images,
// a row, a column and a grid laid out by layout groups, a half-faded canvas group, a turned needle and a
// box that can be dragged — each wired to a label that reports what happened. It is built into the active
// scene, so a scene builder (or a test) calls it:
//
//   SceneManager::SetBuildList({{"UiTest", [](Scene&) { engine::BuildUiTestScene(); }}});
//   SceneManager::LoadSceneImmediate(0);
//
// The page is laid out for a 1280x720 reference screen and scaled to fit the real one.

namespace engine {

class Canvas;

// Builds the page and returns its canvas.
Canvas* BuildUiTestScene();

}  // namespace engine
