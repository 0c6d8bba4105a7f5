// Consent gathered through the consent SDK before advertising starts; the privacy options form, the error
// popup and the privacy button.
#include <filesystem>
#include "ads/AdsFixture.h"
#include "platform/engine/SaveFile.h"
#include "platform/sdk/ConsentInformation.h"

namespace dp::test {
namespace {

using sdk::ConsentService;

// Scene path of the popup, used with `print active` for its visibility and extended with
// "/Window/Message" for its text.
const char* kPopup = "Ads/AdsCanvas/ConsentErrorPopup";

// A privacy options button of the kind a scene wires to the consent controller.
Button* WirePrivacyButton(AdsGame& g) {
    // The button starts off, so a test that finds it on knows the consent controller switched it.
    // Call this before the first frame, as gathering starts there and refreshes the button that is
    // wired by then.
    GameObject* go = GameObject::Create("PrivacyOptionsButton");
    auto* button = go->AddComponent<Button>();
    button->interactable = false;
    g.Ads()._consentController->_privacyButton = Ref<Button>(button);
    return button;
}

TEST(Consent, WhereItIsRequiredTheFormAsksFirstAndTheSdkStartsOnceAnswered) {
    // Declining must lead to the same start as accepting: the SDK waits for an answer, not for a
    // yes. Only the stored answer differs.
    for (bool accept : {true, false}) {
        AdsGame g;
        g.h.Do("consent region required");
        Button* privacy = WirePrivacyButton(g);
        // The run ends with the form still up, because nothing answers it until the scripted
        // command below; initialisation is held back for that long.
        g.h.Do("run 1");
        EXPECT_EQ(ConsentService::Get().FormUp(), ConsentService::Form::Consent);
        EXPECT_FALSE(g.Ads()._consentController->CanRequestAds());
        EXPECT_FALSE(g.h.Logged("info: Google Mobile Ads Initializing."));
        EXPECT_TRUE(privacy->interactable) << "the privacy options are required here";
        g.h.Do(accept ? "consent answer accept" : "consent answer decline");
        g.h.Do("run 1");
        EXPECT_TRUE(g.h.Logged("info: Google Mobile Ads consent updated: Obtained")) << accept;
        EXPECT_TRUE(g.h.Logged("info: Google Mobile Ads initialization complete.")) << accept;
        EXPECT_EQ(ConsentService::Get().StoredAnswer(), accept ? "accepted" : "declined");
        EXPECT_EQ(g.h.Ask(std::string("print active ") + kPopup), "false");
    }
}

TEST(Consent, WhereItIsNotRequiredNoFormShowsAndThePrivacyButtonStaysOff) {
    AdsGame g;
    Button* privacy = WirePrivacyButton(g);
    // Turned on against the helper's default, so that finding it off below proves the gathering
    // switched it.
    privacy->interactable = true;
    g.h.Do("run 1");
    EXPECT_EQ(ConsentService::Get().FormUp(), ConsentService::Form::None);
    EXPECT_TRUE(g.h.Logged("info: Gathering consent."));
    EXPECT_TRUE(g.h.Logged("info: Google Mobile Ads consent updated: NotRequired"));
    EXPECT_FALSE(privacy->interactable);
    const auto& parameters = ConsentService::Get().LastParameters();
    // The parameters are optional and stay empty until an update has been requested, so they are
    // checked before being read.
    ASSERT_TRUE(parameters);
    EXPECT_FALSE(parameters->tagForUnderAgeOfConsent);
    EXPECT_EQ(parameters->consentDebugSettings.debugGeography, sdk::DebugGeography::Disabled);
    EXPECT_EQ(parameters->consentDebugSettings.testDeviceHashedIds,
              GoogleMobileAdsController::TestDeviceIds());
}

TEST(Consent, AnUpdateErrorShowsItsMessageInThePopupAndAdvertisingStaysOff) {
    struct Case {
        const char* why;
        const char* setup;
        std::string message;
    };
    // An empty message stands for the text the consent service itself is set to fail with, looked
    // up once the game is running.
    for (const Case& c :
         {Case{"the service fails", "consent fail on", ""},
          Case{"the connection is gone", "online off", "Error making request: the device is offline."}}) {
        AdsGame g;
        Button* privacy = WirePrivacyButton(g);
        // Lets the start-up's own gathering begin undisturbed before the fault is scripted, so the
        // error comes from the explicit GatherConsent call.
        g.h.Do("run 0.1");
        g.h.Do(c.setup);
        g.Ads()._consentController->GatherConsent(nullptr); // with no one to tell but the popup
        g.h.Do("frames 2");
        const std::string message = c.message.empty() ? ConsentService::Get().failMessage : c.message;
        EXPECT_EQ(g.h.Ask(std::string("print active ") + kPopup), "true") << c.why;
        EXPECT_EQ(g.h.Ask(std::string("print text ") + kPopup + "/Window/Message"), message) << c.why;
        // The region requires no privacy options and the button was wired off, so it was the error
        // that switched it on.
        EXPECT_TRUE(privacy->interactable) << c.why;
    }
}

TEST(Consent, AGatheringErrorIsLoggedAndOnlyStoredConsentStillStartsTheSdk) {
    struct Case {
        const char* why;
        bool stored;
    };
    // Both cases fail in the same way and log the same error. They differ only in whether the
    // folder already holds consent, and that alone decides whether the SDK starts.
    for (Case c : {Case{"a first run", false}, Case{"consent stored from an earlier run", true}}) {
        TempFolder dir;
        // The earlier run lives in this block so that it has ended before the second harness opens
        // the same folder.
        if (c.stored) {
            Harness earlier(dir.path);
            TermsAcceptedBefore();
            earlier.Do("run 1");
        }
        Harness h(dir.path);
        TermsAcceptedBefore();
        h.Do("consent fail on");
        h.Do("run 1");
        EXPECT_TRUE(
            h.Logged("error: Failed to gather consent with error: " + ConsentService::Get().failMessage))
            << c.why;
        EXPECT_EQ(h.Logged("info: Google Mobile Ads initialization complete."), c.stored) << c.why;
    }
}

TEST(Consent, AnErrorWithoutAMessageReachesTheCoordinatorButNotThePopup) {
    AdsGame g;
    ConsentService::Get().failUpdates = true;
    // An empty message still counts as an error for the coordinator, whose line then ends right
    // after "error: ". The popup goes by the text and stays closed.
    ConsentService::Get().failMessage = "";
    g.h.Do("run 1");
    EXPECT_TRUE(g.h.Logged("error: Failed to gather consent with error: "));
    EXPECT_EQ(g.h.Ask(std::string("print active ") + kPopup), "false");
}

// Three runs share one folder: the first stores an answer, the second finds it and resets it, and
// the third has to ask again. The blocks end each run before the next one begins.
TEST(Consent, ResetForgetsTheAnswerSoTheNextStartAsksAgain) {
    TempFolder dir;
    {
        Harness first(dir.path);
        TermsAcceptedBefore();
        first.Do("consent region required");
        first.Do("run 1");
        first.Do("consent answer accept");
        first.Do("run 1");
        ASSERT_EQ(ConsentService::Get().StoredAnswer(), "accepted");
        ASSERT_TRUE(FileExists(dir.path + "/consent.json"));
    }
    {
        Harness second(dir.path);
        // The region is scripted again in each run, whereas the accepted terms are not: those are
        // found in the folder.
        second.Do("consent region required");
        second.Do("run 1");
        EXPECT_EQ(ConsentService::Get().FormUp(), ConsentService::Form::None) << "stored: no form";
        EXPECT_EQ(second.CountLogged("info: Google Mobile Ads Initializing."), 1);
        auto* consent = GoogleMobileAdsController::instance->_consentController.get();
        auto* button = GameObject::Create("PrivacyOptionsButton")->AddComponent<Button>();
        consent->_privacyButton = Ref<Button>(button);
        // Turned on by hand, so that the refresh inside ResetConsentInformation has something to
        // change. With the status back to Unknown, no privacy options are required and the button
        // goes off.
        button->interactable = true;
        consent->ResetConsentInformation();
        EXPECT_FALSE(button->interactable) << "refreshed at once";
        EXPECT_EQ(sdk::ConsentInformation::GetConsentStatus(), sdk::ConsentStatus::Unknown);
    }
    Harness third(dir.path);
    third.Do("consent region required");
    third.Do("run 1");
    EXPECT_EQ(ConsentService::Get().FormUp(), ConsentService::Form::Consent) << "as on a first run";
    // Without a stored answer the SDK waits for the form again, although the terms were accepted
    // two runs earlier.
    EXPECT_FALSE(third.Logged("info: Google Mobile Ads Initializing."));
}

TEST(Consent, ThePrivacyOptionsFormOpensWhereItIsRequired) {
    struct Case {
        bool required;
        const char* line;
    };
    for (Case c :
         {Case{true, "info: Privacy form opened successfully."},
          Case{false, "error: Failed to show consent privacy form with error: The privacy options form is "
                      "not required."}}) {
        AdsGame g;
        // The region has to be set before the first run, as the start-up gathers consent there.
        // Where it is required, the consent form must also be answered first, so that the form
        // found up later is the privacy options one.
        if (c.required) g.h.Do("consent region required");
        g.h.Do("run 1");
        if (c.required) g.h.Do("consent answer accept");
        g.h.Do("frames 2");
        g.Ads().OpenPrivacyOptions();
        EXPECT_TRUE(g.h.Logged("info: Showing privacy options form."));
        g.h.Do("frames 2");
        EXPECT_EQ(ConsentService::Get().FormUp(),
                  c.required ? ConsentService::Form::PrivacyOptions : ConsentService::Form::None);
        const size_t answered = g.Mark();
        g.h.Do("consent answer decline");
        // The answer command replies "= no form" when nothing is up, so this reply must come
        // exactly where the options are not required.
        EXPECT_EQ(g.LoggedSince(answered, "= no form"), !c.required);
        g.h.Do("frames 2");
        EXPECT_TRUE(g.h.Logged(c.line)) << c.line;
    }
}

// Only what the game writes counts as an answer: any other store is kept aside, and consent asked again.
TEST(Consent, AStoreTheGameDidNotWriteIsSetAsideAndConsentAskedAgain) {
    // Builds a store that is well formed apart from the two values under test, so a rejection can
    // only be due to them.
    auto store = [](const std::string& status, const std::string& answer) {
        return "{\"consentStatus\": \"" + status +
               "\", \"privacyOptionsRequirementStatus\": \"Required\", \"answer\": \"" + answer + "\"}";
    };
    struct Case {
        const char* why;
        std::string text;
        bool kept;
    };
    // The comparison is exact: "accepted" is kept, while "Accepted" and "accepted " are not.
    // "Obtained" with an empty answer is refused too, since the status alone does not prove that
    // anyone answered.
    for (const Case& c : {Case{"an unknown status", "{\"consentStatus\": \"Maybe\"}", false},
                          Case{"an answer the game never gives", store("Obtained", "yes"), false},
                          Case{"another spelling", store("Obtained", "Accepted"), false},
                          Case{"trailing space", store("Obtained", "accepted "), false},
                          Case{"consent without an answer", store("Obtained", ""), false},
                          Case{"accepted", store("Obtained", "accepted"), true},
                          Case{"declined", store("Obtained", "declined"), true}}) {
        TempFolder dir;
        // Written before the harness starts, so the game meets it as a file left by an earlier
        // run.
        ASSERT_EQ(WriteFileAtomic(dir.path + "/consent.json", c.text), "");
        Harness h(dir.path);
        TermsAcceptedBefore();
        h.Do("consent region required");
        // Asked before `run 1`, hence before any gathering: the reply rests on the store alone.
        EXPECT_EQ(sdk::ConsentInformation::CanRequestAds(), c.kept) << c.why;
        h.Do("run 1");
        bool warned = false;
        // A position of 0 makes rfind a prefix test, which leaves the reason at the end of the
        // warning free to vary.
        for (const std::string& l : h.lines)
            warned |= l.rfind("warning: The stored consent in " + dir.path + "/consent.json cannot be used",
                              0) == 0;
        EXPECT_EQ(warned, !c.kept) << c.why;
        EXPECT_EQ(ConsentService::Get().FormUp(),
                  c.kept ? ConsentService::Form::None : ConsentService::Form::Consent)
            << c.why;
        EXPECT_EQ(h.Logged("info: Google Mobile Ads Initializing."), c.kept) << c.why;
        // The name goes on after "corrupt-", so the files are counted by prefix. Exactly one must
        // appear for a refused store and none for a kept one.
        int asideFiles = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            asideFiles += e.path().filename().string().rfind("consent.json.corrupt-", 0) == 0;
        EXPECT_EQ(asideFiles, c.kept ? 0 : 1) << c.why << ": kept, not overwritten";
    }
}

} // namespace
} // namespace dp::test
