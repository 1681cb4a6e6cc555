/*
 * Runs the two steps of a store review, request and launch, over a shared list of issued tickets.
 * A request that passes the platform, settings and reachability checks records a ticket for its
 * client and delivers the number after the configured latency. A launch must present that ticket,
 * which is removed from the list, and then either waits for the dialog or succeeds by itself.
 * Results are delivered through ServicesSystem::Post, so no operation is finished inside the call
 * that created it.
 */
#include "engine/services/ReviewManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/services/ServiceScreens.h"
#include "engine/services/ServicesSystem.h"

namespace engine {
namespace {

struct Ticket {
    uint64_t ticket;
    uint64_t client;
};

struct ReviewState {
    uint64_t nextClient = 1;
    // Starts at 1, so a default ReviewInfo, whose ticket is 0, matches no issued ticket.
    uint64_t nextTicket = 1;
    std::vector<Ticket> issued;  // tickets not yet used
    // Launches waiting for the dialog to close, each with the info it will hand back; not empty
    // means the dialog counts as open.
    std::vector<std::pair<std::shared_ptr<ServiceOperation<ReviewInfo>>, ReviewInfo>> dialogWaiting;
};

ReviewState& State() {
    static ReviewState state;
    return state;
}

// A settings text that is no known code name becomes InternalError, so a misspelt name shows up as
// a failure and not as success.
ReviewErrorCode Configured(const std::string& name) {
    return ParseReviewErrorCode(name).value_or(ReviewErrorCode::InternalError);
}

void FailLater(const std::shared_ptr<ServiceOperation<ReviewInfo>>& operation, ReviewErrorCode code,
               double delay) {
    ServicesSystem::Get().Post(
        [operation, code] { operation->Fail(static_cast<int>(code), ReviewErrorCodeName(code)); }, delay);
}

}  // namespace

// Each constructed manager draws its own client number; a copy keeps the number and can use the
// same tickets.
ReviewManager::ReviewManager() : client_(State().nextClient++) {}

std::shared_ptr<ServiceOperation<ReviewInfo>> ReviewManager::RequestReviewFlow() {
    auto operation = std::make_shared<ServiceOperation<ReviewInfo>>();
    ServicesSystem& system = ServicesSystem::Get();
    const ReviewSettings& settings = system.Settings().review;
    ReviewErrorCode code = Configured(settings.requestResult);
    // The platform outranks the setting, and reachability matters only when the setting asks for
    // success. On Android without internet, NoError turns into NetworkError but a configured
    // ServiceUnavailable stays; elsewhere both end as StoreNotFound.
    if (Application::Platform() != RuntimePlatform::Android)
        code = ReviewErrorCode::StoreNotFound;
    else if (code == ReviewErrorCode::NoError && !Application::IsInternetReachable())
        code = ReviewErrorCode::NetworkError;
    if (code != ReviewErrorCode::NoError) {
        FailLater(operation, code, settings.latencySeconds);
        return operation;
    }
    const Ticket ticket{State().nextTicket++, client_};
    // Recorded at once, although the caller learns the number only when the operation succeeds
    // after the latency.
    State().issued.push_back(ticket);
    system.Post([operation, ticket] { operation->Succeed(ReviewInfo{ticket.ticket}); },
                settings.latencySeconds);
    return operation;
}

std::shared_ptr<ServiceOperation<ReviewInfo>> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto operation = std::make_shared<ServiceOperation<ReviewInfo>>();
    ServicesSystem& system = ServicesSystem::Get();
    ReviewState& state = State();
    const double delay = system.Settings().review.latencySeconds;
    // A ticket is good once, and only for the client that asked for it.
    auto it = std::find_if(state.issued.begin(), state.issued.end(),
                           [&](const Ticket& t) { return t.ticket == info.ticket && t.client == client_; });
    if (it == state.issued.end()) {
        FailLater(operation, ReviewErrorCode::InvalidRequest, delay);
        return operation;
    }
    // Used up before launchResult is looked at, so a launch that fails by configuration also costs
    // the ticket and a retry needs a new request.
    state.issued.erase(it);
    const ReviewErrorCode code = Configured(system.Settings().review.launchResult);
    if (code != ReviewErrorCode::NoError) {
        FailLater(operation, code, delay);
        return operation;
    }
    if (system.Screens()) {
        state.dialogWaiting.emplace_back(operation, info);
        // Only the first waiting launch opens the dialog; later ones join the list and end with
        // it.
        if (state.dialogWaiting.size() == 1) {
            system.Post([] {
                if (IServiceScreens* screens = ServicesSystem::Get().Screens()) screens->ShowReviewDialog();
            });
        }
        return operation;
    }
    system.Post([operation, info] { operation->Succeed(info); }, delay);
    return operation;
}

void ReviewManager::FinishReviewDialog() {
    auto waiting = std::move(State().dialogWaiting);
    State().dialogWaiting.clear();
    if (waiting.empty()) return;
    ServicesSystem::Get().Post([waiting] {
        for (const auto& [operation, info] : waiting) operation->Succeed(info);
    });
}

bool ReviewManager::IsDialogOpen() {
    return !State().dialogWaiting.empty();
}

void ReviewManager::Reset() {
    State() = ReviewState{};
}

}  // namespace engine
