/*
 * Turns the JSON text of a recipe into a SoundRecipe whose values have been checked. Parse runs
 * the stages in order: JSON syntax, typed read, range checks, then a search for unknown keys, and
 * the first stage to fail ends it with a reason. The range checks share one Checker, which keeps a
 * single error, so their order decides what gets reported. The key search walks the JSON side by
 * side with the field table of each record type and only produces warnings.
 */
#include "engine/audio/SoundRecipe.h"

#include <array>
#include <tuple>
#include <type_traits>

#include "engine/io/JsonPath.h"
#include "engine/io/JsonRecord.h"

namespace engine {
namespace {

// Lets the key search tell vector members from other types at compile time.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Declared ahead because the two templates call each other: a record can hold records, which have
// keys of their own.
template <class T>
void FindUnknownKeys(const ordered_json& json, const JsonPath& path, std::vector<std::string>& out);

// Chooses by the member's type how to go deeper: a record is searched directly, a vector of
// records element by element with the index added to the path. For any other type nothing is
// generated, so the search stops there.
template <class Member>
void FindUnknownKeysIn(const ordered_json& json, const JsonPath& path, std::vector<std::string>& out) {
    if constexpr (JsonRecordType<Member>) {
        FindUnknownKeys<Member>(json, path, out);
    } else if constexpr (IsVector<Member>::value) {
        if constexpr (JsonRecordType<typename Member::value_type>) {
            if (!json.is_array()) return;
            for (size_t i = 0; i < json.size(); ++i)
                FindUnknownKeys<typename Member::value_type>(json[i], path.Index(i), out);
        }
    }
}

// Keys the record does not have, at any depth: a misspelt key would otherwise be dropped in silence.
template <class T>
void FindUnknownKeys(const ordered_json& json, const JsonPath& path, std::vector<std::string>& out) {
    if (!json.is_object()) return;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        // Unpacks the field table and compares the key with each field name in turn. A match marks
        // the key as known and searches its value as the type of that member; declval names the
        // type without needing an object. A misspelt key in the second layer is thus reported with
        // a path through "layers" and index 1.
        std::apply(
            [&](const auto&... field) {
                ((field.name == key
                      ? (known = true,
                         FindUnknownKeysIn<std::remove_cvref_t<decltype(std::declval<T>().*(field.member))>>(
                             it.value(), path.Key(key), out))
                      : void()),
                 ...);
            },
            T::Fields());
        if (!known) out.push_back("unknown key " + path.Key(key).ToString() + " (ignored)");
    }
}

// Collects the first failed check as "<path>: <what>".
class Checker {
public:
    // Empty as long as each check so far has passed.
    std::string error;

