/*
 * Checks the connection each frame until the first failure, then disables itself, even with no
 * manager bound.
 */
#include "game/flow/ConnectionWatch.h"

#include "engine/core/Application.h"
#include "game/flow/LoadingManager.h"

void ConnectionWatch::Update() {
    if (engine::Application::IsInternetReachable()) return;
    if (LoadingManager* loading = manager.Get()) loading->ShowConnectionLostPanel();
    SetEnabled(false);  // once per loading scene
}
