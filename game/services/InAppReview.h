#pragma once
// The store's rating dialog and the studio's privacy-policy page, for two buttons. ReviewApp (Android
// only; elsewhere nothing happens) waits a second, asks the store for a review flow, launches it with
// the ticket it got, and once both steps ended without error marks the player record as reviewed
// (isReviwed). An error of either step is logged by its name and ends the flow with nothing written;
// nothing is retried. The game never learns whether the player actually rated.
//
// Each press starts its own flow with its own client: a second press while one runs does not take the
// ticket from the first.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/services/ReviewManager.h"

class InAppReview : public engine::Behaviour {
public:
    // The client of the latest press.
    std::shared_ptr<engine::ReviewManager> m_ReviewManager;
    // The ticket of the flow in progress, kept only between its request and its launch.
    std::optional<engine::ReviewInfo> m_PlayReviewInfo;
    // The web address of the privacy-policy page (setting; the game fills it from services.json).
    std::string privacyPolicyUrl = "ENTER_PRIVACY_POLICY_URL_HERE";

    static constexpr float kDelayBeforeRequestSeconds = 1.0f;

    void ReviewApp();
    void OpenPrivacyPolicy();

private:
    engine::Routine RequestReview(std::shared_ptr<engine::ReviewManager> client);
};
