#pragma once
// Where the game's outside services live. One "Game Services" object carries the ad manager with its
// three placements, the push-notification start, the social SDK start and the review and privacy
// operations. It is made when the first scene of a run has been built, whichever scene that is (the
// start scene, a level opened directly, a test's scene), and survives every later load, so a level
// always has its advertisements. Every key, unit id, the push application id and the privacy-policy
// address come from the service settings (services.json), never from the code.
//
// RegisterGameServices() is the module's registration, called once from main after
// engine::RegisterSystems() (and from this module's tests); calling it again changes nothing.

#include "engine/services/ServiceSettings.h"

class InAppReview;
class MaxAdsManager;

class GameServices {
public:
    // The services object, made from these settings unless an ad manager already exists (then that
    // one is returned and nothing is made).
    static MaxAdsManager* EnsureCreated(const engine::ServiceSettings& settings);
    // The same with the settings of the services system.
    static MaxAdsManager* EnsureCreated();
    // The review and privacy operations of the services object, or null.
    static InAppReview* Review();
};

void RegisterGameServices();
