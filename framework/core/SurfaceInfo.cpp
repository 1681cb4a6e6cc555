/*
 * Turns JSON surface files into SurfaceInfo objects that pair a sound with a particle visual for
 * each effect kind. LoadFolder reads each file and hands its text to FromJson, which fills plain
 * records, checks them all, and only then builds the surface. The records mirror the file's
 * layout, Checker keeps the first problem with its key path, and BuildVisual makes a prefab from a
 * list of emitters. The sound bank must hold the named clips before loading starts. Texture
 * lookups go through a cache that CacheTextures fills from RegisteredTextures.
 */
#include "framework/core/SurfaceInfo.h"

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/audio/SoundBank.h"
#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/ColorUtils.h"

namespace Vardex {

SurfaceInfo::SurfaceInfo(std::string name) : engine::Object(std::move(name)) {}

// The copy takes over the m_VisualTemplates entries as well, so it shares ownership of the prefabs
// whose roots its effects' visuals came from.
SurfaceInfo::SurfaceInfo(const SurfaceInfo& other)
    : engine::Object(other),
      RegisteredTextures(other.RegisteredTextures),
      SoftFootstepEffect(other.SoftFootstepEffect),
      HardFootstepEffect(other.HardFootstepEffect),
      FallImpactEffect(other.FallImpactEffect),
      BulletHitEffect(other.BulletHitEffect),
      SlashEffect(other.SlashEffect),
      StabEffect(other.StabEffect),
      m_VisualTemplates(other.m_VisualTemplates) {
    // The cache is not in the initializer list above; without this call HasTexture would find
    // nothing in a copy.
    CacheTextures();
}

// Hit and values outside the enumeration give null, so a caller with an arbitrary kind must test
// the result.
const SurfaceInfo::EffectPair* SurfaceInfo::GetEffect(SurfaceEffects kind) const {
    switch (kind) {
        case SurfaceEffects::SoftFootstep:
            return &SoftFootstepEffect;
        case SurfaceEffects::HardFootstep:
            return &HardFootstepEffect;
        case SurfaceEffects::FallImpact:
            return &FallImpactEffect;
        case SurfaceEffects::BulletHit:
            return &BulletHitEffect;
        case SurfaceEffects::Slash:
            return &SlashEffect;
        case SurfaceEffects::Stab:
            return &StabEffect;
        case SurfaceEffects::Hit:
            return nullptr;
    }
    return nullptr;
}

SurfaceInfo::EffectPair* SurfaceInfo::GetEffect(SurfaceEffects kind) {
    // Reuses the const switch so the mapping exists once. Casting const away is allowed here
    // because this overload runs on a non-const object.
    return const_cast<EffectPair*>(std::as_const(*this).GetEffect(kind));
}

// Rebuilds the lookup set from scratch. Call it after any change to RegisteredTextures, since
// HasTexture looks only at the cache.
void SurfaceInfo::CacheTextures() {
    m_CachedTextures.clear();
    m_CachedTextures.insert(RegisteredTextures.begin(), RegisteredTextures.end());
}

// Matches by the texture's name, not by its address, so two texture objects with the same name
// give the same answer. A null texture gives false.
bool SurfaceInfo::HasTexture(const engine::Texture2D* texture) const {
    return texture && m_CachedTextures.find(std::string_view(texture->name)) != m_CachedTextures.end();
}

// ---- Reading surface files ----

namespace {

using FloatPair = std::array<float, 2>;

// The initial volume, pitch and multiplier equal the defaults of SoundPlayer; a change to one set
// should be weighed against the other.
struct SoundRecord {
    std::vector<std::string> clips;
    FloatPair volume{0.5f, 0.75f};
    FloatPair pitch{0.9f, 1.1f};
    float volumeMultiplier = 1.0f;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("clips", &SoundRecord::clips),
                                  engine::Field("volume", &SoundRecord::volume),
                                  engine::Field("pitch", &SoundRecord::pitch),
                                  engine::Field("volumeMultiplier", &SoundRecord::volumeMultiplier));
    }
};

