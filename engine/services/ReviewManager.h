#pragma once
// The store's in-app review service. A client asks for a review flow (an asynchronous operation that
// ends with an error code, or with a ticket), then launches the flow with that ticket (another operation
// that ends with an error code). In a window the launch shows the rating dialog and ends when it closes;
// headless it ends at once. The review.requestResult and review.launchResult settings name the result
// each step gives (NoError or an error code name), so every path can be taken offline. Only Android has
// the store: elsewhere a request fails with StoreNotFound. A ticket serves one launch, of the client
// that asked for it.

#include <cstdint>
#include <memory>

#include "engine/services/ReviewError.h"
#include "engine/services/ServiceOperation.h"

namespace engine {

struct ReviewInfo {
    uint64_t ticket = 0;
};

class ReviewManager {
public:
    ReviewManager();

    std::shared_ptr<ServiceOperation<ReviewInfo>> RequestReviewFlow();
    // ReviewInfo of the launch's result carries the ticket that was used.
    std::shared_ptr<ServiceOperation<ReviewInfo>> LaunchReviewFlow(const ReviewInfo& info);

    // The review dialog closed (the screens call this).
    static void FinishReviewDialog();
    static bool IsDialogOpen();

    static void Reset();

private:
    uint64_t client_;
};

}  // namespace engine
