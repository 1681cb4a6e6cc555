/*
 * Activates the application through the social SDK, directly from Awake when the SDK is running,
 * otherwise from the callback handed to Init.
 */
#include "game/services/SocialInt.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/services/SocialSdk.h"

void SocialInt::Awake() {
    // On this path Init is skipped, so neither callback is registered again.
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        return;
    }
    engine::SocialSdk::Init(&SocialInt::InitCallback, &SocialInt::OnHideGame);
}

void SocialInt::InitCallback() {
    if (engine::SocialSdk::IsInitialized())
        engine::SocialSdk::ActivateApp();
    else
        engine::Debug::LogError("Failed to initialize the social SDK");
}

void SocialInt::OnHideGame(bool isGameShown) {
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