// One burst of particles, sprayed in a cone around the effect's forward (the surface normal).
struct EmitterRecord {
    // The two-number fields are minimum and maximum, in that order; CheckEmitter refuses a
    // reversed pair.
    std::array<int32_t, 2> count{6, 10};
    FloatPair lifetime{0.2f, 0.5f};
    FloatPair speed{1.0f, 3.0f};
    FloatPair size{0.03f, 0.08f};
    // Two colours as six hexadecimal digits (RRGGBB); each particle gets a blend of them.
    std::array<std::string, 2> color{"FFFFFF", "FFFFFF"};
    float gravity = 1.0f;
    // Half angle of the spray cone, degrees.
    float angle = 30.0f;
    // Particles fade out over their life.
    bool fade = true;
    static constexpr auto Fields() {
        return engine::FieldTable(
            engine::Field("count", &EmitterRecord::count),
            engine::Field("lifetime", &EmitterRecord::lifetime),
            engine::Field("speed", &EmitterRecord::speed), engine::Field("size", &EmitterRecord::size),
            engine::Field("color", &EmitterRecord::color), engine::Field("gravity", &EmitterRecord::gravity),
            engine::Field("angle", &EmitterRecord::angle), engine::Field("fade", &EmitterRecord::fade));
    }
};

// Either half may be empty: no clips means a silent effect, and no particles means that no visual
// is built.
struct EffectRecord {
    SoundRecord sound;
    std::vector<EmitterRecord> particles;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("sound", &EffectRecord::sound),
                                  engine::Field("particles", &EffectRecord::particles));
    }
};

struct EffectsRecord {
    EffectRecord SoftFootstep, HardFootstep, FallImpact, BulletHit, Slash, Stab;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("SoftFootstep", &EffectsRecord::SoftFootstep),
                                  engine::Field("HardFootstep", &EffectsRecord::HardFootstep),
                                  engine::Field("FallImpact", &EffectsRecord::FallImpact),
                                  engine::Field("BulletHit", &EffectsRecord::BulletHit),
                                  engine::Field("Slash", &EffectsRecord::Slash),
                                  engine::Field("Stab", &EffectsRecord::Stab));
    }
    // The table must stay in the order of the SurfaceEffects values, because kind is used directly
    // as an index: Of(3) is BulletHit. There is no bounds check, so kind must lie in 0 to
    // kSurfaceEffectKinds - 1.
    const EffectRecord& Of(int kind) const {
        const EffectRecord* all[] = {&SoftFootstep, &HardFootstep, &FallImpact, &BulletHit, &Slash, &Stab};
        return *all[kind];
    }
};

struct SurfaceRecord {
    std::vector<std::string> textures;
    EffectsRecord effects;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("textures", &SurfaceRecord::textures),
                                  engine::Field("effects", &SurfaceRecord::effects));
    }
};

// The largest particle count an emitter may ask for. The error text in CheckEmitter spells out
// 200, so change both together.
constexpr int kMaxBurst = 200;

