#pragma once
// Animator controllers, override controllers and clips from the JSON files under content/animation/
// (the format is described in content/animation/README.md). Paths are relative to the content folder
// ("animation/guns/Gun.json"), the same inside files (an override's base, a shared clip file). Each file is
// read once and shared; the cache is emptied when the engine shuts down.
//
// A bad file is rejected whole: the call returns null, `error` (when given) receives
// "<file>: <key path>: <reason>", e.g.
//   animation/zombies/Zombie.json: layers[0].states[3].transitions[0].destination: no state named 'Wlak' in
//   this layer
// and the same text is logged once as an error, "Animation content rejected: <error>". Files that refer
// to themselves through their bases are rejected too.

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorControllerBase.h"

namespace engine {

class AnimationContent {
public:
    // A controller, or an override controller when the file has a "base".
    static std::shared_ptr<const AnimatorControllerBase> LoadController(std::string_view path,
                                                                        std::string* error = nullptr);
    static std::shared_ptr<const AnimationClip> LoadClip(std::string_view path, std::string* error = nullptr);

    // The same from text; `source` names the text in errors. Not cached.
    static std::shared_ptr<const AnimatorControllerBase> ParseController(std::string_view text,
                                                                         std::string_view source,
                                                                         std::string* error = nullptr);
    static std::shared_ptr<const AnimationClip> ParseClip(std::string_view text, std::string_view source,
                                                          std::string* error = nullptr);

    static void ClearCache();
};

}  // namespace engine
