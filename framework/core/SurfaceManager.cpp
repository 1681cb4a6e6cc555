/*
 * Resolves a physics hit to a surface id and plays that surface's effect from a pool. Awake
 * prepares the tables this needs: the loaded surfaces, whose index is the id, a map from texture
 * name to id, the list of scene terrains, the pools and the fallback id. The static calls find the
 * manager, turn the hit into an id, and use the id and effect kind to pick a pool name. An id of
 * -1 or an empty pool name means "nothing to play" and passes through the later steps harmlessly.
 */
#include "framework/core/SurfaceManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "framework/core/PoolingManager.h"
#include "framework/core/ServiceLookup.h"
#include "framework/core/SurfaceEffect.h"
#include "framework/core/SurfaceIdentity.h"

namespace Vardex {

namespace {

// PoolId returns a reference, so its "no pool" answer needs a string that outlives the call.
const std::string kNoPool;

const engine::Texture2D* MainTextureOf(const engine::Material* material) {
    return material ? material->mainTexture.get() : nullptr;
}

// The main texture of the material that draws the hit triangle; null when there is none or the triangle
// cannot be read.
const engine::Texture2D* MeshTextureOf(const engine::RaycastHit& hit, const engine::Collider& collider) {
    const auto* renderer = collider.GetComponent<engine::Renderer>();
    if (!renderer || !MainTextureOf(renderer->SharedMaterial().get())) return nullptr;
    // Only a non-convex mesh collider goes on to the triangle search below; other shapes take the
    // renderer's shared material. This check also makes the static_cast valid.
    if (collider.Kind() != engine::ColliderKind::Mesh) return MainTextureOf(renderer->SharedMaterial().get());
    const auto* meshCollider = static_cast<const engine::MeshCollider*>(&collider);
    if (meshCollider->Convex()) return MainTextureOf(renderer->SharedMaterial().get());

    uint32_t hitTriangle[3];
    const engine::Mesh* mesh = meshCollider->SharedMesh().get();
    if (!mesh || !meshCollider->GetTriangleIndices(hit.triangleIndex, hitTriangle)) return nullptr;
    const std::vector<uint32_t>& indices = mesh->triangles;
    for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh) {
        const engine::SubMeshDescriptor range = mesh->GetSubMesh(subMesh);
        // The end is clamped to the index list, and i + 2 < end skips an incomplete last triangle.
        // A range starting at 6 with 6 indices reads triangles at 6 and 9; if the list held only
        // 11 indices, it would stop after the one at 6.
        const size_t end = std::min<size_t>(range.indexStart + range.indexCount, indices.size());
        for (size_t i = range.indexStart; i + 2 < end; i += 3) {
            // Corners are compared by value and in order, so the collider's indices must match the
            // mesh's own. If two sub-meshes hold the same triangle, the lower one decides.
            if (indices[i] == hitTriangle[0] && indices[i + 1] == hitTriangle[1] &&
                indices[i + 2] == hitTriangle[2])
                return MainTextureOf(renderer->MaterialForSubMesh(subMesh));
        }
    }
    return nullptr;
}

}  // namespace

void SurfaceManager::Awake() {
    m_Surfaces.clear();
    // Ids follow the name order of the files, so a new file can shift them: with Concrete 0 and
    // Metal 1, adding Grass makes Metal 2. Names are the stable key, not ids.
    for (const std::shared_ptr<SurfaceInfo>& asset : SurfaceInfo::LoadFolder(m_SurfacesPath))
        m_Surfaces.push_back(std::make_shared<SurfaceInfo>(*asset));
    m_TextureToSurface.clear();
    // try_emplace keeps the first entry, so a texture listed by two surfaces belongs to the one
    // with the lower id.
    for (size_t i = 0; i < m_Surfaces.size(); ++i)
        for (const std::string& texture : m_Surfaces[i]->RegisteredTextures)
            m_TextureToSurface.try_emplace(texture, static_cast<int>(i));

    // Covers terrains already present; the subscription repeats the scan for later loads.
    CacheSceneTerrains();
    m_SceneLoaded =
        engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene&) { CacheSceneTerrains(); }, this);

    BuildPools();

    // The configured default may be a different object with the same name, so it is swapped for
    // the loaded copy. If no name matches, the id stays -1 and unmatched hits play nothing.
    m_DefaultSurfaceId = m_DefaultSurface ? FindSurfaceId(m_DefaultSurface->Name()) : -1;
    if (m_DefaultSurfaceId >= 0) m_DefaultSurface = m_Surfaces[static_cast<size_t>(m_DefaultSurfaceId)];
}

