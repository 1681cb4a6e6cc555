#pragma once
// The run's game service: one instance that survives scene loads (a second one destroys itself). After
// every scene load it finds the player and the user interface and attaches the one to the other; it loads
// game scenes (StartGame), places the player at a spawn point on respawn, and quits. Found through
// Singleton.
//
//   GameManager::Instance()->StartGame(-1);   // reload the active scene
//
// Without spawn points in the scene the player respawns where it is, facing where it faced.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "framework/core/Player.h"
#include "framework/core/Singleton.h"
#include "framework/player/IPlayerAttachable.h"

namespace Vardex {

class GameManager : public Singleton<GameManager> {
public:
    struct SceneField {
        std::string m_SceneName;
    };

    std::vector<SceneField> m_GameScenes;
    engine::TexturePtr m_CustomCursorTex;
    // Only act when running inside an editor, which this engine does not have.
    bool m_PreloadMaterialsInEditor = false;
    std::vector<engine::MaterialPtr> m_PreloadedMaterials;

    // The scene's player (the first one, found after the scene load, or now if there was none yet).
    Vardex::Player* CurrentPlayer();
    IPlayerAttachable* CurrentInterface() const { return m_CurrentInterface.Get(); }
    const std::vector<engine::MaterialPtr>& PreloadedMaterials() const noexcept {
        return m_PreloadedMaterials;
    }

    // Loads m_GameScenes[index] asynchronously, or the active scene again for -1; the cursor is locked.
    void StartGame(int index);
    // Moves the player to GetSpawnPoint() facing GetSpawnRotation(); the view turns with it.
    void SetPlayerPosition();
    engine::Vector3 GetSpawnPoint();
    engine::Quaternion GetSpawnRotation();
    void Quit();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();

    engine::Ref<Vardex::Player> m_CurrentPlayer;
    engine::Ref<IPlayerAttachable> m_CurrentInterface;
    engine::EventToken m_SceneLoaded;
};

}  // namespace Vardex
