#pragma once
// One kind of surface (concrete, metal, grass ...): the textures that mean it on meshes and terrains, and
// for each effect kind a sound and a visual template (particles). Surfaces are data files in the content
// folder "Surfaces/", one per surface, named after it ("Surfaces/Concrete.json" is the surface "Concrete"):
//
//   { "textures": ["concrete", "asphalt"],
//     "effects": {
//       "BulletHit": { "sound": { "clips": ["impact_concrete_1", "impact_concrete_2"], "volume": [0.6, 0.8]
//       },
//                      "particles": [ { "count": [8, 12], "speed": [2, 5], "color": ["8C8A84", "B8B5AC"] } ]
//                      },
//       ... } }
//
// Effect keys are the names of SurfaceEffects from SoftFootstep to Stab. Clips are names in the engine's
// sound set. Every value is checked when the file is read; a bad file is refused with its path, the key path
// and the reason, and the other surfaces still load.
//
// A texture belongs to a surface by its name (Texture2D::name), so materials made in code and surfaces
// written as data meet without sharing pointers. A surface is an engine object: a copy has its own identity
// (the surface manager's pools are named by it) and shares the visual templates.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Texture2D.h"
#include "framework/core/SoundPlayer.h"
#include "framework/core/SurfaceEffects.h"

namespace Vardex {

class SurfaceInfo : public engine::Object {
public:
    struct EffectPair {
        SoundPlayer AudioEffect;
        // A template with particle systems, or nothing.
        engine::Ref<engine::GameObject> VisualEffect;
    };

    // Names of the textures that mean this surface.
    std::vector<std::string> RegisteredTextures;
    EffectPair SoftFootstepEffect;
    EffectPair HardFootstepEffect;
    EffectPair FallImpactEffect;
    EffectPair BulletHitEffect;
    EffectPair SlashEffect;
    EffectPair StabEffect;

    explicit SurfaceInfo(std::string name);
    // A new surface with the same name, textures and effects.
    SurfaceInfo(const SurfaceInfo& other);

    // The effect of that kind; null for Hit (and values outside the enumeration).
    EffectPair* GetEffect(SurfaceEffects kind);
    const EffectPair* GetEffect(SurfaceEffects kind) const;

    // Builds the texture set from RegisteredTextures.
    void CacheTextures();
    bool HasTexture(const engine::Texture2D* texture) const;

    // The surface described by `text`; `file` names it in errors and its stem names the surface. Null, with
    // "<file>: <key path>: <reason>" in `error`, when the text is not a valid surface.
    static std::shared_ptr<SurfaceInfo> FromJson(std::string_view file, std::string_view text,
                                                 std::string& error);
    // Every surface file ("*.json") in the content folder `folder`, sorted by name. Bad files are logged as
    // errors and left out.
    static std::vector<std::shared_ptr<SurfaceInfo>> LoadFolder(std::string_view folder);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> m_CachedTextures;
    // The visual templates read from the file, kept alive by every copy.
    std::vector<std::shared_ptr<engine::Prefab>> m_VisualTemplates;
};

}  // namespace Vardex