void SurfaceManager::OnDestroy() {
    // The subscribed lambda captures this, so it must not outlast the manager.
    engine::SceneManager::sceneLoaded.Unsubscribe(m_SceneLoaded);
}

void SurfaceManager::BuildPools() {
    // One row per surface, in the same order, so a surface id indexes both tables.
    m_PoolIds.assign(m_Surfaces.size(), {});
    PoolingManager* pools = ServiceOrWarn<PoolingManager>("PoolingManager");
    for (size_t s = 0; s < m_Surfaces.size(); ++s) {
        const SurfaceInfo& surface = *m_Surfaces[s];
        for (int k = 0; k < kSurfaceEffectKinds; ++k) {
            const auto kind = static_cast<SurfaceEffects>(k);
            const std::string kindName(SurfaceEffectName(kind));
            // The instance id keeps names apart between surfaces: id 42 with the kind name
            // "BulletHit" gives "42BulletHit". Names are stored even when there is no pooling
            // manager.
            m_PoolIds[s][static_cast<size_t>(k)] = std::to_string(surface.GetInstanceID()) + kindName;
            if (!pools) continue;
            // Made inactive, so the template itself never wakes; the pool keeps a copy of it.
            engine::GameObject* effectTemplate = engine::GameObject::Create(surface.Name() + "_" + kindName);
            effectTemplate->SetActive(false);
            // GetEffect's result is dereferenced unchecked, so every kind below
            // kSurfaceEffectKinds must have an effect pair.
            const SurfaceInfo::EffectPair& pair = *surface.GetEffect(kind);
            effectTemplate->AddComponent<SurfaceEffect>()->Init(pair.AudioEffect, pair.VisualEffect.Get(),
                                                                m_SpatializeAudio);
            const int size = kind == SurfaceEffects::BulletHit ? kBulletHitPoolSize : kEffectPoolSize;
            pools->CreatePool(effectTemplate, size, size, true, m_PoolIds[s][static_cast<size_t>(k)],
                              kEffectLifetime);
            engine::DestroyImmediate(effectTemplate);
        }
    }
}

void SurfaceManager::CacheSceneTerrains() {
    // A full rebuild drops terrains of unloaded scenes and avoids listing a remaining one twice.
    m_SceneTerrains.clear();
    for (engine::Terrain* terrain : engine::FindObjectsByType<engine::Terrain>()) {
        if (auto* collider = terrain->GetComponent<engine::Collider>())
            m_SceneTerrains.emplace_back(collider, TerrainInfo(terrain));
    }
}

const SurfaceInfo* SurfaceManager::GetSurfaceWithId(int surfaceId) const {
    // The bounds check must precede the cast, since -1 is a normal result of the hit lookup and
    // would become a huge index.
    if (surfaceId < 0 || surfaceId >= SurfaceCount()) return nullptr;
    return m_Surfaces[static_cast<size_t>(surfaceId)].get();
}

int SurfaceManager::FindSurfaceId(std::string_view name) const {
    for (size_t i = 0; i < m_Surfaces.size(); ++i)
        if (m_Surfaces[i]->Name() == name) return static_cast<int>(i);
    return -1;
}

const std::string& SurfaceManager::PoolId(int surfaceId, SurfaceEffects effectType) const {
    const int kind = static_cast<int>(effectType);
    // The size tested is that of m_PoolIds, so a call made before BuildPools gets the empty name.
    if (surfaceId < 0 || surfaceId >= static_cast<int>(m_PoolIds.size()) || kind < 0 ||
        kind >= kSurfaceEffectKinds)
        return kNoPool;
    return m_PoolIds[static_cast<size_t>(surfaceId)][static_cast<size_t>(kind)];
}

