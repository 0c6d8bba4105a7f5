/*
 * Cycles the promotion tile through cpApps. While the component is enabled, Loop alternates
 * ChangeAd, which shows an app and remembers its link for OpenAd, with LoadNextAd, which previews
 * the following one. Both share currentIndex, which after ChangeAd already points at the next app.
 */
#include "home/CPManager.h"
#include "platform/engine/AppServices.h"
#include "platform/graphics/Animator.h"

namespace dp {

void CPData::Describe(Fields& f) {
    f("appName", appName);
    f("appLink", appLink);
    f("appSprite", appSprite);
    f("appColor", appColor);
}

std::vector<CPData> CPManager::DeclaredApps() {
    return {
        {"Harbor Haul", "example.waypointstudio.harborhaul", "cp/harbor_haul", {0.12f, 0.45f, 0.8f, 1.0f}},
        {"Sky Courier", "example.waypointstudio.skycourier", "cp/sky_courier", {0.95f, 0.42f, 0.2f, 1.0f}}};
}

void CPManager::OnEnable() {
    StartRoutine(Loop());
}

// Ends Loop, so that enabling the tile again does not leave two loops advancing the same index.
void CPManager::OnDisable() {
    StopAllRoutines();
}

Routine CPManager::Loop() {
    while (true) {
        ChangeAd();
        co_await WaitRealSeconds(waitTime);
        LoadNextAd();
        co_await WaitRealSeconds(transitionTime);
    }
}

void CPManager::ChangeAd() {
    const auto count = static_cast<int32_t>(cpApps.size());
    if (count == 0) return;
    // Wraps here rather than at the increment. With two apps, showing the second leaves the index
    // at 2; LoadNextAd then previews app 0, and the next call resets the index to 0 and shows that
    // same app.
    if (currentIndex < 0 || currentIndex >= count) currentIndex = 0;
    const CPData& app = cpApps[currentIndex];
    if (AdImg) AdImg->sprite = app.appSprite;
    if (NameText) NameText->SetText(app.appName);
    // Changes together with the picture, so a tap during the transition still opens the app being
    // shown and not the previewed one.
    currentLink = app.appLink;
    if (useCustomColor) {
        if (_outline) _outline->effectColor = app.appColor;
        if (NameBG) NameBG->color = app.appColor;
        if (AdIcon) AdIcon->color = app.appColor;
    }
    ++currentIndex;
}

void CPManager::LoadNextAd() {
    if (cpApps.empty()) return;
    // Uses the same wrap as ChangeAd but leaves currentIndex alone, so the preview and the app
    // shown next agree.
    const bool inside = currentIndex >= 0 && currentIndex < static_cast<int32_t>(cpApps.size());
    if (NextImg) NextImg->sprite = cpApps[inside ? currentIndex : 0].appSprite;
    if (_nextAnim) _nextAnim->SetTrigger("animate");
}

void CPManager::OpenAd() {
    if (currentLink.empty()) return;
    AppServices::Get().OpenURL(storeDetailsURL + currentLink);
}

void CPManager::Describe(TypeInfo<CPManager>& t) {
    t.Field("cpApps", &CPManager::cpApps);
    t.Field("waitTime", &CPManager::waitTime);
    t.Field("transitionTime", &CPManager::transitionTime);
    t.Field("useCustomColor", &CPManager::useCustomColor);
    t.Field("AdImg", &CPManager::AdImg);
    t.Field("NextImg", &CPManager::NextImg);
    t.Field("AdIcon", &CPManager::AdIcon);
    t.Field("NameBG", &CPManager::NameBG);
    t.Field("NameText", &CPManager::NameText);
    t.Field("_outline", &CPManager::_outline);
    t.Field("_nextAnim", &CPManager::_nextAnim);
    t.Field("currentLink", &CPManager::currentLink);
    t.Field("currentIndex", &CPManager::currentIndex);
    t.Field("storeDetailsURL", &CPManager::storeDetailsURL);
    t.Method("OpenAd", &CPManager::OpenAd);
    t.Method("ChangeAd", &CPManager::ChangeAd);
    t.Method("LoadNextAd", &CPManager::LoadNextAd);
}

DP_COMPONENT(CPManager);

} // namespace dp