// Exactly six digits without a prefix: "FF8000" passes, while "#FF8000" has seven characters and
// fails.
bool IsHexColor(std::string_view text) {
    if (text.size() != 6) return false;
    // The cast to unsigned char is needed because isxdigit has undefined behaviour for negative
    // values, which a plain char can hold for non-ASCII text.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A [min, max] pair with lo <= min <= max <= hi.
template <class T>
bool InRange(const std::array<T, 2>& pair, T lo, T hi) {
    // The casts to double let the same test serve whole numbers and floats. For a volume in 0 to
    // 1, {0.5, 0.75} passes and {0.8, 0.5} fails at the middle comparison.
    return std::isfinite(static_cast<double>(pair[0])) && std::isfinite(static_cast<double>(pair[1])) &&
           lo <= pair[0] && pair[0] <= pair[1] && pair[1] <= hi;
}

// Collects the first problem of a record as "<key path>: <reason>".
class Checker {
public:
    // Keeps a reference, so the string must outlive the checker. It must also start empty, because
    // any text in it counts as a failure.
    explicit Checker(std::string& error) : error_(error) {}
    bool Check(bool ok, const engine::JsonPath& path, std::string_view what) {
        // Later failures leave the first message in place, so the order of the checks decides
        // which problem is reported.
        if (!ok && error_.empty()) error_ = path.Error(what);
        return ok;
    }
    bool Failed() const { return !error_.empty(); }

private:
    std::string& error_;
};

// Clip names are tested here, before anything is built, so a misspelt name rejects the whole file
// instead of leaving a gap in the clip list.
void CheckSound(const SoundRecord& sound, const engine::JsonPath& path, Checker& check) {
    const engine::SoundBank& bank = engine::SoundBank::Main();
    const engine::JsonPath clips = path.Key("clips");
    for (size_t i = 0; i < sound.clips.size(); ++i)
        check.Check(bank.Contains(sound.clips[i]), clips.Index(i),
                    "no sound named \"" + sound.clips[i] + "\" in the sound set");
    check.Check(InRange(sound.volume, 0.0f, 1.0f), path.Key("volume"),
                "expected two numbers from 0 to 1, the first not above the second");
    check.Check(InRange(sound.pitch, 0.5f, 1.5f), path.Key("pitch"),
                "expected two numbers from 0.5 to 1.5, the first not above the second");
    // Written as two comparisons that must both hold, so NaN is refused too.
    check.Check(sound.volumeMultiplier >= 0.0f && sound.volumeMultiplier <= 1.0f,
                path.Key("volumeMultiplier"), "expected a number from 0 to 1");
}

// Lifetime and size start at 0.001 rather than 0, which keeps both above zero; a count or speed of
// 0 is accepted.
void CheckEmitter(const EmitterRecord& e, const engine::JsonPath& path, Checker& check) {
    check.Check(InRange(e.count, 0, kMaxBurst), path.Key("count"),
                "expected two whole numbers from 0 to 200, the first not above the second");
    check.Check(InRange(e.lifetime, 0.001f, 10.0f), path.Key("lifetime"),
                "expected two numbers of seconds from 0.001 to 10, the first not above the second");
    check.Check(InRange(e.speed, 0.0f, 100.0f), path.Key("speed"),
                "expected two numbers from 0 to 100, the first not above the second");
    check.Check(InRange(e.size, 0.001f, 10.0f), path.Key("size"),
                "expected two numbers from 0.001 to 10, the first not above the second");
    for (size_t i = 0; i < 2; ++i)
        check.Check(IsHexColor(e.color[i]), path.Key("color").Index(i),
                    "expected six hexadecimal digits (RRGGBB)");
    // Any finite value is accepted, negative ones included.
    check.Check(std::isfinite(e.gravity), path.Key("gravity"), "expected a number");
    check.Check(e.angle >= 0.0f && e.angle <= 90.0f, path.Key("angle"), "expected degrees from 0 to 90");
}

// Keys of `json` that the reader does not know, as warnings.
void WarnUnknownKeys(std::string_view file, const engine::ordered_json& json, const engine::JsonPath& path,
                     std::initializer_list<std::string_view> known) {
    // A value that is not an object has no keys to compare.
    if (!json.is_object()) return;
    for (const auto& [key, value] : json.items()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found)
            engine::Debug::LogWarning(std::string(file) + ": unknown key " + path.Key(key).ToString() +
                                      " (ignored)");
    }
}

