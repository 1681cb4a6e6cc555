/*
 * Turns optional command-line flags into changes to the service settings. AddOptions binds each
 * flag to a field and checks its text against the list the settings accept; ApplyTo then copies
 * over just the fields that were given. Parsing has to happen between the two, and settings loaded
 * after ApplyTo are not covered by it.
 */
#include "engine/services/ServiceOverrides.h"

#include <CLI/CLI.hpp>

#include "engine/services/ServiceSettings.h"
#include "engine/services/ServicesSystem.h"

namespace engine {

namespace {

// A flag takes exactly the texts its setting accepts; anything else is a usage error naming them.
CLI::Validator OneOf(std::string_view key) {
    const std::vector<std::string> accepted = ServiceSettings::Accepted(key);
    std::string list;
    for (const std::string& name : accepted) list += (list.empty() ? "" : ", ") + name;
    // CLI11 takes an empty return as valid and other text as the error message. The lambda owns
    // copies of the list because it runs at parse time, after this function has returned.
    return CLI::Validator(
        [accepted, list](std::string& text) -> std::string {
            for (const std::string& name : accepted)
                if (name == text) return {};
            return "expected one of " + list + "; got '" + text + "'";
        },
        "{" + list + "}");
}

}  // namespace

void ServiceOverrides::AddOptions(CLI::App& cli) {
    // CLI11 keeps references to these members, so this object must stay in place until parsing is
    // done.
    cli.add_option("--ad-policy", adPolicy, "How ads end without a window")
        ->check(OneOf("ads.headlessPolicy"));
    cli.add_option("--push-answer", pushAnswer, "The notification permission answer")
        ->check(OneOf("push.headlessAnswer"));
    cli.add_option("--review-result", reviewResult, "The store review result")
        ->check(OneOf("review.requestResult"));
    cli.add_option("--reachability", reachability, "Internet reachability")->check(OneOf("reachability"));
    cli.add_option("--platform", platform, "The platform to behave as")->check(OneOf("platform"));
}

void ServiceOverrides::ApplyTo(ServiceSettings& settings) const {
    if (adPolicy) settings.ads.headlessPolicy = *adPolicy;
    if (pushAnswer) settings.push.headlessAnswer = *pushAnswer;
    // One flag sets both steps. With an error name the request already fails, so no ticket is
    // issued for a launch.
    if (reviewResult) settings.review.requestResult = settings.review.launchResult = *reviewResult;
    if (reachability) settings.reachability = *reachability;
    if (platform) settings.platform = *platform;
}

void ServiceOverrides::ApplyTo(ServicesSystem& system) const {
    // Works on a copy, so settings without a flag go back to the system unchanged.
    ServiceSettings settings = system.Settings();
    ApplyTo(settings);
    system.SetSettings(std::move(settings));
}

}  // namespace engine
