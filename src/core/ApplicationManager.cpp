/*
 * Puts the app's name and version on labels and opens its store, privacy and terms pages from
 * buttons. OnCreate reads the name and version from AppServices and attaches a handler to each
 * button. OnStart writes those texts to the labels, copies the Play Store profile into
 * current_Profile and shows the buttons. The four page methods read their links from
 * current_Profile, so they depend on OnStart having filled it. ProfileInfo::Default supplies the
 * links a profile starts with.
 */
#include "core/ApplicationManager.h"
#include "platform/engine/AppServices.h"

namespace dp {

ProfileInfo ProfileInfo::Default(const std::string& name) {
    ProfileInfo p;
    p.profileName = name;
    p.appURL = "https://play.google.com/store/apps/details?id=";
    p.moreGameURL = "https://play.google.com/store/apps/developer?id=Waypoint+Studio";
    p.privacyPolicyURL = "https://waypoint-studio.example/privacy-policy";
    // Terms and privacy share one page by default. This copies the string, so a later change to
    // privacyPolicyURL does not carry over to termsOfUseURL.
    p.termsOfUseURL = p.privacyPolicyURL;
    return p;
}

void ProfileInfo::Describe(Fields& f) {
    f("profileName", profileName);
    f("appid", appid);
    f("appOpenId", appOpenId);
    f("bannerId", bannerId);
    f("interstitialId", interstitialId);
    f("rewardedId", rewardedId);
    f("rewardedInterstitialId", rewardedInterstitialId);
    f("nativeId", nativeId);
    f("appURL", appURL);
    f("moreGameURL", moreGameURL);
    f("privacyPolicyURL", privacyPolicyURL);
    f("termsOfUseURL", termsOfUseURL);
}

void ApplicationManager::OnCreate() {
    // The newest manager takes over the static reference, unlike the audio and game data managers,
    // where the first one stays in charge.
    instance = Ref<ApplicationManager>(this);
    AppServices& app = AppServices::Get();
    appVersion = "V " + app.Version();
    appName = app.ProductName();
    // The buttons may outlive this component; a listener of a destroyed manager does nothing.
    auto wire = [self = Ref<ApplicationManager>(this)](Ref<Button>& button,
                                                       void (ApplicationManager::*open)()) {
        // A button left unset is skipped, so a scene may have just some of them.
        if (button)
            button->onClick.AddListener([self, open] {
                if (self) (self.get()->*open)();
            });
    };
    wire(rateButton, &ApplicationManager::RateUs);
    wire(privacyPolicyButton, &ApplicationManager::PrivacyPolicyURL);
    wire(TermsOfuseButton, &ApplicationManager::TermsOfUseURL);
    wire(moreGameButton, &ApplicationManager::MoreGames);
}

void ApplicationManager::OnStart() {
    // Takes the role only if the reference has become empty since OnCreate; a live manager that
    // claimed it later keeps it.
    if (!instance) instance = Ref<ApplicationManager>(this);
    for (auto& label : appNameTexts)
        if (label) label->SetText(appName);
    for (auto& label : appVersionTexts)
        if (label) label->SetText(appVersion);
    // Replaces whatever current_Profile held before. This is a copy, so later edits to
    // profile_playstore do not reach the page methods.
    current_Profile = profile_playstore;
    // The list holds pointers to the members, which avoids copying the references. cp is shown
    // along with the others, although OnCreate attaches no handler to it.
    for (Ref<Button>* b : {&cp, &rateButton, &privacyPolicyButton, &TermsOfuseButton, &moreGameButton})
        if (*b) (*b)->gameObject()->SetActive(true);
}

void ApplicationManager::RateUs() {
    // The identifier completes the link: with "id=" at the end of appURL, an app called
    // com.example.game opens "id=com.example.game".
    AppServices::Get().OpenURL(current_Profile.appURL + AppServices::Get().Identifier());
}

void ApplicationManager::MoreGames() {
    AppServices::Get().OpenURL(current_Profile.moreGameURL);
}

void ApplicationManager::PrivacyPolicyURL() {
    AppServices::Get().OpenURL(current_Profile.privacyPolicyURL);
}

void ApplicationManager::TermsOfUseURL() {
    AppServices::Get().OpenURL(current_Profile.termsOfUseURL);
}

void ApplicationManager::Describe(TypeInfo<ApplicationManager>& t) {
    t.Field("profile_amazon", &ApplicationManager::profile_amazon);
    t.Field("profile_playstore", &ApplicationManager::profile_playstore);
    t.Field("profile_ios", &ApplicationManager::profile_ios);
    t.Field("profile_tester", &ApplicationManager::profile_tester);
    t.Field("current_Profile", &ApplicationManager::current_Profile);
    t.Field("cp", &ApplicationManager::cp);
    t.Field("rateButton", &ApplicationManager::rateButton);
    t.Field("privacyPolicyButton", &ApplicationManager::privacyPolicyButton);
    t.Field("TermsOfuseButton", &ApplicationManager::TermsOfuseButton);
    t.Field("moreGameButton", &ApplicationManager::moreGameButton);
    t.Field("appVersion", &ApplicationManager::appVersion);
    t.Field("appName", &ApplicationManager::appName);
    t.Field("appNameTexts", &ApplicationManager::appNameTexts);
    t.Field("appVersionTexts", &ApplicationManager::appVersionTexts);
    t.Method("RateUs", &ApplicationManager::RateUs);
    t.Method("MoreGames", &ApplicationManager::MoreGames);
    t.Method("PrivacyPolicyURL", &ApplicationManager::PrivacyPolicyURL);
    t.Method("TermsOfUseURL", &ApplicationManager::TermsOfUseURL);
}

DP_COMPONENT(ApplicationManager);

} // namespace dp
