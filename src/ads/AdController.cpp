/*
 * Picks the ad unit and checks consent for a controller, both through the words its derived class
 * supplies for its format.
 */
#include "ads/AdController.h"
#include "ads/GoogleMobileAdsConsentController.h"

namespace dp {

void AdController::CheckAdUnitId() {
    const AdWords& words = Words();
    adUnitId = use_testId ? words.testAdUnitId : AdSettings::Get().*words.productionAdUnitId;
}

bool AdController::ConsentAllowsAds() const {
    return GoogleMobileAdsConsentController::AllowsAds(Words().requested);
}

} // namespace dp
