#pragma once
// The loading scene's component: looks up in the player record which level to play and loads it in the
// background, showing the progress as "Loading ... \n40%". Every change of level goes through here: the
// caller stores the wanted build index in the record's currentGameLevel and loads the loading scene.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class LoadingManager : public engine::Behaviour {
public:
    // Build index of the scene to load next; overwritten from the player record when the scene starts.
    static inline int32_t loadSceneIndex = 1;

    // Build index the next start of the loading scene loads instead of the stored level, once (the
    // command line's --level); -1 for none.
    static inline int32_t startLevelOverride = -1;

    // When set, the loading scene shows its progress and loads nothing (deadstop --hold-loading: a look at
    // the loading scene and, offline, its connection-lost panel).
    static inline bool holdForLook = false;

    // Shown by ShowConnectionLostPanel (settings): the panel and its fading group.
    engine::Ref<engine::GameObject> connectionLostPanel;
    engine::Ref<engine::CanvasGroup> connectionLostPanelCanvasGrp;
    // Shows the loading progress.
    engine::Ref<engine::Text> progressText;

    void Start() override;

    // Picks the level from the player record (creating the record when there is none), or the start
    // level override, and starts loading it. An index that names no level or closing scene loads
    // build index 2 instead.
    void LoadTheLevel();
    // How every other scene changes level: stores `buildIndex` in loadSceneIndex and in the record's
    // currentGameLevel (nothing is written when there is no record) and loads the loading scene at the
    // end of the frame.
    static void LoadLevelThroughLoadingScene(int32_t buildIndex);
    // After 5 seconds of game time shows the connection-lost panel and fades it in over 2 seconds.
    void ShowConnectionLostPanel();
    void QuitGame();

    // The shown percentage for a load progress of 0 .. 0.9 (1 once done): 100 already at 0.9, never more.
    static float ProgressPercent(float progress);

private:
    engine::Routine LoadAsynchronously(int32_t sceneIndex);
    engine::Routine ShowConnectionLostPanelLater();
    void ShowProgress(float progress);
};
