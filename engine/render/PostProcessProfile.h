#pragma once
// A set of post-processing effects, at most one of each kind, looked up by kind. Volumes share profiles
// through std::shared_ptr; Clone() gives an independent deep copy (a manager that changes effects at run
// time works on a clone and puts the authored profile back when it is done).
//
//   auto profile = std::make_shared<PostProcessProfile>();
//   profile->AddSettings<ColorGrading>().saturation = -100;
//   if (auto* grading = profile->GetSetting<ColorGrading>()) grading->enabled = true;

#include <memory>
#include <string>
#include <vector>

#include "engine/render/PostProcessEffectSettings.h"

namespace engine {

class PostProcessProfile;
using PostProcessProfilePtr = std::shared_ptr<PostProcessProfile>;

class PostProcessProfile {
public:
    PostProcessProfile() = default;
    explicit PostProcessProfile(std::string name) : name(std::move(name)) {}

    std::string name;

    // The effect of that kind, or null.
    template <class T>
    T* GetSetting() const {
        for (const auto& e : effects_)
            if (auto* p = dynamic_cast<T*>(e.get())) return p;
        return nullptr;
    }
    template <class T>
    bool TryGetSettings(T*& out) const {
        out = GetSetting<T>();
        return out != nullptr;
    }
    template <class T>
    bool HasSettings() const {
        return GetSetting<T>() != nullptr;
    }
    // Adds an effect of that kind (enabled) or returns the one already there.
    template <class T>
    T& AddSettings() {
        if (T* existing = GetSetting<T>()) return *existing;
        effects_.push_back(std::make_unique<T>());
        return static_cast<T&>(*effects_.back());
    }
    template <class T>
    void RemoveSettings() {
        std::erase_if(effects_, [](const auto& e) { return dynamic_cast<T*>(e.get()) != nullptr; });
    }
    const std::vector<std::unique_ptr<PostProcessEffectSettings>>& Settings() const { return effects_; }

    // An independent copy of the profile and every effect in it, with the same name.
    PostProcessProfilePtr Clone() const;

private:
    std::vector<std::unique_ptr<PostProcessEffectSettings>> effects_;
};

}  // namespace engine
