/*
 * Keeps one borrowed pointer to the installed placement. ShowIfReachable tests it before asking
 * about the network, so with none installed it returns false at once.
 */
#include "game/flow/Interstitials.h"

#include "engine/core/Application.h"

namespace {
IInterstitialAd* g_placement = nullptr;
}

void Interstitials::SetPlacement(IInterstitialAd* placement) {
    g_placement = placement;
}

IInterstitialAd* Interstitials::Placement() {
    return g_placement;
}

bool Interstitials::ShowIfReachable() {
    if (g_placement == nullptr || !engine::Application::IsInternetReachable()) return false;
    g_placement->ShowInterstitial();
    return true;
}