int SurfaceManager::Internal_GetSurfaceId(const engine::RaycastHit& hit) const {
    if (m_Surfaces.empty()) return -1;
    const engine::Collider* collider = hit.collider.Get();
    if (!collider) return m_DefaultSurfaceId;

    const engine::Texture2D* texture = nullptr;
    bool textureKnown = false;
    if (const auto* identity = collider->GetComponent<SurfaceIdentity>()) {
        // Compared by name because the manager holds copies, so pointers would differ. A surface
        // that is not loaded falls through to the identity's texture, then to the geometry.
        if (const SurfaceInfo* named = identity->Surface())
            if (const int id = FindSurfaceId(named->Name()); id >= 0) return id;
        if (identity->SurfaceTexture()) {
            texture = identity->SurfaceTexture().get();
            // An identity texture settles the question: if no surface lists it, the default is
            // used and the collider's own material is not consulted.
            textureKnown = true;
        }
    }
    if (!textureKnown) {
        bool onTerrain = false;
        for (const auto& [terrainCollider, terrain] : m_SceneTerrains) {
            if (terrainCollider.Get() != collider) continue;
            // Without terrain data or layers the dominant layer is -1, which gives a null texture
            // and so the default surface.
            texture = terrain.GetSplatmapPrototypeId(terrain.DominantLayerAt(hit.point));
            // Kept apart from the texture, so a terrain with no layer texture does not fall back
            // to the mesh lookup.
            onTerrain = true;
            break;
        }
        if (!onTerrain) texture = MeshTextureOf(hit, *collider);
    }

    if (!texture) return m_DefaultSurfaceId;
    const auto found = m_TextureToSurface.find(std::string_view(texture->name));
    return found == m_TextureToSurface.end() ? m_DefaultSurfaceId : found->second;
}

void SurfaceManager::Internal_SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume,
                                          const engine::Vector3& position,
                                          const engine::Quaternion& rotation) const {
    const std::string& poolId = PoolId(surfaceId, effectType);
    // Catches an unknown id and the Hit kind before any pool is touched.
    if (poolId.empty()) return;
    PoolingManager* pools = ServiceOrWarn<PoolingManager>("PoolingManager");
    if (!pools) return;
    PoolableObject* effect = pools->GetObject(poolId, position, rotation);
    if (!effect) return;
    if (auto* surfaceEffect = effect->GetComponent<SurfaceEffect>()) surfaceEffect->Play(audioVolume);
}

void SurfaceManager::SpawnEffect(const engine::RaycastHit& hitInfo, SurfaceEffects effectType,
                                 float audioVolume) {
    SpawnEffect(hitInfo, effectType, audioVolume, hitInfo.point,
                engine::Quaternion::LookRotation(hitInfo.normal));
}

void SurfaceManager::SpawnEffect(const engine::RaycastHit& hitInfo, SurfaceEffects effectType,
                                 float audioVolume, const engine::Vector3& position,
                                 const engine::Quaternion& rotation) {
    if (SurfaceManager* manager = ServiceOrWarn<SurfaceManager>("SurfaceManager"))
        manager->Internal_SpawnEffect(manager->Internal_GetSurfaceId(hitInfo), effectType, audioVolume,
                                      position, rotation);
}

// Skips the hit lookup, for callers that already know the id.
void SurfaceManager::SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume,
                                 const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (SurfaceManager* manager = ServiceOrWarn<SurfaceManager>("SurfaceManager"))
        manager->Internal_SpawnEffect(surfaceId, effectType, audioVolume, position, rotation);
}

const SurfaceInfo* SurfaceManager::GetSurfaceInfo(const engine::RaycastHit& hitInfo) {
    SurfaceManager* manager = ServiceOrWarn<SurfaceManager>("SurfaceManager");
    // Null without a manager, without loaded surfaces, or when nothing matches and there is no
    // loaded default.
    return manager ? manager->GetSurfaceWithId(manager->Internal_GetSurfaceId(hitInfo)) : nullptr;
}

}  // namespace Vardex
