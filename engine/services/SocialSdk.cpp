/*
 * Simulates a social SDK: starting up, counting activations and covering the game with a screen.
 * Init queues the start, and opening or closing the screen queues a notice to the hide callback,
 * all through ServicesSystem. The state is shared by every method and lasts until Reset.
 */
#include "engine/services/SocialSdk.h"

#include "engine/core/Debug.h"
#include "engine/services/ServicesSystem.h"

namespace engine {
namespace {

struct SocialState {
    bool initialized = false;
    bool starting = false;
    bool screenOpen = false;
    int activated = 0;
    SocialSdk::HideCallback onHide;
};

SocialState& State() {
    static SocialState state;
    return state;
}

void TellHidden(bool isGameShown) {
    ServicesSystem::Get().Post([isGameShown] {
        // Looks up the callback on delivery, so a notice still queued after Reset finds none and
        // does nothing.
        if (State().onHide) State().onHide(isGameShown);
    });
}

}  // namespace

bool SocialSdk::IsInitialized() {
    return State().initialized;
}

void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHideGame) {
    SocialState& state = State();
    ServicesSystem& system = ServicesSystem::Get();
    if (state.initialized || state.starting) {
        // The hide callback of a repeated Init is ignored. Its completion callback is queued
        // behind the pending start, so it runs once that start is decided.
        if (onInitComplete) system.Post(std::move(onInitComplete));
        return;
    }
    state.starting = true;
    state.onHide = std::move(onHideGame);
    const SocialSettings settings = system.Settings().social;
    system.Post([onInitComplete = std::move(onInitComplete), settings] {
        SocialState& s = State();
        // Reset clears starting, which makes a start that was still queued end here.
        if (!s.starting) return;
        s.starting = false;
        s.initialized = settings.initSucceeds;
        if (onInitComplete) onInitComplete();
        // Checked after the handler, which may have called Reset. With a setting of 2, the screen
        // opens now and closes two seconds later.
        if (s.initialized && settings.screenSecondsAfterInit > 0.0f) {
            OpenScreen();
            ServicesSystem::Get().Post([] { CloseScreen(); }, settings.screenSecondsAfterInit);
        }
    });
}

void SocialSdk::ActivateApp() {
    if (!State().initialized) {
        Debug::LogWarning("Social SDK: app activation reported before the SDK was initialised");
        return;
    }
    ++State().activated;
}

int SocialSdk::ActivatedCount() {
    return State().activated;
}

void SocialSdk::OpenScreen() {
    SocialState& state = State();
    // Ignoring repeated opens keeps the notices paired: one false, then one true.
    if (!state.initialized || state.screenOpen) return;
    state.screenOpen = true;
    TellHidden(false);
}

void SocialSdk::CloseScreen() {
    SocialState& state = State();
    if (!state.screenOpen) return;
    state.screenOpen = false;
    TellHidden(true);
}

bool SocialSdk::IsScreenOpen() {
    return State().screenOpen;
}

void SocialSdk::Reset() {
    State() = SocialState{};
}

}  // namespace engine
