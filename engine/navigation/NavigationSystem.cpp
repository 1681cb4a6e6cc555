/*
 * Keeps one Detour crowd in step with the current surface and the listed agents. Rebind sets the
 * crowd up on a baked surface and places the agents in it; Unbind takes them out and drops it, but
 * leaves them listed for the next surface. Advance runs each placed agent's work before the step,
 * the crowd update, the rank passes and then the work after it. The list holds references that can
 * turn null, so each one is tested before use.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSceneGeometry.h"

namespace engine {

namespace {
// Set by Get and cleared by the destructor, so Instance can answer without creating the system.
NavigationSystem* g_instance = nullptr;
}

// A crowd comes from dtAllocCrowd, so it must go back through dtFreeCrowd and not through delete.
void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem system;
    g_instance = &system;
    return system;
}

void NavigationSystem::Register() {
    Engine::AddSystem(&Get());
}

NavigationSystem* NavigationSystem::Instance() {
    return g_instance;
}

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // Static teardown: the surface may outlive nothing else that would call back here.
    g_instance = nullptr;
    // The crowd goes before the surface, because it was set up on the surface's Detour mesh and
    // still points to it.
    crowd_.reset();
    navMesh_.reset();
}

void NavigationSystem::Advance(float deltaTime) {
    if (!crowd_ || deltaTime <= 0.0f) return;
    // While every placed agent has the default rank, both rank passes below are skipped.
    bool ranked = false;  // does any agent differ from the default rank?
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.Get(); a && a->crowdIndex_ >= 0) {
            a->BeforeStep(*crowd_);
            ranked |= a->Rank() != NavMeshAgent::kDefaultAvoidancePriority;
        }
    crowd_->update(deltaTime, nullptr);
    if (ranked) {
        // Rank: first the agents nobody may push, then those that give way to a more important neighbour.
        byCrowdIndex_.assign(static_cast<size_t>(kMaxAgents), nullptr);
        // Agents in slots 0 and 3 fill those two entries and the rest stay null. The table holds
        // plain pointers, so it is refilled in each ranked step before it is read.
        for (const Ref<NavMeshAgent>& ref : agents_)
            if (NavMeshAgent* a = ref.Get(); a && a->crowdIndex_ >= 0)
                byCrowdIndex_[static_cast<size_t>(a->crowdIndex_)] = a;
        for (NavMeshAgent* a : byCrowdIndex_)
            if (a && a->OutranksNeighbours(*crowd_, byCrowdIndex_)) a->KeepCourse(*crowd_, deltaTime);
        for (NavMeshAgent* a : byCrowdIndex_)
            if (a && a->canBePushed) a->GiveWay(*crowd_, byCrowdIndex_);
    }
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.Get(); a && a->crowdIndex_ >= 0) a->AfterStep(*crowd_, deltaTime);
}

void NavigationSystem::Shutdown() {
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) a->Unplace(crowd_.get());
    agents_.clear();
    crowd_.reset();
    // Moved out first: the surface's destructor calls back, and must find it no longer current.
    std::shared_ptr<NavMesh> old = std::move(navMesh_);
    navMesh_.reset();
}

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> navMesh) {
    // Holding the old surface until the function returns lets agents leave a crowd whose mesh
    // still exists. When it is then destroyed, it is no longer the current one and its call back
    // is ignored.
    std::shared_ptr<NavMesh> old = std::move(navMesh_);
    navMesh_ = std::move(navMesh);
    if (navMesh_ && navMesh_->IsBaked())
        Rebind();
    else
        Unbind();
}

bool NavigationSystem::BakeScene(const NavMeshBuildSettings& settings) {
    NavMeshGeometry geometry;
    NavMeshSceneGeometry::Collect(settings, geometry);
    if (geometry.Empty()) {
        Debug::LogError("NavigationSystem: the scene has no static geometry to bake");
        return false;
    }
    // The surface must be current before it bakes: its NavMeshRebuilt call is what sets up the
    // crowd, and that call is ignored for other surfaces.
    if (!navMesh_) navMesh_ = std::make_shared<NavMesh>();
    return navMesh_->Bake(geometry, settings);
}

// Adding an agent twice has no effect. Without a crowd the agent is only listed, and Rebind places
// it later.
void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (ref.Get() == &agent) return;
    agents_.emplace_back(&agent);
    if (crowd_) agent.Place(*crowd_);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    agent.Unplace(crowd_.get());
    // References whose agent is gone are swept out along with this one.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) {
        const NavMeshAgent* a = r.Get();
        return a == nullptr || a == &agent;
    });
}

void NavigationSystem::NavMeshRebuilt(const NavMesh& navMesh) {
    if (&navMesh == navMesh_.get()) Rebind();
}

void NavigationSystem::NavMeshDestroyed(const NavMesh& navMesh) {
    if (&navMesh == navMesh_.get()) Unbind();
}

void NavigationSystem::Rebind() {
    // Agents leave the old crowd with their positions and destinations, and join the new one there.
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) a->Unplace(crowd_.get());
    if (!crowd_) crowd_.reset(dtAllocCrowd());
    // Calling init on an existing crowd clears it and sets it up anew, so the same object serves
    // one surface after another. If it fails, the crowd is dropped and Advance does nothing until
    // a later Rebind succeeds.
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, navMesh_->Detour())) {
        Debug::LogError("NavigationSystem: the agent crowd could not be set up");
        crowd_.reset();
        return;
    }
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) a->Place(*crowd_);
}

void NavigationSystem::Unbind() {
    for (const Ref<NavMeshAgent>& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) a->Unplace(crowd_.get());
    crowd_.reset();
}

}  // namespace engine
