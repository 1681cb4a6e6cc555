/*
 * Collects permission prompts and finishes them together with one answer. RequestPermission adds
 * an operation to a list in shared state, and the first one there opens the dialog or, without
 * screens, posts the configured answer. Both routes end in AnswerPermission, which empties the
 * list and completes the operations from a posted callback. Initialize has to succeed first, or a
 * request fails with NotInitialized.
 */
#include "engine/services/PushNotifications.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/services/Guid.h"
#include "engine/services/ServiceScreens.h"
#include "engine/services/ServicesSystem.h"

namespace engine {
namespace {

struct PushState {
    std::string appId;
    bool initialized = false;
    // Prompts without an answer yet; while this is not empty, later requests join it instead of
    // asking again.
    std::vector<std::shared_ptr<ServiceOperation<bool>>> waiting;
};

PushState& State() {
    static PushState state;
    return state;
}

}  // namespace

bool PushNotifications::Initialize(std::string_view appId) {
    PushState& state = State();
    if (!Guid::IsValid(appId)) {
        Debug::LogError("Push: the application id is not a 36-character GUID; notifications stay off");
        return false;
    }
    state.appId = std::string(appId);
    state.initialized = true;
    return true;
}

bool PushNotifications::IsInitialized() {
    return State().initialized;
}
const std::string& PushNotifications::AppId() {
    return State().appId;
}

std::shared_ptr<ServiceOperation<bool>> PushNotifications::RequestPermission() {
    auto operation = std::make_shared<ServiceOperation<bool>>();
    ServicesSystem& system = ServicesSystem::Get();
    if (!State().initialized) {
        // Posted rather than failed here, so the caller receives an operation that is still
        // pending.
        system.Post([operation] {
            operation->Fail(static_cast<int>(PushErrorCode::NotInitialized), "NotInitialized");
        });
        return operation;
    }
    PushState& state = State();
    const bool first = state.waiting.empty();
    state.waiting.push_back(operation);
    if (!first) return operation;  // one dialog answers every prompt waiting for it
    if (system.Screens()) {
        system.Post([] {
            if (IServiceScreens* screens = ServicesSystem::Get().Screens())
                screens->AskNotificationPermission();
        });
    } else {
        // The setting is read now, not when the callback runs; prompts that join before then get
        // the same answer.
        const bool allowed = system.Settings().PushAllows();
        system.Post([allowed] { AnswerPermission(allowed); });
    }
    return operation;
}

void PushNotifications::AnswerPermission(bool allowed) {
    // Emptied before the operations complete, so a request made from a completion handler counts
    // as first and opens a new prompt.
    auto waiting = std::move(State().waiting);
    State().waiting.clear();
    if (waiting.empty()) return;
    // A dialog answers from the pointer phase: the prompts still finish in the callback phase.
    ServicesSystem::Get().Post([waiting, allowed] {
        for (const auto& operation : waiting) operation->Succeed(allowed);
    });
}

bool PushNotifications::IsPromptOpen() {
    return !State().waiting.empty();
}

void PushNotifications::Reset() {
    PushState& state = State();
    state.appId.clear();
    state.initialized = false;
    state.waiting.clear();
}

}  // namespace engine
