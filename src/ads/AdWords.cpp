/*
 * Holds the fixed table of log words and ad units and hands out the row of a format. A row is
 * found by using the format's number as an index, so the table's order matters as much as its
 * contents; a compile-time check compares it with the list of all formats. Production units are
 * held as pointers to AdSettings members, which keeps the table constant while the values are read
 * at run time.
 */
#include "ads/AdWords.h"
#include <cstddef>
#include <iterator>

namespace dp {

namespace {

// Shared by the standard and the MREC banner, which differ only in their production unit.
constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";

// The format is stored only for the order check; the lookup itself never reads it.
struct Row {
    sdk::AdFormat format;
    AdWords words;
};

// In the order of the formats, so that a format finds its row by its place.
constexpr Row kRows[] = {
    {sdk::AdFormat::AppOpen,
     {"App open ad", "Loading app open ad.", "App open ad loaded with response : ",
      "Unexpected error: App open ad load event fired with  null ad and null error.",
      "Destroying app open ad.", "App open ad", true, "ca-app-pub-3940256099942544/9257395921",
      &AdSettings::appOpenAdUnitId}},
    {sdk::AdFormat::Banner,
     {"Banner view", "Loading banner ad.", "Banner view loaded an ad with response : ", nullptr,
      "Destroying banner view.", "Banner ad", true, kTestBannerUnit, &AdSettings::bannerAdUnitId}},
    {sdk::AdFormat::Mrec,
     {"Banner view", "Loading banner ad.", "Banner view loaded an ad with response : ", nullptr,
      "Destroying banner view.", "Banner ad", true, kTestBannerUnit, &AdSettings::mrecAdUnitId}},
    // Failures of this format are silent: a missed interstitial costs the player nothing.
    {sdk::AdFormat::Interstitial,
     {"Interstitial ad", "Loading interstitial ad.", "Interstitial ad loaded with response : ", nullptr,
      "Destroying interstitial ad.", "Interstitial ad", false, "ca-app-pub-3940256099942544/1033173712",
      &AdSettings::interstitialAdUnitId}},
    {sdk::AdFormat::Rewarded,
     {"Rewarded ad", "Loading rewarded ad.", "Rewarded ad loaded with response : ",
      "Unexpected error: Rewarded load event fired with null ad and null error.", "Destroying rewarded ad.",
      "Rewarded ad", true, "ca-app-pub-3940256099942544/5224354917", &AdSettings::rewardedAdUnitId}},
    {sdk::AdFormat::RewardedInterstitial,
     {"Rewarded interstitial ad", "Loading rewarded interstitial ad.",
      "Rewarded interstitial ad loaded with response : ",
      "Unexpected error: Rewarded interstitial load event fired with null ad and null error.",
      "Destroying rewarded interstitial ad.", "Rewarded interstitial ad", true,
      "ca-app-pub-3940256099942544/5354046379", &AdSettings::rewardedInterstitialAdUnitId}},
    {sdk::AdFormat::Native,
     {"Native Overlay ad", "Loading native overlay ad.", "Native Overlay ad loaded with response : ",
      "Unexpected error: Native Overlay ad load event fired with  null ad and null error.",
      "Destroying Native Overlay ad.", "Native Overlay ad", true, "ca-app-pub-3940256099942544/2247696110",
      &AdSettings::nativeAdUnitId}},
};

// The sizes are compared first, so the loop cannot run past the shorter list. A missing, extra or
// swapped row gives false.
constexpr bool OneRowAFormatInOrder() {
    if (std::size(kRows) != std::size(sdk::kAllAdFormats)) return false;
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].format != sdk::kAllAdFormats[i]) return false;
    return true;
}
// Stops the build when a format is added or moved without its row, instead of letting it log
// another format's words.
static_assert(OneRowAFormatInOrder());

} // namespace

// The format must be one of the listed values: the index is not checked at run time.
const AdWords& AdWords::Of(sdk::AdFormat format) {
    return kRows[static_cast<size_t>(format)].words;
}

} // namespace dp
