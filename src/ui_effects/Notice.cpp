/*
 * Swaps a label's text for a timed message, then puts the old text back. Show saves the text and
 * whether the object was hidden, OnUpdate counts down in unscaled time, and both running out and
 * being disabled end in Restore. OfferRewardedVideo shows such a message when there is no video.
 */
#include "ui_effects/Notice.h"
#include "ads/GoogleMobileAdsController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace dp {

void Notice::OnCreate() {
    if (!label) label = Ref<Label>(GetComponent<Label>());
}

void Notice::Show() {
    Show(message);
}

// Shown again while it shows, it stays the full time and still goes back to what was there first.
void Notice::Show(const std::string& text) {
    if (!label) label = Ref<Label>(GetComponent<Label>());
    if (!showing) {
        before = label ? label->text : std::string();
        wasHidden = !gameObject()->activeSelf();
    }
    showing = true;
    left = seconds;
    if (label) label->SetText(text);
    if (wasHidden) gameObject()->SetActive(true);
}

void Notice::OnUpdate() {
    if (!showing) return;
    left -= Time::unscaledDeltaTime;
    if (left > 0.0f) return;
    // Restoring first clears showing, so an OnDisable brought on by the hiding below finds nothing
    // left to do.
    Restore();
    if (wasHidden) gameObject()->SetActive(false);
}

void Notice::OnDisable() {
    Restore();
}

void Notice::Restore() {
    if (!showing) return;
    showing = false;
    if (label) label->SetText(before);
}

void Notice::Describe(TypeInfo<Notice>& t) {
    t.Field("label", &Notice::label);
    t.Field("message", &Notice::message);
    t.Field("seconds", &Notice::seconds);
}

DP_COMPONENT(Notice);

void OfferRewardedVideo(std::function<void()> reward, const Ref<GameObject>& offeredBy) {
    // Captures its own copy of the Ref, so it can still be called after this function has
    // returned.
    auto noVideo = [offeredBy] {
        if (Notice* notice = offeredBy ? offeredBy->GetComponent<Notice>() : nullptr) notice->Show();
    };
    if (auto* ads = GoogleMobileAdsController::instance.get())
        ads->ShowRewardedAd(std::move(reward), noVideo);
    else
        noVideo();
}

} // namespace dp
