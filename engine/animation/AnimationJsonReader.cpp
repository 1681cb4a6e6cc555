/*
 * Builds clips, controllers and override controllers from parsed JSON and stops at the first
 * fault, with an error that names the key path. The small Read functions share one contract: an
 * absent optional key succeeds and leaves the caller's default, while a present but wrong value
 * fails. ReadController hands a file with a "base" to ReadOverride; otherwise it reads parameters,
 * clips and layers in that order, since states look up their clips by name, and ends with
 * Finalize. Clip files and bases go back through AnimationContent, which caches them and stops
 * cycles.
 */
#include "engine/animation/AnimationJsonReader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/animation/AnimationContent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/io/JsonNumber.h"
#include "engine/math/StdCompat.h"

namespace engine {
namespace {

using Keys = std::initializer_list<std::string_view>;

// A JsonPath borrows its parent: every level a loop keeps is a named variable, never a temporary.

bool Fail(std::string& error, const JsonPath& path, std::string_view what) {
    // Returning false lets a bool reader fail in one statement, `return Fail(...)`. Functions that
    // return a pointer call it and then return nullptr themselves.
    error = path.Error(what);
    return false;
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// The shortest text that reads back as the same float: "0", "0.5", "1e+30".
std::string NumberText(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    // 32 characters are more than the shortest form of a float needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The value must be an object whose keys are all known (or comments, starting with '_').
bool CheckObject(const ordered_json& json, const JsonPath& path, Keys known, std::string& error) {
    if (!json.is_object()) return Fail(error, path, "expected an object");
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') continue;
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string list;
        // Puts the separator before every name but the first, giving for example "name, type,
        // default".
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        return Fail(error, path.Key(key), "unknown key (expected one of: " + list + ")");
    }
    return true;
}

// The pointer leads into `json` and is good only while that document lives unchanged. A key whose
// value is null still counts as present, so "loop": null fails the type check instead of meaning
// the default.
const ordered_json* Find(const ordered_json& json, std::string_view key) {
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

bool ReadString(const ordered_json& json, std::string_view key, const JsonPath& path, std::string& out,
                std::string& error, bool required = false) {
    const ordered_json* v = Find(json, key);
    if (!v) return required ? Fail(error, path.Key(key), "missing") : true;
    // Since an empty text is refused, an `out` that started empty and is still empty after success
    // means the key was absent. ReadController relies on this for a state's "clip".
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        return Fail(error, path.Key(key), "expected a text that is not empty");
    out = v->get<std::string>();
    return true;
}

bool ReadBool(const ordered_json& json, std::string_view key, const JsonPath& path, bool& out,
              std::string& error) {
    const ordered_json* v = Find(json, key);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(error, path.Key(key), "expected true or false");
    out = v->get<bool>();
    return true;
}

bool ToFloat(const ordered_json& v, float& out) {
    // The isfinite test keeps infinities and NaN out of times, values and weights. `out` may
    // already have been written when this returns false, so callers must drop it on failure.
    return v.is_number() && JsonNumber::ToFloat(v, out) && std::isfinite(out);
}

// A number within [low, high] (inclusive).
bool ReadFloat(const ordered_json& json, std::string_view key, const JsonPath& path, float& out,
               std::string& error, float low = -std::numeric_limits<float>::max(),
               float high = std::numeric_limits<float>::max(), bool required = false) {
    const ordered_json* v = Find(json, key);
    if (!v) return required ? Fail(error, path.Key(key), "missing") : true;
    // Read into a local so that `out` keeps its default unless the number is finite and in range.
    float f = 0.0f;
    if (!ToFloat(*v, f)) return Fail(error, path.Key(key), "expected a number");
    if (f < low || f > high) {
        // The largest float as `high` means there is no upper limit, so the message names the
        // lower one alone. A call that leaves both limits at their defaults cannot get here,
        // because no finite float lies outside them.
        if (high == std::numeric_limits<float>::max())
            return Fail(error, path.Key(key), "expected a number of " + NumberText(low) + " or more");
        return Fail(error, path.Key(key),
                    "expected a number from " + NumberText(low) + " to " + NumberText(high));
    }
    out = f;
    return true;
}

// Null when the key is absent; an error when it is there but not an array.
bool ReadArray(const ordered_json& json, std::string_view key, const JsonPath& path, const ordered_json*& out,
               std::string& error, bool required = false) {
    out = Find(json, key);
    // Success with a null `out` is possible when the key is optional, so callers test the pointer
    // before looping. With `required` set, success means a real array.
    if (!out) return required ? Fail(error, path.Key(key), "missing") : true;
    if (!out->is_array()) return Fail(error, path.Key(key), "expected an array");
    return true;
}

// Slopes of the straight segments on each side of every key without explicit tangents.
void MakeLinear(std::vector<Keyframe>& frames, const std::vector<bool>& explicitTangents) {
    // For keys (0, 0), (1, 2) and (3, 2) the segment slopes are 2 and 0. The first key gets 2 on
    // both sides, the middle one 2 in and 0 out, and the last one 0 on both sides.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (explicitTangents[i]) continue;
        // The divisor is above zero because ReadCurve refuses a key whose time is not later than
        // the one before it.
        auto slope = [&](size_t a, size_t b) {
            return (frames[b].value - frames[a].value) / (frames[b].time - frames[a].time);
        };
        // The first key has no segment on its left and borrows the one on its right; a lone key
        // has neither and gets 0. In the same way the last key reuses its left slope for the right
        // side.
        const float left = i > 0 ? slope(i - 1, i) : (frames.size() > 1 ? slope(0, 1) : 0.0f);
        const float right = i + 1 < frames.size() ? slope(i, i + 1) : left;
        frames[i].inTangent = left;
        frames[i].outTangent = right;
    }
}

// Works out the target, the tangent style and the keys, and touches the clip only after all of
// them have passed. A failure therefore leaves the clip without this curve, though earlier curves
// stay in it until the caller drops the whole clip.
bool ReadCurve(const ordered_json& json, const JsonPath& path, AnimationClip& clip, std::string& error) {
    if (!CheckObject(json, path, {"path", "property", "float", "keys", "tangents"}, error)) return false;
    std::string target;
    // Not read with ReadString, which refuses an empty text: here "" is valid and means the
    // animator's own object, the same as leaving the key out.
    if (const ordered_json* p = Find(json, "path")) {
        if (!p->is_string()) return Fail(error, path.Key("path"), "expected a text");
        target = p->get<std::string>();
    }
    const ordered_json* property = Find(json, "property");
    const ordered_json* floatName = Find(json, "float");
    // The two tests are equal when both keys are present or both are absent, and either case is an
    // error.
    if ((property != nullptr) == (floatName != nullptr))
        return Fail(error, path, "a curve needs either \"property\" or \"float\"");
    AnimatedProperty animated = AnimatedProperty::Float;
    std::string name;
    if (property) {
        const auto parsed =
            property->is_string() ? AnimatedPropertyFromName(property->get<std::string>()) : std::nullopt;
        if (!parsed)
            return Fail(
                error, path.Key("property"),
                "expected one of localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, active");
        animated = *parsed;
    } else if (!ReadString(json, "float", path, name, error)) {
        return false;
    }

    std::string tangents = "flat";
    if (!ReadString(json, "tangents", path, tangents, error)) return false;
    if (tangents != "flat" && tangents != "linear" && tangents != "step")
        return Fail(error, path.Key("tangents"), "expected \"flat\", \"linear\" or \"step\"");
    // An active flag without "tangents" becomes a step curve without complaint. Writing "flat" or
    // "linear" for it is an error, so the file cannot ask for something it would not get.
    if (animated == AnimatedProperty::Active && Find(json, "tangents") && tangents != "step")
        return Fail(error, path.Key("tangents"), "an active flag changes in steps only");
    const bool step = tangents == "step" || animated == AnimatedProperty::Active;

    const ordered_json* keys = nullptr;
    if (!ReadArray(json, "keys", path, keys, error, true)) return false;
    const JsonPath keysPath = path.Key("keys");
    if (keys->empty()) return Fail(error, keysPath, "a curve needs at least one key");
    std::vector<Keyframe> frames;
    std::vector<bool> explicitTangents;
    for (size_t i = 0; i < keys->size(); ++i) {
        const JsonPath at = keysPath.Index(i);
        const ordered_json& k = (*keys)[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            return Fail(error, at, "expected [time, value] or [time, value, inTangent, outTangent]");
        // Tangents start at 0, so a two-number key such as [0.5, 1] is flat on both sides unless
        // the style below changes it.
        float v[4] = {0, 0, 0, 0};
        for (size_t c = 0; c < k.size(); ++c)
            if (!ToFloat(k[c], v[c])) return Fail(error, at.Index(c), "expected a number");
        if (v[0] < 0.0f) return Fail(error, at.Index(0), "expected a time of 0 or more");
        // Equal times are refused as well as falling ones. MakeLinear divides by the difference,
        // and the clip's automatic length takes the last key as the latest.
        if (!frames.empty() && !(v[0] > frames.back().time))
            return Fail(error, at.Index(0), "key times must increase from key to key");
        frames.push_back(Keyframe{v[0], v[1], v[2], v[3]});
        // Remembers which keys brought their own tangents. In a linear curve [1, 2, 0, 0] keeps
        // its zeros, while [1, 2] gets the slopes of its neighbouring segments.
        explicitTangents.push_back(k.size() == 4);
    }
    if (step) {
        const float inf = std::numeric_limits<float>::infinity();
        // A step is stored as infinite tangents on every key, so tangents given in four-number
        // keys are overwritten too.
        for (Keyframe& f : frames) f.inTangent = f.outTangent = inf;
    } else if (tangents == "linear") {
        MakeLinear(frames, explicitTangents);
    }

    // Has to come before the Set calls: they would quietly replace the earlier curve, and the
    // file's mistake would go unnoticed. `name` is empty for everything but float properties, so
    // it does not disturb the comparison for transform channels.
    for (const AnimationCurveBinding& b : clip.Curves())
        if (b.path == target && b.property == animated && b.propertyName == name)
            return Fail(error, path,
                        "another curve of this clip drives the same property of " + Quote(target));
    if (property)
        clip.SetCurve(std::move(target), animated, AnimationCurve(frames));
    else
        clip.SetFloatCurve(std::move(target), std::move(name), AnimationCurve(frames));
    return true;
}

bool ReadEvent(const ordered_json& json, const JsonPath& path, AnimationClip& clip, std::string& error) {
    if (!CheckObject(json, path, {"time", "function", "int", "float", "bool", "string"}, error)) return false;
    AnimationEvent event;
    // The time is required and 0 or more, and ReadFloat lets only finite values through, so
    // AddEvent will not refuse the event at the end.
    if (!ReadFloat(json, "time", path, event.time, error, 0.0f, std::numeric_limits<float>::max(), true))
        return false;
    if (!ReadString(json, "function", path, event.functionName, error, true)) return false;
    // Counts the argument keys found. Each one is type-checked and stored as it comes, so a wrong
    // type is reported before the complaint about having more than one, and no event with two
    // arguments reaches the clip.
    int arguments = 0;
    if (const ordered_json* v = Find(json, "int")) {
        // A number stored as floating point is refused here rather than rounded.
        if (!v->is_number_integer() || !std::in_range<int>(v->get<int64_t>()))
            return Fail(error, path.Key("int"), "expected a 32-bit integer");
        event.argument = static_cast<int>(v->get<int64_t>());
        ++arguments;
    }
    if (const ordered_json* v = Find(json, "float")) {
        float f = 0.0f;
        if (!ToFloat(*v, f)) return Fail(error, path.Key("float"), "expected a number");
        event.argument = f;
        ++arguments;
    }
    if (const ordered_json* v = Find(json, "bool")) {
        if (!v->is_boolean()) return Fail(error, path.Key("bool"), "expected true or false");
        event.argument = v->get<bool>();
        ++arguments;
    }
    if (const ordered_json* v = Find(json, "string")) {
        if (!v->is_string()) return Fail(error, path.Key("string"), "expected a text");
        event.argument = v->get<std::string>();
        ++arguments;
    }
    if (arguments > 1)
        return Fail(error, path, "an event takes at most one of \"int\", \"float\", \"bool\", \"string\"");
    // AddEvent sorts by time and puts equal times after those already there, so events at the same
    // moment keep their order in the file.
    clip.AddEvent(std::move(event));
    return true;
}

// `ok` carries the outcome; the Float returned for an unknown text is a filler that the caller
// must not use.
AnimatorControllerParameterType ParameterType(const std::string& text, bool& ok) {
    ok = true;
    if (text == "float") return AnimatorControllerParameterType::Float;
    if (text == "int") return AnimatorControllerParameterType::Int;
    if (text == "bool") return AnimatorControllerParameterType::Bool;
    if (text == "trigger") return AnimatorControllerParameterType::Trigger;
    ok = false;
    return AnimatorControllerParameterType::Float;
}

bool ReadParameter(const ordered_json& json, const JsonPath& path, AnimatorController& controller,
                   std::string& error) {
    if (!CheckObject(json, path, {"name", "type", "default"}, error)) return false;
    AnimatorControllerParameter p;
    std::string type;
    if (!ReadString(json, "name", path, p.name, error, true)) return false;
    if (!ReadString(json, "type", path, type, error, true)) return false;
    bool ok = false;
    p.type = ParameterType(type, ok);
    if (!ok) return Fail(error, path.Key("type"), "expected \"float\", \"int\", \"bool\" or \"trigger\"");
    // Without "default" the parameter keeps the initial values of its struct. With it, the type
    // read above decides which field is filled, so "type" must be known before this point whatever
    // the order of the keys in the file.
    if (const ordered_json* v = Find(json, "default")) {
        const JsonPath at = path.Key("default");
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                if (!ToFloat(*v, p.defaultFloat)) return Fail(error, at, "expected a number");
                break;
            case AnimatorControllerParameterType::Int:
                if (!v->is_number_integer() || !std::in_range<int>(v->get<int64_t>()))
                    return Fail(error, at, "expected a 32-bit integer");
                p.defaultInt = static_cast<int>(v->get<int64_t>());
                break;
            case AnimatorControllerParameterType::Bool:
                if (!v->is_boolean()) return Fail(error, at, "expected true or false");
                p.defaultBool = v->get<bool>();
                break;
            case AnimatorControllerParameterType::Trigger:
                return Fail(error, at, "a trigger has no default: it always starts unset");
        }
    }
    controller.EditParameters().push_back(std::move(p));
    return true;
}

AnimatorConditionMode ConditionMode(const std::string& text, bool& ok) {
    ok = true;
    // Compares with the names that AnimatorConditionModeName gives, so the file's spelling follows
    // that function and is not listed a second time here. As in ParameterType, the value returned
    // with `ok` false is a filler.
    for (auto mode :
         {AnimatorConditionMode::If, AnimatorConditionMode::IfNot, AnimatorConditionMode::Greater,
          AnimatorConditionMode::Less, AnimatorConditionMode::Equals, AnimatorConditionMode::NotEqual})
        if (AnimatorConditionModeName(mode) == text) return mode;
    ok = false;
    return AnimatorConditionMode::If;
}

// Reads one list of transitions; a state's own list, the any-state list and the entry list all
// come through here. Destinations and parameters are stored as plain names without a lookup, since
// a transition may point to a state that stands later in the file.
bool ReadTransitions(const ordered_json& layer, std::string_view key, const JsonPath& path,
                     std::vector<AnimatorStateTransition>& out, std::string& error) {
    const ordered_json* list = nullptr;
    if (!ReadArray(layer, key, path, list, error)) return false;
    if (!list) return true;
    const JsonPath listPath = path.Key(key);
    for (size_t i = 0; i < list->size(); ++i) {
        const JsonPath at = listPath.Index(i);
        const ordered_json& json = (*list)[i];
        if (!CheckObject(
                json, at,
                {"destination", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"},
                error))
            return false;
        AnimatorStateTransition t;
        if (!ReadString(json, "destination", at, t.destination, error, true)) return false;
        // Assigned only when the key is there, so that a transition without "exitTime" keeps its
        // initial value instead of being set to 0. There is no upper limit, unlike "offset", which
        // must lie between 0 and 1.
        if (Find(json, "exitTime")) {
            float e = 0.0f;
            if (!ReadFloat(json, "exitTime", at, e, error, 0.0f)) return false;
            t.exitTime = e;
        }
        if (!ReadFloat(json, "duration", at, t.duration, error, 0.0f)) return false;
        if (!ReadFloat(json, "offset", at, t.offset, error, 0.0f, 1.0f)) return false;
        if (!ReadBool(json, "canTransitionToSelf", at, t.canTransitionToSelf, error)) return false;
        const ordered_json* conditions = nullptr;
        if (!ReadArray(json, "conditions", at, conditions, error)) return false;
        const JsonPath conditionsPath = at.Key("conditions");
        // An absent "conditions" leaves the pointer null and the loop does not run, so the
        // transition simply has no conditions.
        for (size_t c = 0; conditions && c < conditions->size(); ++c) {
            const JsonPath cp = conditionsPath.Index(c);
            const ordered_json& cj = (*conditions)[c];
            if (!CheckObject(cj, cp, {"parameter", "mode", "threshold"}, error)) return false;
            AnimatorCondition cond;
            if (!ReadString(cj, "parameter", cp, cond.parameter, error, true)) return false;
            // A condition without "mode" means "if", so {"parameter": "Fire"} is complete as it
            // stands.
            std::string mode = "if";
            if (!ReadString(cj, "mode", cp, mode, error)) return false;
            bool ok = false;
            cond.mode = ConditionMode(mode, ok);
            if (!ok)
                return Fail(error, cp.Key("mode"),
                            "expected \"if\", \"ifNot\", \"greater\", \"less\", \"equals\" or \"notEqual\"");
            const bool compares =
                cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot;
            // The four comparing modes need a threshold and the other two must not have one. After
            // these two checks the ReadFloat below either finds the key it needs or finds nothing
            // and leaves the default.
            if (compares && !Find(cj, "threshold")) return Fail(error, cp.Key("threshold"), "missing");
            if (!compares && Find(cj, "threshold"))
                return Fail(error, cp.Key("threshold"), "\"if\" and \"ifNot\" take no threshold");
            if (!ReadFloat(cj, "threshold", cp, cond.threshold, error)) return false;
            t.conditions.push_back(std::move(cond));
        }
        out.push_back(std::move(t));
    }
    return true;
}

using ClipList = std::vector<std::shared_ptr<const AnimationClip>>;

// Returns the first match, which is the sole one because ReadClips refuses a repeated name. The
// entries must not be null; ReadClips adds none that are.
std::shared_ptr<const AnimationClip> FindIn(const ClipList& clips, std::string_view name) {
    for (const auto& c : clips)
        if (c->Name() == name) return c;
    return nullptr;
}

// "clips": inline clip objects (with a "name") and {"file": "<path>"} references.
bool ReadClips(const ordered_json& json, const JsonPath& path, ClipList& clips, std::string& error) {
    const ordered_json* list = nullptr;
    if (!ReadArray(json, "clips", path, list, error)) return false;
    if (!list) return true;
    const JsonPath listPath = path.Key("clips");
    for (size_t i = 0; i < list->size(); ++i) {
        const JsonPath at = listPath.Index(i);
        const ordered_json& cj = (*list)[i];
        if (!cj.is_object()) return Fail(error, at, "expected an object");
        std::shared_ptr<const AnimationClip> clip;
        if (Find(cj, "file")) {
            // A reference takes no other key, apart from comments, so it cannot rename or change
            // the shared clip. The clip goes by the name its own file gives it, or by that file's
            // stem.
            if (!CheckObject(cj, at, {"file"}, error)) return false;
            std::string file;
            if (!ReadString(cj, "file", at, file, error, true)) return false;
            std::string nested;
            clip = AnimationContent::LoadClip(file, &nested);
            // `nested` already begins with the clip file's name, so the error reads from the
            // outside in: this file's key path, then the other file and its own reason.
            if (!clip) return Fail(error, at.Key("file"), nested);
        } else {
            // Checked here because ReadClip takes a name as optional. With the empty fallback
            // passed below, a clip without one would load nameless and no state could refer to it.
            if (!Find(cj, "name")) return Fail(error, at.Key("name"), "missing");
            clip = AnimationJsonReader::ReadClip(cj, at, {}, error);
            if (!clip) return false;
        }
        // Covers inline clips and references together, so listing the same file twice fails as
        // well. States and overrides find clips by name alone, and a second clip of that name
        // could not be reached.
        if (FindIn(clips, clip->Name()))
            return Fail(error, at, "a clip named " + Quote(clip->Name()) + " comes earlier");
        clips.push_back(std::move(clip));
    }
    return true;
}

// Reads a file with a "base": it loads that controller, reads the clips of this file, and pairs
// clips of the base with their replacements. It defines no layers, and CheckObject refuses the
// keys for them.
std::shared_ptr<const AnimatorControllerBase> ReadOverride(const ordered_json& json,
                                                           std::string_view fallbackName,
                                                           std::string& error) {
    const JsonPath root;
    if (!CheckObject(json, root, {"name", "base", "clips", "overrides"}, error)) return nullptr;
    std::string name(fallbackName);
    std::string basePath;
    if (!ReadString(json, "name", root, name, error)) return nullptr;
    if (!ReadString(json, "base", root, basePath, error, true)) return nullptr;
    std::string nested;
    // The base may be an override file itself, in which case this call leads back into
    // ReadOverride one level down. The chain ends at a controller without a base, or at the guard
    // against cycles.
    auto base = AnimationContent::LoadController(basePath, &nested);
    if (!base) {
        Fail(error, root.Key("base"), nested);
        return nullptr;
    }
    ClipList clips;
    if (!ReadClips(json, root, clips, error)) return nullptr;
    const ordered_json* list = nullptr;
    if (!ReadArray(json, "overrides", root, list, error)) return nullptr;
    std::vector<ClipOverride> pairs;
    // A reference into what `base` keeps alive, so `base` must not be moved or reset before the
    // loop is done. It is moved only in the return statement.
    const AnimatorController& machine = base->StateMachine();
    const JsonPath overridesPath = root.Key("overrides");
    for (size_t i = 0; list && i < list->size(); ++i) {
        const JsonPath at = overridesPath.Index(i);
        const ordered_json& pj = (*list)[i];
        if (!CheckObject(pj, at, {"original", "replacement"}, error)) return nullptr;
        std::string original, replacement;
        if (!ReadString(pj, "original", at, original, error, true)) return nullptr;
        if (!ReadString(pj, "replacement", at, replacement, error, true)) return nullptr;
        ClipOverride pair;
        // Originals are matched by name against the state machine of the base, not against the
        // clips of this file.
        pair.original = machine.FindClip(original);
        if (!pair.original) {
            Fail(error, at.Key("original"), "the base controller plays no clip named " + Quote(original));
            return nullptr;
        }
        // Clips of this file come first, so one that shares its name with a clip of the base wins.
        // The second lookup lets a file swap in a clip the base already plays without listing it
        // again.
        pair.replacement = FindIn(clips, replacement);
        if (!pair.replacement) pair.replacement = machine.FindClip(replacement);
        if (!pair.replacement) {
            Fail(error, at.Key("replacement"),
                 "no clip named " + Quote(replacement) + " in this file or the base");
            return nullptr;
        }
        pairs.push_back(std::move(pair));
    }
    return std::make_shared<AnimatorOverrideController>(std::move(base), std::move(pairs), std::move(name));
}

}  // namespace

// Reads curves, then events, then the length, into a clip that is still private to this call. On a
// fault the half-built clip is dropped with its shared_ptr. The result is not const, but callers
// here take it as a pointer to const.
std::shared_ptr<AnimationClip> AnimationJsonReader::ReadClip(const ordered_json& json, const JsonPath& path,
                                                             std::string_view fallbackName,
                                                             std::string& error) {
    if (!CheckObject(json, path, {"name", "length", "loop", "events", "curves"}, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>(std::string(fallbackName));
    std::string name(fallbackName);
    // Overwrites the fallback only when the file has a "name". A clip loaded from a file without
    // one is called after the file's stem.
    if (!ReadString(json, "name", path, name, error)) return nullptr;
    clip->SetName(std::move(name));
    bool loop = false;
    if (!ReadBool(json, "loop", path, loop, error)) return nullptr;
    clip->SetLoop(loop);
    const ordered_json* curves = nullptr;
    if (!ReadArray(json, "curves", path, curves, error)) return nullptr;
    // The temporary paths made in this expression live until the ReadCurve call has returned,
    // which is as long as the borrowed parents are needed.
    for (size_t i = 0; curves && i < curves->size(); ++i)
        if (!ReadCurve((*curves)[i], path.Key("curves").Index(i), *clip, error)) return nullptr;
    const ordered_json* events = nullptr;
    if (!ReadArray(json, "events", path, events, error)) return nullptr;
    for (size_t i = 0; events && i < events->size(); ++i)
        if (!ReadEvent((*events)[i], path.Key("events").Index(i), *clip, error)) return nullptr;
    // Without this key the clip keeps the length it derives from its keys and events. Only events
    // are held to a given length; curve keys may lie past it.
    if (Find(json, "length")) {
        float length = 0.0f;
        if (!ReadFloat(json, "length", path, length, error, 0.0f)) return nullptr;
        // An event past the end could never be passed.
        for (size_t i = 0; events && i < events->size(); ++i) {
            float t = 0.0f;
            // ReadEvent has already required and checked every "time", so the key exists and the
            // result can be ignored. The JSON is read again because the clip's own list is sorted,
            // and its indices need not match those in the file that the error names.
            ToFloat((*events)[i]["time"], t);
            // An event exactly at the end is allowed: with a length of 1, a time of 1 passes and
            // 1.25 is refused.
            if (t > length) {
                Fail(error, path.Key("events").Index(i).Key("time"),
                     "expected a time within the clip's length (" + NumberText(length) + ")");
                return nullptr;
            }
        }
        clip->SetLength(length);
    }
    return clip;
}

std::shared_ptr<const AnimatorControllerBase> AnimationJsonReader::ReadController(
    const ordered_json& json, std::string_view fallbackName, std::string& error) {
    const JsonPath root;
    // The presence of "base" alone decides the kind of file. Anything that is not an object skips
    // this branch and gets its error from CheckObject below.
    if (json.is_object() && Find(json, "base")) return ReadOverride(json, fallbackName, error);
    if (!CheckObject(json, root, {"name", "parameters", "clips", "layers"}, error)) return nullptr;
    auto controller = std::make_shared<AnimatorController>(std::string(fallbackName));
    std::string name(fallbackName);
    if (!ReadString(json, "name", root, name, error)) return nullptr;
    controller->SetName(std::move(name));

    const ordered_json* parameters = nullptr;
    if (!ReadArray(json, "parameters", root, parameters, error)) return nullptr;
    for (size_t i = 0; parameters && i < parameters->size(); ++i)
        if (!ReadParameter((*parameters)[i], root.Key("parameters").Index(i), *controller, error))
            return nullptr;

    ClipList clips;
    // Must come before the layers, because each state looks its clip up in this list. The states
    // then share ownership of the clips they use; the list itself ends with this function.
    if (!ReadClips(json, root, clips, error)) return nullptr;

    const ordered_json* layers = nullptr;
    if (!ReadArray(json, "layers", root, layers, error, true)) return nullptr;
    const JsonPath layersPath = root.Key("layers");
    for (size_t l = 0; l < layers->size(); ++l) {
        const JsonPath lp = layersPath.Index(l);
        const ordered_json& lj = (*layers)[l];
        if (!CheckObject(
                lj, lp,
                {"name", "weight", "defaultState", "states", "anyStateTransitions", "entryTransitions"},
                error))
            return nullptr;
        // The new layer is filled in place through the reference, which is used only within this
        // pass and not after the next AddLayer. Layers without a name are called "Layer 0", "Layer
        // 1" and so on by position.
        AnimatorControllerLayer& layer = controller->AddLayer("Layer " + std::to_string(l));
        if (!ReadString(lj, "name", lp, layer.name, error)) return nullptr;
        if (!ReadFloat(lj, "weight", lp, layer.defaultWeight, error, 0.0f, 1.0f)) return nullptr;
        if (!ReadString(lj, "defaultState", lp, layer.defaultState, error)) return nullptr;
        const ordered_json* states = nullptr;
        if (!ReadArray(lj, "states", lp, states, error, true)) return nullptr;
        const JsonPath statesPath = lp.Key("states");
        for (size_t s = 0; s < states->size(); ++s) {
            const JsonPath sp = statesPath.Index(s);
            const ordered_json& sj = (*states)[s];
            if (!CheckObject(sj, sp, {"name", "clip", "speed", "speedParameter", "transitions"}, error))
                return nullptr;
            AnimatorState state;
            if (!ReadString(sj, "name", sp, state.name, error, true)) return nullptr;
            std::string clipName;
            if (!ReadString(sj, "clip", sp, clipName, error)) return nullptr;
            // A state without "clip" is valid and keeps a null clip, so code that plays states has
            // to allow for that. A name that matches nothing is an error.
            if (!clipName.empty()) {
                state.clip = FindIn(clips, clipName);
                if (!state.clip) {
                    Fail(error, sp.Key("clip"), "no clip named " + Quote(clipName));
                    return nullptr;
                }
            }
            // No limits are passed, so zero and negative speeds are accepted.
            if (!ReadFloat(sj, "speed", sp, state.speed, error)) return nullptr;
            if (!ReadString(sj, "speedParameter", sp, state.speedParameter, error)) return nullptr;
            if (!ReadTransitions(sj, "transitions", sp, state.transitions, error)) return nullptr;
            layer.states.push_back(std::move(state));
        }
        if (!ReadTransitions(lj, "anyStateTransitions", lp, layer.anyStateTransitions, error)) return nullptr;
        if (!ReadTransitions(lj, "entryTransitions", lp, layer.entryTransitions, error)) return nullptr;
    }
    // Runs last because it needs the whole machine: names in transitions were stored unchecked
    // above. An empty text means success and also clears `error`; any other text rejects the
    // controller.
    error = controller->Finalize();
    if (!error.empty()) return nullptr;
    return controller;
}

}  // namespace engine
