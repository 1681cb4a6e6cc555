/*
 * Runs the store's review flow as a routine and opens the privacy page. ReviewApp makes a client
 * and hands it to RequestReview, which gives control back to the engine at each co_await while the
 * delay, the request and the launch take their time. The player record is written last.
 */
#include "game/services/InAppReview.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/services/ServiceOperation.h"
#include "game/flow/FileHandler.h"
#include "game/flow/PlayerData.h"

void InAppReview::ReviewApp() {
    if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
    m_ReviewManager = std::make_shared<engine::ReviewManager>();
    // The routine holds its own shared pointer, so its client stays alive when a later press
    // replaces m_ReviewManager.
    StartRoutine(RequestReview(m_ReviewManager), "RequestReview");
}

void InAppReview::OpenPrivacyPolicy() {
    engine::Application::OpenURL(privacyPolicyUrl);
}

engine::Routine InAppReview::RequestReview(std::shared_ptr<engine::ReviewManager> client) {
    co_await engine::Seconds{kDelayBeforeRequestSeconds};
    const auto request = client->RequestReviewFlow();
    co_await engine::WaitFor(request);
    // A request that succeeds without a ticket ends here too, since the ticket is dereferenced
    // next.
    if (!request->IsSuccessful() || !request->Result()) {
        engine::Debug::LogError(request->ErrorName());
        co_return;
    }
    m_PlayReviewInfo = *request->Result();
    const auto launch = client->LaunchReviewFlow(*m_PlayReviewInfo);
    co_await engine::WaitFor(launch);
    m_PlayReviewInfo.reset();
    if (!launch->IsSuccessful()) {
        engine::Debug::LogError(launch->ErrorName());
        co_return;
    }
    FileHandler::UpdateJSON<PlayerData>(FileHandler::PlayerDataSaveFileName,
                                        [](PlayerData& record) { record.isReviwed = true; });
}