// Makes one child object per emitter under the prefab's root. SurfaceEffect::Init later copies
// such a visual under itself and collects the particle systems from the children.
std::shared_ptr<engine::Prefab> BuildVisual(const std::string& name,
                                            const std::vector<EmitterRecord>& emitters) {
    return std::make_shared<engine::Prefab>(name, [&](engine::GameObject& root) {
        for (size_t i = 0; i < emitters.size(); ++i) {
            const EmitterRecord& e = emitters[i];
            engine::GameObject* child =
                engine::GameObject::Create("Emitter " + std::to_string(i), &root.GetTransform());
            auto* ps = child->AddComponent<engine::ParticleSystem>();
            // The system stays idle until SurfaceEffect::Play starts it, and without looping each
            // start gives a single burst.
            ps->playOnAwake = false;
            ps->looping = false;
            // The longest possible particle life, so lifetimes of 0.2 to 0.5 give a duration of
            // 0.5.
            ps->duration = e.lifetime[1];
            // With no continuous emission, the burst at time 0 is the only source of particles.
            ps->rateOverTime = 0.0f;
            ps->bursts = {engine::ParticleBurst{0.0f, e.count[0], e.count[1], 1, 0.01f}};
            // Room for the largest burst, but at least one: counts {6, 10} give 10, and {0, 0}
            // gives 1.
            ps->maxParticles = std::max(e.count[1], 1);
            ps->startLifetime = {e.lifetime[0], e.lifetime[1]};
            ps->startSpeed = {e.speed[0], e.speed[1]};
            ps->startSize = {e.size[0], e.size[1]};
            ps->startColor = {ColorUtils::HexToColor(e.color[0]), ColorUtils::HexToColor(e.color[1])};
            ps->gravityModifier = e.gravity;
            // In world space, particles already in flight do not follow the effect's object when
            // it moves.
            ps->simulationSpace = engine::ParticleSimulationSpace::World;
            ps->shape.shapeType = engine::ParticleShapeType::Cone;
            ps->shape.angle = e.angle;
            ps->shape.radius = 0.02f;
            if (e.fade) {
                ps->colorOverLifetimeEnabled = true;
                // The colour keys stay white from start to end, so only the alpha changes, from 1
                // at birth to 0 at the end of life.
                ps->colorOverLifetime.SetKeys({{engine::Color::white, 0.0f}, {engine::Color::white, 1.0f}},
                                              {{1.0f, 0.0f}, {0.0f, 1.0f}});
            }
        }
    });
}

}  // namespace

