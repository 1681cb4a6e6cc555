#pragma once
// The scene's navigation: the current surface and the one crowd every agent moves in, so agents keep
// apart from each other. Agents advance in game time in frame phase 7 (after routines, before
// LateUpdate). Created on first use; Shutdown drops the surface, the crowd and the agent list.

#include <memory>
#include <vector>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMesh.h"

class dtCrowd;

namespace engine {

class NavMeshAgent;

class NavigationSystem final : public EngineSystem {
public:
    static constexpr int kOrder =
        SystemOrder::kNavigation;                   // before animators, which may read the agents' velocities
    static constexpr int kMaxAgents = 256;          // crowd capacity; agents beyond it stay in place (logged)
    static constexpr float kMaxAgentRadius = 1.0f;  // larger agent radii are clamped to it in the crowd

    static NavigationSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();
    // The system if it was ever created; null otherwise.
    static NavigationSystem* Instance();

    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    int Order() const override { return kOrder; }
    void Advance(float deltaTime) override;
    void Shutdown() override;

    // The surface agents walk on; replacing it moves every agent onto the new one.
    void SetNavMesh(std::shared_ptr<NavMesh> navMesh);
    const std::shared_ptr<NavMesh>& CurrentNavMesh() const { return navMesh_; }
    // Gathers the loaded scenes' static geometry and bakes it into the current surface (made if there is
    // none). False (logged) when nothing could be baked; the previous surface then stays.
    bool BakeScene(const NavMeshBuildSettings& settings);

    // Agents join while active and enabled.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    int AgentCount() const { return static_cast<int>(agents_.size()); }
    // The crowd, or null while there is no surface.
    dtCrowd* Crowd() const { return crowd_.get(); }

    // Called by NavMesh when a surface was rebuilt or is going away.
    void NavMeshRebuilt(const NavMesh& navMesh);
    void NavMeshDestroyed(const NavMesh& navMesh);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    void Rebind();
    void Unbind();

    std::shared_ptr<NavMesh> navMesh_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<NavMeshAgent*> byCrowdIndex_;  // during Advance: the agent of each crowd slot
};

}  // namespace engine
