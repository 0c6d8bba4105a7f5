#pragma once
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Widgets.h"

namespace dp {

// A store the app is published in, and the pages that belong to it. Only the links are read.
struct ProfileInfo {
    std::string profileName;
    std::string appid;
    std::string appOpenId;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
    std::string rewardedInterstitialId;
    std::string nativeId;
    std::string appURL; // the store's app page up to "id=", so the app's identifier can follow
    std::string moreGameURL;
    std::string privacyPolicyURL;
    std::string termsOfUseURL;

    // The page defaults every profile starts from, under its own name.
    static ProfileInfo Default(const std::string& name);
    void Describe(Fields& f);
};

// The app's store profiles, its name and version on labels, and the store and information pages.
class ApplicationManager : public Component {
public:
    static inline Ref<ApplicationManager> instance;
    ProfileInfo profile_amazon = ProfileInfo::Default("amazon");
    ProfileInfo profile_playstore = ProfileInfo::Default("playstore");
    ProfileInfo profile_ios = ProfileInfo::Default("ios");
    ProfileInfo profile_tester = ProfileInfo::Default("tester");
    ProfileInfo current_Profile;
    Ref<Button> cp;
    Ref<Button> rateButton;
    Ref<Button> privacyPolicyButton;
    Ref<Button> TermsOfuseButton;
    Ref<Button> moreGameButton;
    std::string appVersion;
    std::string appName;
    std::vector<Ref<Label>> appNameTexts;
    std::vector<Ref<Label>> appVersionTexts;

    void RateUs();
    void MoreGames();
    void PrivacyPolicyURL();
    void TermsOfUseURL();
    static void Describe(TypeInfo<ApplicationManager>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
};

} // namespace dp