// Works in stages: parse the text, read it into records, check the values, then build. A failure
// in the first three returns null with error set to the file name and the reason, so no half-built
// surface gets out.
std::shared_ptr<SurfaceInfo> SurfaceInfo::FromJson(std::string_view file, std::string_view text,
                                                   std::string& error) {
    // The caller may reuse one string for many files, so text from an earlier failure is removed
    // first.
    error.clear();
    std::string parseError;
    const std::optional<engine::ordered_json> json = engine::JsonText::Parse(text, &parseError);
    if (!json) {
        error = std::string(file) + ": " + parseError;
        return nullptr;
    }
    SurfaceRecord record;
    if (engine::JsonResult read = engine::FromJsonValue(*json, record); !read) {
        error = std::string(file) + ": " + read.error;
        return nullptr;
    }

    // Separate from error, so the checker starts with an empty string and the file name can be put
    // in front afterwards.
    std::string problem;
    Checker check(problem);
    const engine::JsonPath root;
    const engine::JsonPath textures = root.Key("textures");
    for (size_t i = 0; i < record.textures.size(); ++i)
        check.Check(!record.textures[i].empty(), textures.Index(i), "expected a texture name");
    const engine::JsonPath effects = root.Key("effects");
    // The loop runs over 0 to 5, SoftFootstep to Stab, so each number is valid both for
    // SurfaceEffectName and for Of.
    for (int kind = 0; kind < kSurfaceEffectKinds; ++kind) {
        const engine::JsonPath effect = effects.Key(SurfaceEffectName(static_cast<SurfaceEffects>(kind)));
        const EffectRecord& e = record.effects.Of(kind);
        CheckSound(e.sound, effect.Key("sound"), check);
        const engine::JsonPath particles = effect.Key("particles");
        for (size_t i = 0; i < e.particles.size(); ++i)
            CheckEmitter(e.particles[i], particles.Index(i), check);
    }
    if (check.Failed()) {
        error = std::string(file) + ": " + problem;
        return nullptr;
    }

    // Unknown keys only warn and never reject the file. This comes after the checks, so a refused
    // file reports its error without these warnings.
    WarnUnknownKeys(file, *json, root, {"textures", "effects"});
    if (json->contains("effects"))
        WarnUnknownKeys(file, (*json)["effects"], effects,
                        {"SoftFootstep", "HardFootstep", "FallImpact", "BulletHit", "Slash", "Stab"});

    // The surface is named after the file without folder and extension: "Surfaces/Wood.json"
    // becomes "Wood". Renaming a file therefore renames its surface.
    auto surface = std::make_shared<SurfaceInfo>(std::filesystem::path(file).stem().string());
    surface->RegisteredTextures = record.textures;
    const engine::SoundBank& bank = engine::SoundBank::Main();
    for (int kind = 0; kind < kSurfaceEffectKinds; ++kind) {
        const auto effectKind = static_cast<SurfaceEffects>(kind);
        const EffectRecord& e = record.effects.Of(kind);
        // GetEffect is null only for Hit and unknown values, which this loop does not reach, so
        // the result can be dereferenced.
        EffectPair& pair = *surface->GetEffect(effectKind);
        // CheckSound has already confirmed that the bank contains each of these names.
        for (const std::string& clip : e.sound.clips) pair.AudioEffect.m_Clips.Add(bank.Get(clip));
        pair.AudioEffect.m_VolumeRange = {e.sound.volume[0], e.sound.volume[1]};
        pair.AudioEffect.m_PitchRange = {e.sound.pitch[0], e.sound.pitch[1]};
        pair.AudioEffect.m_VolumeMultiplier = e.sound.volumeMultiplier;
        // Without emitters VisualEffect is left as it was constructed and no prefab is made.
        if (!e.particles.empty()) {
            // Names the prefab after surface and kind, for example "Wood_BulletHit_Visual".
            auto visual = BuildVisual(
                surface->Name() + "_" + std::string(SurfaceEffectName(effectKind)) + "_Visual", e.particles);
            // Root must be read before the next line moves the pointer away. The surface then
            // keeps the prefab in m_VisualTemplates, since the local pointer ends with this block.
            pair.VisualEffect = visual->Root();
            surface->m_VisualTemplates.push_back(std::move(visual));
        }
    }
    // Must follow the assignment of RegisteredTextures, or HasTexture would answer false for the
    // file's textures.
    surface->CacheTextures();
    return surface;
}

// One bad file does not stop the rest: its error is logged and the loop goes on, so the result can
// be shorter than the file list, or empty.
std::vector<std::shared_ptr<SurfaceInfo>> SurfaceInfo::LoadFolder(std::string_view folder) {
    std::vector<std::shared_ptr<SurfaceInfo>> surfaces;
    std::string error;
    const std::vector<std::string> files = engine::Resources::List(folder, ".json", &error);
    // A listing error is logged without returning; the loop below still handles whatever names
    // were listed.
    if (!error.empty()) engine::Debug::LogError("Surfaces: " + error);
    for (const std::string& file : files) {
        std::optional<std::string> text = engine::Resources::ReadText(file, &error);
        if (!text) {
            engine::Debug::LogError(file + ": " + error);
            continue;
        }
        // FromJson already puts the file name in its message, unlike the read failure above, where
        // it is added by hand.
        if (auto surface = FromJson(file, *text, error))
            surfaces.push_back(std::move(surface));
        else
            engine::Debug::LogError(error);
    }
    return surfaces;
}

}  // namespace Vardex
