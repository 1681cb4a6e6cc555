/*
 * Turns JSON files or text into shared controllers and clips, and remembers those that came from
 * files. A load looks in the cache, then runs the read and parse steps inside Guarded, stores a
 * good result and passes it through Report, which fills `error` and logs. Reading one file can
 * call back into LoadController or LoadClip for the files it names, so the loads nest, and one
 * static Cache holds both the results and the chain of files in progress.
 */
#include "engine/animation/AnimationContent.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationJsonReader.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// Controllers and clips have separate maps but share one `loading` list, so a cycle is found
// whichever kinds of file it runs through, even a controller that lists its own file as a clip.
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const AnimatorControllerBase>> controllers;
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::vector<std::string> loading;  // files being read, outermost first
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string Stem(std::string_view path) {
    return std::filesystem::path(path).stem().string();
}

// Only the outermost load logs, so a fault deep in a chain of files is reported once, with the chain.
template <class T>
std::shared_ptr<const T> Report(std::shared_ptr<const T> result, const std::string& text,
                                std::string* error) {
    if (!result) {
        // Guarded has already removed this file from the list, so an empty list means no outer
        // load is waiting. If A has base B and B names a bad clip file C, the calls for C and B
        // only fill `error`, and the call for A logs the text with all three names.
        if (TheCache().loading.empty()) Debug::LogError("Animation content rejected: " + text);
        if (error) *error = text;
    } else if (error) {
        error->clear();
    }
    return result;
}

std::optional<ordered_json> ReadDocument(std::string_view path, std::string& error) {
    std::string why;
    auto text = Resources::ReadText(path, &why);
    if (!text) {
        error = why;
        return std::nullopt;
    }
    return JsonText::Parse(*text, &error);
}

// Runs `load` with `path` marked as being read; refuses a file that is already being read further out.
template <class Load>
auto Guarded(std::string_view path, std::string& error, Load&& load) -> decltype(load()) {
    Cache& cache = TheCache();
    // If A has base B and B has base A, the list is [A, B] when A comes up again, so the second
    // read of A stops here instead of recursing without end. Paths are compared as text.
    if (std::find(cache.loading.begin(), cache.loading.end(), path) != cache.loading.end()) {
        error = "the file refers back to itself";
        return nullptr;
    }
    cache.loading.emplace_back(path);
    auto result = load();
    // Must happen before the caller reaches Report, which takes an empty list to mean the
    // outermost load.
    cache.loading.pop_back();
    return result;
}

std::string Prefixed(std::string_view source, const std::string& error) {
    return source.empty() ? error : std::string(source) + ": " + error;
}

}  // namespace

std::shared_ptr<const AnimatorControllerBase> AnimationContent::LoadController(std::string_view path,
                                                                               std::string* error) {
    AnimatorSystem::Get();  // its shutdown empties the cache
    Cache& cache = TheCache();
    if (auto it = cache.controllers.find(std::string(path)); it != cache.controllers.end()) {
        if (error) error->clear();
        return it->second;
    }
    // Receives the reason from whichever step fails: the guard, the file read, the parse or the
    // reader. Report ignores it when there is a result.
    std::string text;
    auto result = Guarded(path, text, [&]() -> std::shared_ptr<const AnimatorControllerBase> {
        auto json = ReadDocument(path, text);
        if (!json) return nullptr;
        return AnimationJsonReader::ReadController(*json, Stem(path), text);
    });
    // A failed load is not stored, so the next request for the same path reads the file again.
    if (result) cache.controllers.emplace(std::string(path), result);
    return Report(std::move(result), Prefixed(path, text), error);
}

std::shared_ptr<const AnimationClip> AnimationContent::LoadClip(std::string_view path, std::string* error) {
    AnimatorSystem::Get();
    Cache& cache = TheCache();
    if (auto it = cache.clips.find(std::string(path)); it != cache.clips.end()) {
        if (error) error->clear();
        return it->second;
    }
    std::string text;
    auto result = Guarded(path, text, [&]() -> std::shared_ptr<const AnimationClip> {
        auto json = ReadDocument(path, text);
        if (!json) return nullptr;
        return AnimationJsonReader::ReadClip(*json, JsonPath(), Stem(path), text);
    });
    if (result) cache.clips.emplace(std::string(path), result);
    return Report(std::move(result), Prefixed(path, text), error);
}

std::shared_ptr<const AnimatorControllerBase> AnimationContent::ParseController(std::string_view text,
                                                                                std::string_view source,
                                                                                std::string* error) {
    std::string why;
    // `source` joins the chain like a file path, so text that names its own source as its base is
    // refused, and faults in files it loads are logged once, by this call.
    auto result = Guarded(source, why, [&]() -> std::shared_ptr<const AnimatorControllerBase> {
        auto json = JsonText::Parse(text, &why);
        return json ? AnimationJsonReader::ReadController(*json, Stem(source), why) : nullptr;
    });
    return Report(std::move(result), Prefixed(source, why), error);
}

std::shared_ptr<const AnimationClip> AnimationContent::ParseClip(std::string_view text,
                                                                 std::string_view source,
                                                                 std::string* error) {
    std::string why;
    auto result = Guarded(source, why, [&]() -> std::shared_ptr<const AnimationClip> {
        auto json = JsonText::Parse(text, &why);
        return json ? AnimationJsonReader::ReadClip(*json, JsonPath(), Stem(source), why) : nullptr;
    });
    return Report(std::move(result), Prefixed(source, why), error);
}

void AnimationContent::ClearCache() {
    Cache& cache = TheCache();
    // This drops the cache's own references; a controller or clip still held elsewhere lives on
    // through its shared_ptr. The `loading` list is left alone because it belongs to loads in
    // progress.
    cache.controllers.clear();
    cache.clips.clear();
}

}  // namespace engine