    void Range(bool ok, const JsonPath& path, std::string_view what) {
        // Later failures are dropped, so the message names the earliest problem in checking order.
        if (!ok && error.empty()) error = path.Error(what);
    }
    void OneOf(const std::string& value, std::initializer_list<std::string_view> allowed,
               const JsonPath& path) {
        for (std::string_view a : allowed)
            if (value == a) return;
        // Lists the choices in the order given, as in "expected one of white, pink, brown".
        std::string what = "expected one of";
        bool first = true;
        for (std::string_view a : allowed) {
            what += first ? " " : ", ";
            what += a;
            first = false;
        }
        Range(false, path, what);
    }
};

constexpr std::string_view kSeconds = "expected 0 to 30 seconds";

// A NaN fails both comparisons and is refused, as in the other range checks written this way.
bool Seconds(float v) {
    return v >= 0.0f && v <= 30.0f;
}

// Both ends are excluded: at a sample rate of 48000, 23999 Hz passes and 24000 Hz does not.
void CheckFrequency(Checker& c, float hz, float nyquist, const JsonPath& path) {
    c.Range(hz > 0.0f && hz < nyquist, path, "expected more than 0 and below half the sample rate");
}

// Takes the whole recipe because the limits depend on it: the sample rate caps the frequencies and
// the duration caps the start. Both must have passed their own checks first.
void CheckLayer(Checker& c, const SoundLayer& layer, const SoundRecipe& recipe, const JsonPath& path) {
    const float nyquist = static_cast<float>(recipe.sampleRate) / 2.0f;
    c.OneOf(layer.wave, {"sine", "square", "saw", "triangle", "noise"}, path.Key("wave"));
    c.OneOf(layer.noise, {"white", "pink", "brown"}, path.Key("noise"));
    // A noise layer may carry any frequency, since the value is not checked for it. The noise
    // colour, in contrast, is checked for every wave.
    if (layer.wave != "noise") {
        CheckFrequency(c, layer.frequency, nyquist, path.Key("frequency"));
        if (layer.frequencyEnd) CheckFrequency(c, *layer.frequencyEnd, nyquist, path.Key("frequencyEnd"));
    }
    c.Range(layer.pulseWidth > 0.0f && layer.pulseWidth < 1.0f, path.Key("pulseWidth"),
            "expected more than 0 and less than 1");
    c.Range(layer.vibratoRate >= 0.0f && layer.vibratoRate <= 1000.0f, path.Key("vibratoRate"),
            "expected 0 to 1000 Hz");
    c.Range(layer.vibratoDepth >= 0.0f && layer.vibratoDepth <= 24.0f, path.Key("vibratoDepth"),
            "expected 0 to 24 semitones");
    c.Range(layer.tremoloRate >= 0.0f && layer.tremoloRate <= 1000.0f, path.Key("tremoloRate"),
            "expected 0 to 1000 Hz");
    c.Range(layer.tremoloDepth >= 0.0f && layer.tremoloDepth <= 1.0f, path.Key("tremoloDepth"),
            "expected 0 to 1");
    // In a 2 second sound a start of 1.9 passes and 2 fails. The layer's own duration is not
    // compared with the sound's end, only with the 30 second limit.
    c.Range(layer.start >= 0.0f && layer.start < recipe.duration, path.Key("start"),
            "expected 0 or more and before the end of the sound");
    if (layer.duration)
        c.Range(*layer.duration > 0.0f && *layer.duration <= 30.0f, path.Key("duration"),
                "expected more than 0 and at most 30 seconds");
    c.Range(layer.gain >= 0.0f && layer.gain <= 16.0f, path.Key("gain"), "expected 0 to 16");
    c.Range(layer.drive >= 0.0f && layer.drive <= 100.0f, path.Key("drive"), "expected 0 to 100");

    const JsonPath envelope = path.Key("envelope");
    c.Range(Seconds(layer.envelope.attack), envelope.Key("attack"), kSeconds);
    c.Range(Seconds(layer.envelope.hold), envelope.Key("hold"), kSeconds);
    c.Range(Seconds(layer.envelope.decay), envelope.Key("decay"), kSeconds);
    c.Range(layer.envelope.sustain >= 0.0f && layer.envelope.sustain <= 1.0f, envelope.Key("sustain"),
            "expected 0 to 1");
    c.Range(Seconds(layer.envelope.release), envelope.Key("release"), kSeconds);

    const JsonPath filter = path.Key("filter");
    c.OneOf(layer.filter.type, {"none", "lowpass", "highpass", "bandpass"}, filter.Key("type"));
    // With type "none" the cutoff and q are left unchecked, whatever they hold.
    if (layer.filter.type != "none") {
        CheckFrequency(c, layer.filter.cutoff, nyquist, filter.Key("cutoff"));
        if (layer.filter.cutoffEnd)
            CheckFrequency(c, *layer.filter.cutoffEnd, nyquist, filter.Key("cutoffEnd"));
        c.Range(layer.filter.q >= 0.1f && layer.filter.q <= 30.0f, filter.Key("q"), "expected 0.1 to 30");
    }
}

// Returns the first problem found, or an empty string when the recipe is usable.
std::string Check(const SoundRecipe& recipe) {
    Checker c;
    const JsonPath root;
    c.Range(recipe.sampleRate >= 8000 && recipe.sampleRate <= 192000, root.Key("sampleRate"),
            "expected 8000 to 192000");
    c.Range(recipe.duration > 0.0f && recipe.duration <= 30.0f, root.Key("duration"),
            "expected more than 0 and at most 30 seconds");
    c.Range(recipe.gain >= 0.0f && recipe.gain <= 16.0f, root.Key("gain"), "expected 0 to 16");
    c.Range(recipe.normalize >= 0.0f && recipe.normalize <= 1.0f, root.Key("normalize"), "expected 0 to 1");
    // The limit is exclusive: for a 2 second sound 0.99 passes and 1 does not.
    c.Range(recipe.loopCrossfade >= 0.0f && recipe.loopCrossfade < recipe.duration / 2.0f,
            root.Key("loopCrossfade"), "expected 0 or more and less than half the duration");
    c.Range(recipe.variants >= 1 && recipe.variants <= 16, root.Key("variants"), "expected 1 to 16");
    // With 60 seconds as the limit, 16 variants of 3.75 seconds just fit, while 16 of 4 seconds
    // make 64 and fail.
    c.Range(recipe.variants * recipe.duration <= SoundRecipe::kMaxTotalSeconds, root.Key("variants"),
            "expected at most 60 seconds of sound in all (variants times duration)");
    c.Range(!recipe.layers.empty(), root.Key("layers"), "expected at least one layer");
    // The export time grows with the layers: a recipe of thousands would take minutes.
    c.Range(recipe.layers.size() <= SoundRecipe::kMaxLayers, root.Key("layers"),
            "expected at most 32 layers");
    // Layers are looked at only once the top-level values hold, because their limits are computed
    // from the sample rate and duration.
    if (!c.error.empty()) return c.error;
    const JsonPath layers = root.Key("layers");
    // Stops at the first bad layer, as no later error would be kept.
    for (size_t i = 0; i < recipe.layers.size() && c.error.empty(); ++i)
        CheckLayer(c, recipe.layers[i], recipe, layers.Index(i));
    return c.error;
}

}  // namespace

// Both output pointers may be null. The error is written only on failure, and warnings are
// appended to what the vector already holds.
std::optional<SoundRecipe> SoundRecipe::Parse(std::string_view text, std::string* error,
                                              std::vector<std::string>* warnings) {
    std::string reason;
    const std::optional<ordered_json> json = JsonText::Parse(text, &reason);
    auto fail = [&](std::string why) -> std::optional<SoundRecipe> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!json) return fail(reason);
    if (!json->is_object()) return fail("expected an object");
    SoundRecipe recipe;
    if (JsonResult read = FromJsonValue(*json, recipe); !read) return fail(read.error);
    if (std::string problem = Check(recipe); !problem.empty()) return fail(problem);
    // Runs last, so a rejected recipe adds no warnings, only its error.
    if (warnings) FindUnknownKeys<SoundRecipe>(*json, JsonPath(), *warnings);
    return recipe;
}

}  // namespace engine
