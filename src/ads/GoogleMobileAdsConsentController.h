#pragma once
#include <functional>
#include <optional>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Widgets.h"

namespace dp {

// Gathers the player's advertising consent through the consent SDK before any advertisement is requested,
// offers the privacy options form, and shows consent errors in a small popup. It keeps no consent of its
// own: the consent SDK stores it between runs.
class GoogleMobileAdsConsentController : public Component {
public:
    // An error message, or none for success.
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    Ref<Button> _privacyButton;
    Ref<GameObject> _errorPopup;
    Ref<Label> _errorText;

    bool CanRequestAds() const;
    // Whether an advertisement may be requested or shown now: only once consent has been gathered (or is
    // stored from an earlier run). When not, writes one line naming `what` was left undone.
    static bool AllowsAds(const std::string& what);
    // Where consent applies the player can change it at any time through the privacy options form.
    static bool PrivacyOptionsRequired();
    // `onComplete` (may be null) is called once, on a later frame; the error popup follows it.
    void GatherConsent(Completion onComplete);
    void ShowPrivacyOptionsForm(Completion onComplete);
    void ResetConsentInformation();
    void UpdatePrivacyButton();
    void UpdateErrorPopup(const std::optional<std::string>& message);
    static void Describe(TypeInfo<GoogleMobileAdsConsentController>& t);

protected:
    void OnStart() override;

private:
    Completion WithErrorPopup(Completion onComplete);
};

} // namespace dp
