/*
 * Keeps one game service alive across scene loads and refreshes its references to the player and
 * the interface whenever a scene arrives. Awake subscribes to the scene event, and that event
 * leads to OnSceneLoaded, which attaches the interface to the player. StartGame triggers the next
 * load, so the same path runs again afterwards. On respawn SetPlayerPosition combines
 * GetSpawnPoint and GetSpawnRotation, both of which fall back to the player's present pose.
 */
#include "framework/player/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Cursor.h"
#include "framework/player/MouseLook.h"
#include "framework/player/PlayerSpawnPoints.h"

namespace Vardex {

void GameManager::Awake() {
    // A duplicate leaves before it subscribes, so a scene load is handled by the surviving
    // instance alone.
    if (Instance() != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    if (m_CustomCursorTex) engine::Cursor::SetCursor(m_CustomCursorTex, engine::Vector2::zero);
    engine::DontDestroyOnLoad(&GetTransform().Root().GetGameObject());
    m_SceneLoaded =
        engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene&) { OnSceneLoaded(); }, this);
}

void GameManager::OnDestroy() {
    engine::SceneManager::sceneLoaded.Unsubscribe(m_SceneLoaded);
}

void GameManager::OnSceneLoaded() {
    // Both references are overwritten even when the search finds nothing, so nothing from the
    // previous scene is carried over.
    m_CurrentPlayer = engine::FindFirstObjectByType<Vardex::Player>();
    m_CurrentInterface = engine::FindFirstObjectByType<IPlayerAttachable>();
    IPlayerAttachable* ui = m_CurrentInterface.Get();
    if (!ui) return;  // a scene without the framework's interface has nothing to attach
    if (Vardex::Player* player = m_CurrentPlayer.Get())
        ui->AttachToPlayer(*player);
    else
        engine::Debug::LogWarning(
            "GameManager: the loaded scene has an interface but no Player to attach it to.");
}

Vardex::Player* GameManager::CurrentPlayer() {
    // A failed search stores null, so the next call searches again and can pick up a player
    // created later.
    if (Vardex::Player* player = m_CurrentPlayer.Get()) return player;
    Vardex::Player* found = engine::FindFirstObjectByType<Vardex::Player>();
    m_CurrentPlayer = found;
    return found;
}

void GameManager::StartGame(int index) {
    // With three scenes, 0 to 2 are known and -1 means reload; -2 or 3 is refused before the
    // cursor is touched.
    const bool known = index >= 0 && index < static_cast<int>(m_GameScenes.size());
    if (index != -1 && !known) {
        engine::Debug::LogWarning("GameManager: there is no game scene " + std::to_string(index) +
                                  " to start.");
        return;
    }
    engine::Cursor::SetVisible(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    if (index == -1)
        engine::SceneManager::LoadSceneAsync(engine::SceneManager::GetActiveScene().BuildIndex());
    else
        engine::SceneManager::LoadSceneAsync(m_GameScenes[static_cast<size_t>(index)].m_SceneName);
}

void GameManager::SetPlayerPosition() {
    Vardex::Player* player = CurrentPlayer();
    if (!player) return;
    // Both values are computed before the player moves, because their fallbacks read its present
    // transform.
    const engine::Vector3 position = GetSpawnPoint();
    const engine::Quaternion rotation = GetSpawnRotation();
    player->GetTransform().SetPositionAndRotation(position, rotation);
    // The view turns with the player, or its own yaw would turn the player back in the next look step.
    if (auto* look = player->GetComponentInChildren<MouseLook>(true)) {
        // Pitch is kept and yaw alone is replaced: facing 90 degrees about y stores 90, and the
        // next look step adds its input to that.
        engine::Vector2 angles = look->LookAngles();
        angles.y = rotation.EulerAngles().y;
        look->SetLookAngles(angles);
    }
}

engine::Vector3 GameManager::GetSpawnPoint() {
    Vardex::Player* player = CurrentPlayer();
    const engine::Vector3 current = player ? player->GetTransform().Position() : engine::Vector3::zero;
    const auto* spawnPoints = engine::FindFirstObjectByType<PlayerSpawnPoints>();
    if (!spawnPoints) return current;
    const engine::Vector3 point = spawnPoints->GetRandomSpawnPoint();
    // A zero vector stands for no point, so spawn points must stay off the exact world origin.
    return point == engine::Vector3::zero ? current : point;
}

engine::Quaternion GameManager::GetSpawnRotation() {
    if (!engine::FindFirstObjectByType<PlayerSpawnPoints>()) {
        Vardex::Player* player = CurrentPlayer();
        return player ? player->GetTransform().Rotation() : engine::Quaternion::identity;
    }
    // This pick is separate from the one in GetSpawnPoint, so the facing is not tied to the chosen
    // point.
    return PlayerSpawnPoints::GetRandomRotation();
}

void GameManager::Quit() {
    engine::Application::Quit();
}

}  // namespace Vardex
