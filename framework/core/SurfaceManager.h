#pragma once
// The scene's surface service: finds the surface under any physics hit (a collider's SurfaceIdentity, the
// dominant painted layer of a terrain, or the texture of a mesh) and plays that surface's pooled effect
// (particles and a sound) at the hit. Found through Singleton; the static calls use the scene's instance,
// and without one they do nothing and warn once.
//
//   SurfaceManager::SpawnEffect(hit, SurfaceEffects::BulletHit, 1.0f);
//
// When created it loads every surface from the content folder m_SurfacesPath ("Surfaces/"), keeps its own
// copy of each (the index is the surface id) and builds one pool per surface and effect kind through the
// scene's PoolingManager: 50 copies for bullet hits, 25 for the others, each returned 5 seconds after it was
// taken. Terrains are looked up again after every scene load; a terrain counts when its object carries a
// collider (the one its hits report).
//
// A hit that matches nothing uses m_DefaultSurface (matched by name against the loaded surfaces); a mesh
// hit whose triangle cannot be read (index -1, a mesh without triangles) counts as untextured.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "framework/core/Singleton.h"
#include "framework/core/SurfaceEffects.h"
#include "framework/core/SurfaceInfo.h"
#include "framework/core/TerrainInfo.h"

namespace Vardex {

class SurfaceManager : public Singleton<SurfaceManager> {
public:
    static constexpr int kBulletHitPoolSize = 50;
    static constexpr int kEffectPoolSize = 25;
    // Seconds after which a spawned effect goes back to its pool.
    static constexpr float kEffectLifetime = 5.0f;

    bool m_SpatializeAudio = false;
    // Matched by name against the loaded surfaces when the manager is created.
    std::shared_ptr<const SurfaceInfo> m_DefaultSurface;
    std::string m_SurfacesPath = "Surfaces/";

    // At the hit point, the effect's forward along the hit normal.
    static void SpawnEffect(const engine::RaycastHit& hitInfo, SurfaceEffects effectType, float audioVolume);
    // The hit's surface at the given pose.
    static void SpawnEffect(const engine::RaycastHit& hitInfo, SurfaceEffects effectType, float audioVolume,
                            const engine::Vector3& position, const engine::Quaternion& rotation);
    static void SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume,
                            const engine::Vector3& position, const engine::Quaternion& rotation);
    // The surface under the hit, or null (valid while the manager lives).
    static const SurfaceInfo* GetSurfaceInfo(const engine::RaycastHit& hitInfo);

    // Null for an id below 0 or beyond the loaded surfaces.
    const SurfaceInfo* GetSurfaceWithId(int surfaceId) const;
    int SurfaceCount() const noexcept { return static_cast<int>(m_Surfaces.size()); }
    // The id of the loaded surface with that name, or -1.
    int FindSurfaceId(std::string_view name) const;
    // The pool of that surface and kind ("" for Hit or an unknown id).
    const std::string& PoolId(int surfaceId, SurfaceEffects effectType) const;

    // Rebuilds the terrain map from the loaded scenes.
    void CacheSceneTerrains();

    void Awake() override;
    void OnDestroy() override;

private:
    int Internal_GetSurfaceId(const engine::RaycastHit& hit) const;
    void Internal_SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume,
                              const engine::Vector3& position, const engine::Quaternion& rotation) const;
    void BuildPools();

    std::vector<std::shared_ptr<SurfaceInfo>> m_Surfaces;
    // The pool ids of each surface, one per effect kind, made once.
    std::vector<std::array<std::string, kSurfaceEffectKinds>> m_PoolIds;
    std::vector<std::pair<engine::Ref<engine::Collider>, TerrainInfo>> m_SceneTerrains;
    // Texture name to the first loaded surface that lists it: one hash lookup per hit.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_TextureToSurface;
    int m_DefaultSurfaceId = -1;
    engine::EventToken m_SceneLoaded;
};

}  // namespace Vardex
