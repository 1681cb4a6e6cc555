#pragma once
// Reads the documents of content/animation/ into clips, controllers and override controllers. Every
// fault is reported as "<key path>: <reason>" with the document's own keys; unknown keys are faults too
// (a misspelt "exitTme" would otherwise be silently lost), except keys starting with "_", which are
// comments. Files that a document names (an override's base, a shared clip) are loaded through
// AnimationContent, so they are shared and cached.

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorControllerBase.h"
#include "engine/io/JsonPath.h"
#include "engine/io/JsonText.h"

namespace engine {

class AnimationJsonReader {
public:
    // A clip object; `fallbackName` names it when it has no "name".
    static std::shared_ptr<AnimationClip> ReadClip(const ordered_json& json, const JsonPath& path,
                                                   std::string_view fallbackName, std::string& error);
    // A controller document, or an override document (one with a "base").
    static std::shared_ptr<const AnimatorControllerBase> ReadController(const ordered_json& json,
                                                                        std::string_view fallbackName,
                                                                        std::string& error);
};

}  // namespace engine
