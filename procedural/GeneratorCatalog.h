#pragma once
// A description of every primitive generator for tools: its command name, its component, and each
// setting with its type, default (read from the settings struct, so it is the component's default), the
// editor's slider range and group label, and the values a build accepts as given. A tool fills the values,
// checks them with Validate and builds the mesh through the same builder the component uses.
//
//   const GeneratorInfo* torus = GeneratorCatalog::Find("torus");
//   std::vector<double> values = torus->Defaults();
//   if (auto error = GeneratorCatalog::Validate(*torus, values); error.empty()) mesh = torus->build(values);

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/Mesh.h"

namespace procedural {

enum class SettingType { Bool, Int, Float };

// The values a build takes as they are. Anything outside would be changed by the builder (raised to its
// minimum segment count, say) or gives a broken shape (a negative size), so a tool rejects it.
struct SettingLimits {
    double minimum = -1e300;
    bool minimumExclusive = false;  // true: the value must be greater than minimum
    double maximum = 1e300;
};

struct SettingInfo {
    std::string_view name;   // the field name, and the tool's flag (--name)
    std::string_view alias;  // a second, shorter flag name; empty if none
    SettingType type = SettingType::Float;
    double defaultValue = 0;
    double sliderMin = 0, sliderMax = 0;  // the editor's range; both 0 for booleans
    std::string_view group;               // the editor heading shown before this setting; empty if none
    SettingLimits limits;
};

struct GeneratorInfo {
    std::string_view name;       // the tool's command name, e.g. "torus"
    std::string_view component;  // e.g. "TorusGenerator"
    std::vector<SettingInfo> settings;
    // Builds the mesh from one value per setting, in the order of `settings` (booleans as 0 or 1).
    std::function<engine::Mesh(std::span<const double>)> build;
    // Checks that values valid one by one also fit together; empty when they do.
    std::function<std::string(std::span<const double>)> checkTogether;

    std::vector<double> Defaults() const;
    // The index of the setting with that name or alias, or -1.
    int IndexOf(std::string_view settingName) const;
};

class GeneratorCatalog {
public:
    // The eleven generators: box, chair, table, stairs, wedge, cylinder, cone, sphere, icosphere, torus,
    // torusknot.
    static const std::vector<GeneratorInfo>& All();
    static const GeneratorInfo* Find(std::string_view name);
    // Empty when every value is a finite number within its setting's limits (integers whole) and the values
    // fit together; otherwise one line naming the first bad setting, e.g.
    // "--tubeRadius must be at least 0.01 (got -1)".
    static std::string Validate(const GeneratorInfo& generator, std::span<const double> values);
};

}  // namespace procedural
