#include "engine/services/ServiceOverrides.h"

#include <CLI/CLI.hpp>

#include "engine/services/ServicesSystem.h"

namespace engine {

void ServiceOverrides::AddOptions(CLI::App& cli) {
    cli.add_option("--ad-policy", adPolicy, "How ads end without a window: watch, close or fail");
    cli.add_option("--push-answer", pushAnswer, "The notification permission answer: allow or deny");
    cli.add_option("--review-result", reviewResult, "The store review result: NoError or an error name");
    cli.add_option("--reachability", reachability, "Internet reachability: lan, carrier or none");
    cli.add_option("--platform", platform, "The platform to behave as: android, linux, windows, osx, iphone");
}

void ServiceOverrides::ApplyTo(ServiceSettings& settings) const {
    if (adPolicy) settings.ads.headlessPolicy = *adPolicy;
    if (pushAnswer) settings.push.headlessAnswer = *pushAnswer;
    if (reviewResult) settings.review.requestResult = settings.review.launchResult = *reviewResult;
    if (reachability) settings.reachability = *reachability;
    if (platform) settings.platform = *platform;
}

void ServiceOverrides::ApplyTo(ServicesSystem& system) const {
    ServiceSettings settings = system.Settings();
    ApplyTo(settings);
    system.SetSettings(std::move(settings));
}

}  // namespace engine
