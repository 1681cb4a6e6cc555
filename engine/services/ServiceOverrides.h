#pragma once
// Command-line flags that override services.json for one run, so a headless run can take any path:
//   --ad-policy watch|close|fail   --push-answer allow|deny   --review-result NAME
//   --reachability lan|carrier|none   --platform android|linux|...
//
//   engine::ServiceOverrides overrides;
//   overrides.AddOptions(cli);
//   ...
//   ServicesSystem::Get().LoadSettings();
//   overrides.ApplyTo(ServicesSystem::Get());

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace engine {

class ServicesSystem;
struct ServiceSettings;

struct ServiceOverrides {
    std::optional<std::string> adPolicy;
    std::optional<std::string> pushAnswer;
    std::optional<std::string> reviewResult;  // both review steps
    std::optional<std::string> reachability;
    std::optional<std::string> platform;

    // Each flag takes exactly the texts its setting accepts; anything else is a usage error that names
    // the flag and the accepted texts.
    void AddOptions(CLI::App& cli);
    // Overwrites the given fields.
    void ApplyTo(ServiceSettings& settings) const;
    // ApplyTo the system's settings and hands them to the system again.
    void ApplyTo(ServicesSystem& system) const;
};

}  // namespace engine
