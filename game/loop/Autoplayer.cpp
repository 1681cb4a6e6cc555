#include "game/loop/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/RewardedAds.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/ZombieNPC.h"
#include "game/flow/FixedTouchField.h"
#include "game/flow/PlayerLookScript.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/progression/GunLevelUIManager.h"
#include "game/services/MaxAdsManager.h"
#include "game/services/RewardAdMaxSDK.h"

namespace {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

constexpr float kReadSeconds = 0.8f;      // a panel is read before its buttons are tapped
constexpr float kBetweenTaps = 0.45f;     // a person's pause between two taps
constexpr int kTapFrames = 3;             // a tap lasts about 0.05 s
constexpr float kRescanSeconds = 0.5f;    // a second look once the scene has settled
constexpr float kAdWaitSeconds = 12.0f;   // the longest wait for a doubled reward
constexpr float kChestBelowHead = 0.45f;  // metres
constexpr float kRisingPenalty = 100.0f;  // a zombie still climbing out is aimed at only when none stands
constexpr float kHiddenPenalty = 30.0f;   // metres added to a zombie behind something: one in sight first
constexpr float kGrenadeCluster = 3.0f;   // metres around the target that a blast covers
constexpr int kGrenadeCrowd = 3;          // zombies within it that are worth a grenade
constexpr float kGrenadeNearest = 5.0f;   // never at the player's feet
constexpr float kGrenadeFarthest = 18.0f;
constexpr float kGrenadeAimDegrees = 4.0f;
constexpr float kGrenadePause = 3.0f;
constexpr float kBarrelNearest = 5.0f;      // a barrel closer than this would hurt the player too
constexpr int kBarrelCrowd = 2;             // zombies in its blast that make it worth a shot
constexpr float kCloseRange = 3.0f;         // zombies this near are hitting the player
constexpr float kSwitchMargin = 2.0f;       // metres nearer than the target that make a person turn
constexpr float kShieldHealthShare = 0.6f;  // the shield is taken below this share of health
constexpr float kLastResortShare = 0.25f;   // below this the heal is taken whatever is near
constexpr int kDoubleDamageCrowd = 5;       // zombies awake at once that call for double damage
constexpr float kBoostPause = 15.0f;        // between two boosts of one kind

float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

float YawOf(const Vector3& d) {
    return Mathf::Atan2(d.x, d.z) * Mathf::Rad2Deg;
}

// Positive looks down, as the look's pitch.
float PitchOf(const Vector3& d) {
    return -Mathf::Atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
}

bool CallsMethod(const engine::Button& button, std::string_view method) {
    for (int i = 0; i < button.onClick.GetPersistentEventCount(); ++i)
        if (button.onClick.GetPersistentCall(i).method == method) return true;
    return false;
}

bool IsUnder(const engine::GameObject* child, const engine::GameObject& root) {
    for (const engine::Transform* t = child ? &child->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == &root) return true;
    return false;
}

// The first object under a screen point, as the interface routes a press there.
const engine::GameObject* TopmostAt(const Vector2& point) {
    static std::vector<engine::RaycastResult> hits;
    hits.clear();
    engine::EventSystem::RaycastAll(point, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

// Whether this player watches rewarded advertisements: the service settings say so (in a window as
// headless) and the internet is there.
bool AdsWatched() {
    if (!engine::Application::IsInternetReachable() || !RewardedAds::Placement()) return false;
    return engine::ServicesSystem::Get().Settings().AdPolicy() == engine::AdWatchPolicy::WatchToEnd;
}

// A person taps a reward button only when its advertisement can play: a tap while none is loaded (or one
// is on the screen) shows nothing, and tapping again and again would only ask again and again.
bool RewardedAdReady() {
    const RewardAdMaxSDK* ad = MaxAdsManager::Rewarded();
    return ad && !engine::AdMediation::Network().IsShowingFullscreen() &&
           engine::AdMediation::IsRewardedAdReady(ad->RewardedAdUnitId);
}

}  // namespace

Autoplayer& Autoplayer::Get() {
    static Autoplayer player;
    return player;
}

void Autoplayer::Register(const AutoplaySkill& skill, uint64_t seed) {
    Autoplayer& p = Get();
    p.skill_ = skill;
    p.rng_.Seed(seed);
    engine::Engine::AddSystem(&p);
}

int Autoplayer::DeathsOn(int buildIndex) const {
    for (const auto& [index, count] : deaths_)
        if (index == buildIndex) return count;
    return 0;
}

float Autoplayer::Practised(float value) const {
    const int deaths = DeathsOn(engine::SceneManager::GetActiveScene().BuildIndex());
    return value * std::pow(skill_.practice, static_cast<float>(deaths));
}

void Autoplayer::SceneUnloaded(engine::Scene&) {
    sceneHandle_ = -1;
    fingerDown_ = false;  // the touches of a scene end with it as far as the player is concerned
}

void Autoplayer::Shutdown() {
    sceneHandle_ = -1;
    buttons_.clear();
    zombies_.clear();
}

void Autoplayer::Scan() {
    buttons_.clear();
    for (engine::Button* b : engine::FindObjectsByType<engine::Button>(true)) buttons_.emplace_back(b);
    zombies_.clear();
    for (ZombieNPC* z : engine::FindObjectsByType<ZombieNPC>(true)) zombies_.emplace_back(z);
    barrels_.clear();
    for (ExplosiveBarrel* b : engine::FindObjectsByType<ExplosiveBarrel>(true)) barrels_.emplace_back(b);
    field_ = engine::FindFirstObjectByType<FixedTouchField>(true);
    look_ = engine::FindFirstObjectByType<PlayerLookScript>(true);
    health_ = engine::FindFirstObjectByType<PlayerHealth>(true);
    thrower_ = engine::FindFirstObjectByType<ThrowableController>(true);
    shotRay_ = engine::FindFirstObjectByType<GunRayCast>(true);
    route_ = engine::FindFirstObjectByType<PlayerWaypointsManager>(true);
    store_ = engine::FindFirstObjectByType<GunLevelUIManager>(true);
    wallet_ = engine::FindFirstObjectByType<PlayerCurrancy>(true);
}

void Autoplayer::EndFrame() {
    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    const float dt = engine::Time::UnscaledDeltaTime();
    if (scene.Handle() != sceneHandle_) {
        sceneHandle_ = scene.Handle();
        sceneSeconds_ = 0.0f;
        rescanned_ = false;
        tapped_.clear();
        doubleAskedAt_ = endPanelSeenAt_ = -1.0f;
        target_.Reset();
        dead_ = false;
        strayUntil_ = pausedUntil_ = nextGrenadeAt_ = nextShieldAt_ = nextDoubleDamageAt_ = nextHealAt_ =
            0.0f;
        barrel_.Reset();
        if (tapReleaseFrames_ > 0) engine::Input::Push(engine::InputEvent::TouchUp(kTapFinger));
        tapReleaseFrames_ = 0;
        nextTapAt_ = kReadSeconds;
        Scan();
    }
    sceneSeconds_ += dt;
    if (!rescanned_ && sceneSeconds_ >= kRescanSeconds) {
        rescanned_ = true;
        Scan();
    }

    if (PlayerHealth* life = health_.Get(); life && life->isPlayerDead && !dead_) {
        dead_ = true;
        const int index = scene.BuildIndex();
        auto it =
            std::find_if(deaths_.begin(), deaths_.end(), [&](const auto& d) { return d.first == index; });
        if (it == deaths_.end())
            deaths_.emplace_back(index, 1);
        else
            ++it->second;
    }

    if (tapReleaseFrames_ > 0 && --tapReleaseFrames_ == 0)
        engine::Input::Push(engine::InputEvent::TouchUp(kTapFinger));
    if (engine::AdMediation::Network().IsShowingFullscreen()) {
        LiftLookFinger();  // a full-screen advertisement covers the game: a person waits for its end
        return;
    }
    if (tapReleaseFrames_ == 0 && TapButtons()) return;
    Fight(dt);
}

bool Autoplayer::Visible(const engine::Button& button) const {
    const engine::GameObject& go = button.GetGameObject();
    if (!go.ActiveInHierarchy() || !button.IsInteractable()) return false;
    for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (const auto* group = t->GetGameObject().GetComponent<engine::CanvasGroup>();
            group && group->Enabled() && group->Alpha() < 0.98f)
            return false;  // still fading in (or out)
    const auto* rect = go.GetComponent<engine::RectTransform>();
    return rect && IsUnder(TopmostAt(rect->ScreenRect().Center()), go);
}

engine::Button* Autoplayer::Find(std::string_view method) const {
    for (const auto& ref : buttons_)
        if (engine::Button* b = ref.Get(); b && CallsMethod(*b, method) && Visible(*b)) return b;
    return nullptr;
}

void Autoplayer::Tap(engine::Button& button) {
    const Vector2 at = button.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::Input::Push(engine::InputEvent::TouchDown(kTapFinger, at));
    tapReleaseFrames_ = kTapFrames;
    nextTapAt_ = sceneSeconds_ + kBetweenTaps + rng_.Range(0.0f, 0.3f);
}

bool Autoplayer::TapButtons() {
    if (sceneSeconds_ < nextTapAt_) return false;
    auto once = [&](const char* method) {
        if (std::find(tapped_.begin(), tapped_.end(), method) != tapped_.end()) return false;
        engine::Button* b = Find(method);
        if (!b) return false;
        LiftLookFinger();
        Tap(*b);
        tapped_.emplace_back(method);
        return true;
    };
    if (once("StartGame")) return true;
    if (PlayerHealth* life = health_.Get(); life && life->isPlayerDead && once("RestartLevel")) return true;
    if (TapBoosts()) return true;
    if (TapStore()) return true;
    if (route_ && Find("LoadNextLevel")) return TapEndPanel(wallet_.Get());
    if (once("HideSettingsPanel")) return true;  // a settings panel left open by a stray tap
    return once("Quit");                         // the closing scene: the run is over
}

bool Autoplayer::TapEndPanel(PlayerCurrancy* wallet) {
    auto tapOnce = [&](const char* method) {
        if (std::find(tapped_.begin(), tapped_.end(), method) != tapped_.end()) return false;
        engine::Button* b = Find(method);
        if (!b) return false;
        Tap(*b);
        tapped_.emplace_back(method);
        return true;
    };
    LiftLookFinger();
    if (!PlayerCurrancy::isRewardPaid) {
        const bool doubles = AdsWatched() && PlayerCurrancy::reward > 0 && doubleAskedAt_ < 0.0f;
        if (doubles && RewardedAdReady() && tapOnce("DoubletheReward")) {
            doubleAskedAt_ = sceneSeconds_;
            return true;
        }
        if (endPanelSeenAt_ < 0.0f) endPanelSeenAt_ = sceneSeconds_;
        if (doubles && sceneSeconds_ - endPanelSeenAt_ < kAdWaitSeconds) return true;  // still loading
        // Wait for the grant: the routine hides the double button once the reward is doubled.
        if (doubleAskedAt_ >= 0.0f && sceneSeconds_ - doubleAskedAt_ < kAdWaitSeconds && wallet &&
            wallet->doubleRewardButton && wallet->doubleRewardButton->ActiveInHierarchy())
            return true;
        if (tapOnce("GetReward")) return true;
    }
    // The store, once: it buys there what the wallet covers (TapStore) and comes back.
    if (store_ && tapOnce("ShowStore")) return true;
    if (engine::Button* next = Find("LoadNextLevel")) {
        Tap(*next);
        return true;
    }
    return false;
}

bool Autoplayer::TapStore() {
    GunLevelUIManager* panel = store_.Get();
    if (!panel || !panel->GetGameObject().ActiveInHierarchy()) return false;
    // Every upgrade the wallet covers: the panel shows the paid button only then.
    if (engine::Button* upgrade = panel->upgradeButton.Get(); upgrade && Visible(*upgrade)) {
        Tap(*upgrade);
        return true;
    }
    if (engine::Button* back = Find("HideStore")) Tap(*back);
    return true;  // nothing else is tapped while the store is in view
}

void Autoplayer::LiftLookFinger() {
    if (!fingerDown_) return;
    engine::Input::Push(engine::InputEvent::TouchUp(kLookFinger, fingerAt_));
    fingerDown_ = false;
}

bool Autoplayer::FingerOnField(Vector2& at) const {
    const FixedTouchField* field = field_.Get();
    if (!field || !field->GetGameObject().ActiveInHierarchy()) return false;
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    // Where a right thumb rests, then a few other places clear of the buttons.
    const Vector2 places[] = {
        {0.62f * w, 0.42f * h}, {0.45f * w, 0.35f * h}, {0.7f * w, 0.6f * h}, {0.35f * w, 0.6f * h}};
    for (const Vector2& p : places)
        if (TopmostAt(p) == &field->GetGameObject()) {
            at = p;
            return true;
        }
    return false;
}

int Autoplayer::ZombiesNear(const Vector3& at, float radius) const {
    int count = 0;
    for (const auto& ref : zombies_) {
        const ZombieNPC* z = ref.Get();
        if (z && !z->IsDead && z->isHitable && z->GetGameObject().ActiveInHierarchy() &&
            Vector3::Distance(z->GetTransform().Position(), at) <= radius)
            ++count;
    }
    return count;
}

// Heal when the health offers it, a shield when zombies are at the player and health is going, double
// damage when a crowd is awake: each only when advertisements are watched and the skill thinks of it.
bool Autoplayer::TapBoosts() {
    PlayerLookScript* look = look_.Get();
    PlayerHealth* life = health_.Get();
    if (!skill_.usesBoosts || !life || life->isPlayerDead || !look || !look->Enabled() || !AdsWatched() ||
        !RewardedAdReady())
        return false;
    auto tap = [&](const char* method, float* next) {
        if (sceneSeconds_ < *next) return false;
        engine::Button* b = Find(method);
        if (!b) return false;
        Tap(*b);
        *next = sceneSeconds_ + kBoostPause;
        return true;
    };
    // The advertisement covers the screen for a few seconds: with a zombie at the player, the shield first
    // (it holds through the advertisement), the heal once shielded or clear, or when nearly dead.
    const Vector3 me = look->GetTransform().Position();
    const float full = life->maxHealth > 0.0f ? life->maxHealth : 100.0f;
    const bool pressed = ZombiesNear(me, kCloseRange) > 0;
    const bool shielded = !life->cangetHearth;
    if (pressed && !shielded && life->health < kShieldHealthShare * full &&
        tap("SetCantGetHurt", &nextShieldAt_))
        return true;
    if ((!pressed || shielded || life->health < kLastResortShare * full) &&
        tap("IncreaseHealth", &nextHealAt_))
        return true;
    return ZombiesNear(me, 1000.0f) >= kDoubleDamageCrowd && tap("DoubleDamageForTime", &nextDoubleDamageAt_);
}

// A barrel with zombies around it, far enough from the player: one shot does the work of many.
ExplosiveBarrel* Autoplayer::BarrelAmongZombies(const Vector3& eye) const {
    if (!skill_.shootsBarrels) return nullptr;
    for (const auto& ref : barrels_) {
        ExplosiveBarrel* b = ref.Get();
        if (!b || b->HasExploded() || !b->GetGameObject().ActiveInHierarchy()) continue;
        const Vector3 at = b->GetTransform().Position();
        if (Vector3::Distance(at, eye) >= kBarrelNearest && ZombiesNear(at, b->ExplodeRange) >= kBarrelCrowd)
            return b;
    }
    return nullptr;
}

ZombieNPC* Autoplayer::ChooseTarget(const Vector3& eye) {
    // The nearest standing zombie (one still climbing out only when none stands).
    ZombieNPC* best = nullptr;
    float bestScore = 0.0f;
    for (const auto& ref : zombies_) {
        ZombieNPC* z = ref.Get();
        if (!z || z->IsDead || !z->GetGameObject().ActiveInHierarchy()) continue;
        const float score = Vector3::Distance(z->GetTransform().Position(), eye) +
                            (z->isHitable ? 0.0f : kRisingPenalty) +
                            (InSight(*z, eye) ? 0.0f : kHiddenPenalty);
        if (!best || score < bestScore) best = z, bestScore = score;
    }
    // A person keeps to the zombie being shot, unless another one standing is at arm's length.
    ZombieNPC* current = target_.Get();
    const bool keep =
        current && current != best && !current->IsDead && current->GetGameObject().ActiveInHierarchy() &&
        best && (current->isHitable || !best->isHitable) &&
        !(best->isHitable && bestScore <= kCloseRange + 1.0f &&
          bestScore + kSwitchMargin < Vector3::Distance(current->GetTransform().Position(), eye));
    if (keep) return current;
    if (best != current) {
        target_ = best;
        targetSeenAt_ = sceneSeconds_;
    }
    return best;
}

// Nothing but the zombie itself between the eye and its head (a car, a wall or another zombie hides it).
bool Autoplayer::InSight(const ZombieNPC& zombie, const Vector3& eye) const {
    const GunRayCast* ray = shotRay_.Get();
    const engine::GameObject* head = zombie.zombieHead.Get();
    if (!ray || !head) return true;
    const Vector3 to = head->GetTransform().Position() - eye;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(eye, to.Normalized(), hit, to.Magnitude() + 0.5f, ray->HitLayer))
        return true;
    const engine::Collider* collider = hit.collider.Get();
    return collider && collider->GetComponentInParent<ZombieNPC>() == &zombie;
}

Vector3 Autoplayer::AimPoint(ZombieNPC& zombie) {
    Vector3 head = zombie.GetTransform().Position() + Vector3(0.0f, 1.6f, 0.0f);
    if (const engine::GameObject* marker = zombie.zombieHead.Get()) head = marker->GetTransform().Position();
    if (sceneSeconds_ >= strayUntil_) {
        stray_ = rng_.InsideUnitSphere() * Practised(skill_.aimError);
        strayUntil_ = sceneSeconds_ + skill_.wanderSeconds * rng_.Range(0.6f, 1.4f);
    }
    return (skill_.aimsAtHead ? head : head - Vector3(0.0f, kChestBelowHead, 0.0f)) + stray_;
}

void Autoplayer::Drag(const Vector2& pixels) {
    if (!fingerDown_) {
        if (!FingerOnField(fingerAt_)) return;
        engine::Input::Push(engine::InputEvent::TouchDown(kLookFinger, fingerAt_));
        fingerDown_ = true;
        return;  // the field takes the press this frame; motion counts from the next
    }
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    const Vector2 next = fingerAt_ + pixels;
    if (next.x < 0.1f * w || next.x > 0.9f * w || next.y < 0.1f * h || next.y > 0.9f * h) {
        LiftLookFinger();  // at the edge of the screen a thumb lifts and takes a new grip
        return;
    }
    if (pixels.SqrMagnitude() < 0.0025f) return;
    fingerAt_ = next;
    engine::Input::Push(engine::InputEvent::TouchMove(kLookFinger, fingerAt_));
}

void Autoplayer::Fight(float dt) {
    PlayerLookScript* look = look_.Get();
    PlayerHealth* life = health_.Get();
    const bool fighting = look && look->Enabled() && look->GetGameObject().ActiveInHierarchy() &&
                          look->PlayerCam && (!life || !life->isPlayerDead) &&
                          !(route_ && route_->isWalking());
    if (!fighting) {
        LiftLookFinger();
        return;
    }
    const engine::Transform& cam = *look->PlayerCam;
    const Vector3 eye = cam.Position();
    ExplosiveBarrel* barrel = BarrelAmongZombies(eye);
    if (barrel != barrel_.Get()) {
        barrel_ = barrel;
        targetSeenAt_ = sceneSeconds_;
    }
    ZombieNPC* target = ChooseTarget(eye);
    if ((!target && !barrel) || sceneSeconds_ - targetSeenAt_ < skill_.reactionSeconds) return;
    if (sceneSeconds_ < pausedUntil_) {
        LiftLookFinger();
        return;
    }
    if (skill_.hesitateChance > 0.0f && rng_.Value() < Practised(skill_.hesitateChance) * dt) {
        pausedUntil_ = sceneSeconds_ + Practised(skill_.hesitateSeconds) * rng_.Range(0.5f, 1.5f);
        return;
    }

    const Vector3 wanted = (barrel ? barrel->GetTransform().Position() : AimPoint(*target)) - eye;
    const Vector3 facing = cam.Forward();
    const float yawError = WrapDegrees(YawOf(wanted) - YawOf(facing));
    const float pitchError = PitchOf(wanted) - PitchOf(facing);
    const float xSens =
        look->XSensitivity > 0.0f ? look->XSensitivity : PlayerLookScript::kDefaultSensitivity;
    const float ySens =
        look->YSensitivity > 0.0f ? look->YSensitivity : PlayerLookScript::kDefaultSensitivity;
    Vector2 move{yawError / xSens, -pitchError / ySens};
    // Close in on the aim point like a hand does: a share of what is left each frame, at most a finger's
    // speed.
    move *= 1.0f - Mathf::Exp(-dt / std::max(skill_.settleSeconds, 1e-3f));
    const float fastest = skill_.dragSpeed * dt;
    if (move.Magnitude() > fastest) move = move.Normalized() * fastest;
    Drag(move);
    if (!barrel) TryGrenade(*target, std::sqrt(yawError * yawError + pitchError * pitchError));
}

void Autoplayer::TryGrenade(ZombieNPC& target, float aimErrorDegrees) {
    ThrowableController* thrower = thrower_.Get();
    if (!thrower || thrower->totalThrowAmount <= 0 || sceneSeconds_ < nextGrenadeAt_ ||
        aimErrorDegrees > kGrenadeAimDegrees)
        return;
    const Vector3 at = target.GetTransform().Position();
    const float distance = Vector3::Distance(at, look_->PlayerCam->Position());
    if (distance < kGrenadeNearest || distance > kGrenadeFarthest ||
        ZombiesNear(at, kGrenadeCluster) < kGrenadeCrowd)
        return;
    if (engine::Button* button = Find("Throw")) {
        Tap(*button);
        nextGrenadeAt_ = sceneSeconds_ + kGrenadePause;
    }
}
