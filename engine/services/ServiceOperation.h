#pragma once
// The result of an asynchronous service call (a permission prompt, a review request). It is finished only
// in the services' callback phase of a later frame, never inside the call that started it. A routine
// waits for it with co_await engine::WaitFor(operation); code without a routine can read IsDone() each
// frame or register OnCompleted.
//
// errorCode 0 means success; any other value comes with its name (errorName) from the service's table.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

template <class T>
class ServiceOperation {
public:
    using Handler = std::function<void(const ServiceOperation&)>;

    bool IsDone() const { return done_; }
    bool IsSuccessful() const { return done_ && errorCode_ == 0; }
    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorName() const { return errorName_; }
    // The value of a successful operation.
    const std::optional<T>& Result() const { return result_; }

    // Called when the operation finishes (at once when it already has).
    void OnCompleted(Handler handler) {
        if (!handler) return;
        if (done_) {
            handler(*this);
            return;
        }
        handlers_.push_back(std::move(handler));
    }

    // For the service backends, from a queued callback only. The first finish wins.
    void Succeed(T value) { Finish(0, {}, std::move(value)); }
    void Fail(int code, std::string name) { Finish(code, std::move(name), std::nullopt); }

private:
    void Finish(int code, std::string name, std::optional<T> value) {
        if (done_) return;
        done_ = true;
        errorCode_ = code;
        errorName_ = std::move(name);
        result_ = std::move(value);
        auto handlers = std::move(handlers_);
        handlers_.clear();
        for (auto& handler : handlers) handler(*this);
    }

    bool done_ = false;
    int errorCode_ = 0;
    std::string errorName_;
    std::optional<T> result_;
    std::vector<Handler> handlers_;
};

template <class T>
Until WaitFor(std::shared_ptr<ServiceOperation<T>> operation) {
    return Until{[operation] { return !operation || operation->IsDone(); }};
}

}  // namespace engine
