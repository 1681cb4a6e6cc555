/*
 * Builds the explosion, and on request the lingering fire, that a charge carries as child objects.
 * AddBlast creates the objects, copies the numbers from BlastSettings into the framework
 * components and stores the finished components in the Explosive, while Burst sets up the one-shot
 * particles of flash and smoke. Nothing here sets either of them off: both objects are left
 * inactive.
 */
#include "apps/vardex-sandbox/SandboxEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/LightEffect.h"

namespace Sandbox {
namespace {

engine::ParticleSystem* Burst(engine::GameObject& object, int count, const engine::Color& from,
                              const engine::Color& to, float speed, float size, float lifetime) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->looping = false;
    particles->duration = 0.2f;
    // With no steady rate, the particles come from the single burst at time zero.
    particles->rateOverTime = 0.0f;
    particles->bursts = {{0.0f, count, count, 1, 0.01f}};
    // The ranges run from a fraction of the argument up to the argument itself: the flash, with
    // lifetime 0.6, speed 9 and size 0.9, gets 0.3 to 0.6 seconds, speeds of 2.7 to 9 and sizes of
    // 0.45 to 0.9.
    particles->startLifetime = {0.5f * lifetime, lifetime};
    particles->startSpeed = {0.3f * speed, speed};
    particles->startSize = {0.5f * size, size};
    particles->startColor = {from, to};
    particles->shape.shapeType = engine::ParticleShapeType::Sphere;
    particles->shape.radius = 0.3f;
    particles->simulationSpace = engine::ParticleSimulationSpace::World;
    return particles;
}

}  // namespace

void AddBlast(engine::GameObject& charge, Vardex::Explosive& explosive, const BlastSettings& settings) {
    engine::GameObject* blast = engine::GameObject::Create("Explosion", &charge.GetTransform());
    blast->SetActive(false);  // woken where the charge is when it goes off
    auto* explosion = blast->AddComponent<Vardex::Explosion>();
    explosion->m_Radius = settings.radius;
    explosion->m_Damage = settings.damage;
    explosion->m_Force = settings.force;
    Burst(*blast, 60, {1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.35f, 0.05f, 1.0f}, 9.0f, 0.9f, 0.6f);
    // Smoke hangs under the blast, so it wakes together with it; the slightly negative gravity
    // makes it drift upwards.
    engine::GameObject* smoke = engine::GameObject::Create("Smoke", &blast->GetTransform());
    Burst(*smoke, 30, {0.25f, 0.24f, 0.23f, 0.8f}, {0.5f, 0.48f, 0.45f, 0.6f}, 3.0f, 1.8f, 2.5f)
        ->gravityModifier = -0.05f;
    auto* sound = blast->AddComponent<engine::AudioSource>();
    sound->clip = engine::SoundBank::Main().Get("explosion_barrel");
    sound->SetSpatialBlend(1.0f);
    explosive.m_Explosion = explosion;

    // Without a fire, the Explosive's m_LingeringFire is left as it was.
    if (!settings.fire) return;
    engine::GameObject* flames = engine::GameObject::Create("Fire", &charge.GetTransform());
    flames->SetActive(false);
    // Centred at 0.5 with a height of 1, the trigger reaches from the object's origin up to 1. Its
    // 2.4 by 2.4 base leaves a margin of 0.2 on each side of the 2 by 2 area where the flames
    // spawn.
    flames
        ->AddComponent<engine::BoxCollider>(engine::Vector3{0.0f, 0.5f, 0.0f},
                                            engine::Vector3{2.4f, 1.0f, 2.4f})
        ->SetIsTrigger(true);
    auto* particles = flames->AddComponent<engine::ParticleSystem>();
    // The same setting feeds m_LingeringTime below, which keeps the flames and the burning on one
    // length.
    particles->duration = settings.fireSeconds;
    particles->rateOverTime = 40.0f;
    particles->startLifetime = {0.4f, 0.9f};
    particles->startSpeed = {0.8f, 2.0f};
    particles->startSize = {0.25f, 0.6f};
    particles->startColor = {{1.0f, 0.75f, 0.2f, 1.0f}, {1.0f, 0.3f, 0.05f, 1.0f}};
    particles->shape.shapeType = engine::ParticleShapeType::Box;
    particles->shape.boxScale = {2.0f, 0.1f, 2.0f};
    particles->simulationSpace = engine::ParticleSimulationSpace::World;
    auto* crackle = flames->AddComponent<engine::AudioSource>();
    crackle->loop = true;
    crackle->SetSpatialBlend(1.0f);
    // The light starts dark; its brightness comes from the effect added next.
    flames->AddComponent<engine::Light>(engine::LightType::Point)->intensity = 0.0f;
    auto* flicker = flames->AddComponent<Vardex::LightEffect>();  // drives the light on its object
    flicker->m_Color = {1.0f, 0.55f, 0.2f, 1.0f};
    flicker->m_Intensity = 2.0f;
    flicker->m_Range = 6.0f;
    flicker->m_Noise.Enabled = true;
    flicker->m_Noise.Intensity = 0.3f;
    flicker->m_Noise.Speed = 6.0f;
    auto* fire = flames->AddComponent<Vardex::LingeringFire>();
    fire->m_LingeringTime = settings.fireSeconds;
    fire->m_DamagePerSecond = settings.fireDamagePerSecond;
    fire->m_LightEffect = flicker;
    explosive.m_LingeringFire = fire;
}

}  // namespace Sandbox
