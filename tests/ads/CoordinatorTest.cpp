// The ads coordinator's start-up: the connection wait, consent, initialisation and the first loads.
#include <algorithm>
#include "ads/AdsFixture.h"
#include "platform/sdk/SdkOverlay.h"

namespace dp::test {
namespace {

using sdk::AdFormat;
using sdk::ConsentService;

// Nothing of advertising, not even a banner over the company screen or the privacy panel, comes before the
// player accepts the privacy terms; once accepted, it starts with that press and on later starts at once.
TEST(Coordinator, StartsOnlyOnceThePrivacyTermsAreAcceptedAndAtOnceOnLaterStarts) {
    // Both runs use this folder. The later one never accepts the terms itself, so it can only
    // start by finding the acceptance stored by the first.
    TempFolder dir;
    {
        Harness first(dir.path);
        first.Do("ads fill all on");
        // Thirty seconds cover several of the coordinator's ten-second checks, so a check that
        // ignored the terms would show up in the counts below.
        first.Do("run 30");
        EXPECT_EQ(first.Ask("print active Canvas/PrivacyPanel"), "true");
        // The device is online throughout; the flag stays false because the coordinator does not
        // get as far as its connection check before the terms are accepted.
        EXPECT_FALSE(GoogleMobileAdsController::internetAvailable);
        EXPECT_EQ(first.CountLogged("info: Google Mobile Ads gathering consent."), 0);
        for (AdFormat f : {AdFormat::AppOpen, AdFormat::Banner, AdFormat::Mrec, AdFormat::Interstitial,
                           AdFormat::Rewarded})
            EXPECT_EQ(sdk::AdNetwork::Get().LoadsStarted(f), 0) << sdk::AdFormatName(f);
        EXPECT_TRUE(sdk::SdkOverlay::Banners().empty());
        EXPECT_EQ(sdk::ConsentService::Get().LastParameters(), std::nullopt) << "consent is not even asked";
        first.Do(kAccept);
        // No frame is scripted between the press and this check, so gathering has to begin within
        // the press and not at a later check.
        EXPECT_TRUE(first.Logged("info: Google Mobile Ads gathering consent.")) << "with the press";
        first.Do("run 1");
        EXPECT_EQ(AdState(first, "banner"), "showing");
    }
    Harness later(dir.path);
    later.Do("ads fill all on");
    later.Do("frames 1");
    EXPECT_TRUE(later.Logged("info: Google Mobile Ads gathering consent.")) << "with the first frame";
}

TEST(Coordinator, StartsAtTheFirstTenSecondCheckThatSeesAConnection) {
    struct Case {
        const char* why;
        // The connectivity check stops game time while offline and starts it again at its next check, 5 s of
        // real time apart: here at 30 s.
        bool holdGameTime;
        double quietUntil, startedBy;
    };
    // The connection returns at 25 s. With game time running, the checks fall at 10, 20 and 30 s,
    // so the start comes between 29.9 and 30.2. With game time held, it only begins to run at
    // about 30 s, and the ten-second wait then ends at about 40, between 39.8 and 40.3.
    for (Case c :
         {Case{"game time running", false, 29.9, 30.2}, Case{"game time held offline", true, 39.8, 40.3}}) {
        AdsGame g;
        g.h.Do("online off");
        // This frame makes the first check while offline and lets the connectivity check stop game
        // time; only after it can `timescale 1` undo the stop.
        g.h.Do("frames 1");
        if (!c.holdGameTime) g.h.Do("timescale 1");
        g.h.Do("run 25");
        g.h.Do("online on");
        // The run is split around the expected moment: 29.9 - 25 = 4.9 s that must stay quiet,
        // then 30.2 - 29.9 = 0.3 s in which gathering must begin. The held case uses 14.8 s and
        // 0.5 s.
        g.h.Do("run " + std::to_string(c.quietUntil - 25));
        EXPECT_FALSE(g.h.Logged("info: Google Mobile Ads gathering consent.")) << c.why;
        EXPECT_EQ(g.Network().LoadsStarted(AdFormat::Rewarded), 0) << c.why;
        g.h.Do("run " + std::to_string(c.startedBy - c.quietUntil));
        EXPECT_TRUE(g.h.Logged("info: Google Mobile Ads gathering consent.")) << c.why;
        EXPECT_TRUE(GoogleMobileAdsController::internetAvailable) << c.why;
    }
}

TEST(Coordinator, ConfiguresTheSdkBeforeAnythingElseAndLoadsTheFiveFormatsInOrder) {
    AdsGame g;
    g.Started();
    const std::vector<std::string> calls = sdk::MobileAds::Calls();
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "SetiOSAppPauseOnBackground");
    EXPECT_EQ(calls[1], "SetRaiseAdEventsOnMainThread");
    EXPECT_EQ(calls[2], "SetRequestConfiguration");
    EXPECT_TRUE(sdk::MobileAds::RaisesAdEventsOnMainThread());
    const std::vector<std::string> devices = sdk::MobileAds::GetRequestConfiguration().testDeviceIds;
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], "SIMULATOR");
    EXPECT_TRUE(AdSettings::IsTestDeviceId(devices[1])) << devices[1];
    // The log keeps the order in which the loads were started, so picking out the "Loading" lines
    // gives the sequence across all formats.
    std::vector<std::string> order;
    for (const std::string& l : g.h.lines)
        if (l.rfind("info: Loading ", 0) == 0) order.push_back(l);
    // The two equal lines are the standard banner and the MREC, which share their log text; the
    // states below tell the two apart.
    EXPECT_EQ(order, (std::vector<std::string>{"info: Loading app open ad.", "info: Loading banner ad.",
                                               "info: Loading banner ad.", "info: Loading interstitial ad.",
                                               "info: Loading rewarded ad."}));
    // Compared as an optional because the flag has an empty state besides true and false; a plain
    // truth test would only ask whether it holds a value.
    EXPECT_EQ(GoogleMobileAdsController::_isInitialized, std::optional<bool>(true));
    for (const char* f : {"app-open", "interstitial", "rewarded"})
        EXPECT_EQ(g.State(f), "loaded") << f;
    EXPECT_EQ(g.State("banner"), "showing");
    EXPECT_EQ(g.State("mrec"), "hidden");
    EXPECT_EQ(g.State("rewarded-interstitial"), "none") << "no game code drives it";
}

// Stored consent lets the coordinator ask for initialisation at once, and the gathering that
// follows asks again when it succeeds. The second request must not reach the SDK.
TEST(Coordinator, StoredConsentInitialisesOnceAlthoughItIsRequestedTwice) {
    TempFolder dir;
    {
        Harness first(dir.path);
        TermsAcceptedBefore();
        first.Do("run 1");
        ASSERT_TRUE(first.Logged("info: Google Mobile Ads consent updated: NotRequired"));
    }
    Harness second(dir.path);
    second.Do("run 1");
    EXPECT_EQ(second.CountLogged("info: Google Mobile Ads Initializing."), 1);
    EXPECT_EQ(sdk::MobileAds::InitializeRequests(), 1);
    auto at = [&](const std::string& line) {
        // Position of a line in the log, or the log's size when it is missing, so a missing
        // "Initializing" line fails the comparison below.
        return std::find(second.lines.begin(), second.lines.end(), line) - second.lines.begin();
    };
    EXPECT_LT(at("info: Google Mobile Ads Initializing."), at("info: Google Mobile Ads gathering consent."))
        << "stored consent starts the SDK before consent is gathered again";
    EXPECT_TRUE(second.Logged("info: Google Mobile Ads consent updated: NotRequired"));
}

TEST(Coordinator, InitialisationReportsEachAdapterInOrderOrFailsAndLoadsNothing) {
    struct Case {
        const char* why;
        bool fails;
        sdk::InitializationStatus adapters;
        std::vector<std::string> adapterLines;
    };
    const sdk::AdapterStatus ready{sdk::AdapterState::Ready, "", 0},
        notReady{sdk::AdapterState::NotReady, "", 0};
    // Zeta is given before Alpha on purpose: the lines must follow the order of the status list,
    // not the alphabet.
    for (const Case& c : {Case{"two adapters",
                               false,
                               {{{"Zeta", notReady}, {"Alpha", ready}}},
                               {"info: Adapter Zeta is NotReady", "info: Adapter Alpha is Ready"}},
                          Case{"no adapters", false, {}, {}}, Case{"a failure", true, {}, {}}}) {
        AdsGame g;
        // Scripted after the game is built but before its first frame, since initialisation is
        // requested as soon as frames run.
        sdk::MobileAds::SetAdapters(c.adapters);
        sdk::MobileAds::SetInitializationFails(c.fails);
        // Goes on well past the coordinator's ten-second checks, so that a second attempt after a
        // failure would be seen in the counts.
        g.h.Do("run 30");
        std::vector<std::string> adapterLines;
        for (const std::string& l : g.h.lines)
            if (l.rfind("info: Adapter ", 0) == 0) adapterLines.push_back(l);
        EXPECT_EQ(adapterLines, c.adapterLines) << c.why;
        EXPECT_EQ(g.h.Logged("info: Google Mobile Ads initialization complete."), !c.fails) << c.why;
        EXPECT_EQ(g.h.CountLogged("error: Google Mobile Ads initialization failed."), c.fails ? 1 : 0)
            << c.why << ": nothing retries by itself";
        // A failure leaves the flag empty rather than false, the same value as when no
        // initialisation has been completed.
        EXPECT_EQ(GoogleMobileAdsController::_isInitialized,
                  c.fails ? std::nullopt : std::optional<bool>(true))
            << c.why;
        for (AdFormat f : {AdFormat::AppOpen, AdFormat::Banner, AdFormat::Mrec, AdFormat::Interstitial,
                           AdFormat::Rewarded})
            EXPECT_EQ(g.Network().LoadsStarted(f), c.fails ? 0 : 1) << c.why << " " << sdk::AdFormatName(f);
    }
}

TEST(Coordinator, ALaterCoordinatorRemovesItselfAndTheFirstServesOn) {
    AdsGame g;
    g.Started();
    // A raw pointer kept for identity: after the second component has come and gone, `instance`
    // must still hold this very object.
    GoogleMobileAdsController* first = GoogleMobileAdsController::instance.get();
    GameObject* later = GameObject::Create("LaterAds");
    later->AddComponent<GoogleMobileAdsController>();
    // The removal takes effect with the frames, so the component is looked up only after them. Its
    // game object stays, which is why `later` can still be used.
    g.h.Do("frames 2");
    EXPECT_EQ(GoogleMobileAdsController::instance.get(), first);
    EXPECT_FALSE(later->GetComponent<GoogleMobileAdsController>()) << "the component only is removed";
    // A count of one shows that the later coordinator withdrew before starting a consent gathering
    // of its own.
    EXPECT_EQ(g.h.CountLogged("info: Google Mobile Ads gathering consent."), 1);
    first->ShowInterstitial();
    EXPECT_TRUE(g.h.Logged("info: Showing interstitial ad."));
}

// With consent stored from an earlier run each request tries a load; with none, consent cannot be gathered
// offline and nothing at all is requested.
TEST(Coordinator, WithoutAConnectionEveryShowRequestOnlyStartsALoadOnceConsentIsStored) {
    // Stored consent alone separates the cases. It opens the gate for requests even while the
    // connection is missing and the SDK has not been initialised.
    for (bool stored : {true, false}) {
        AdsGame g;
        // Has to come before the first frame, as the consent SDK keeps what it finds when it is
        // first asked.
        if (stored) StoreConsentOfAnEarlierRun(g.dir.path);
        g.h.Do("online off");
        g.h.Do("run 1");
        // Counts rewards granted. A request that shows nothing must never call back, whether it
        // was refused or its load failed.
        int callbacks = 0;
        const size_t asked = g.Mark();
        g.Ads().ShowRewardedAd([&] { ++callbacks; });
        g.Ads().ShowInterstitial();
        g.Ads().ShowAppOpen();
        g.Ads().ShowMrecBanner();
        g.h.Do("run 2");
        EXPECT_EQ(callbacks, 0) << stored;
        // "Not ready" is logged only by a request that got past the consent check, so it appears
        // exactly when consent is stored; the network error then comes from the load that this
        // request started.
        EXPECT_EQ(g.LoggedSince(asked, "error: Rewarded ad is not ready yet."), stored);
        EXPECT_EQ(g.LoggedSince(asked, "error: Rewarded ad failed to load an ad with error : Code: 2, "
                                       "Message: Network error: the device has no connection."),
                  stored);
        // Each format has its own refusal line, and with no stored consent each of the four
        // appears once. The banner text stands for the MREC here, the only banner asked for.
        for (const char* line : {"info: Rewarded ad is not requested: consent has not been gathered.",
                                 "info: Interstitial ad is not requested: consent has not been gathered.",
                                 "info: App open ad is not requested: consent has not been gathered.",
                                 "info: Banner ad is not requested: consent has not been gathered."})
            EXPECT_EQ(g.CountSince(asked, line), stored ? 0 : 1) << line;
        if (!stored) {
            EXPECT_EQ(g.h.lines.size() - asked, 4u) << "one line a request, nothing else";
        }
        // Holds with stored consent too: offline, the coordinator's start-up does not get as far
        // as initialisation, and the loads counted below come from the show requests alone.
        EXPECT_FALSE(g.h.Logged("info: Google Mobile Ads Initializing.")) << stored;
        for (const char* f : {"app-open", "interstitial", "rewarded", "mrec"})
            EXPECT_EQ(g.State(f), "none") << f;
        for (AdFormat f : {AdFormat::AppOpen, AdFormat::Mrec, AdFormat::Interstitial, AdFormat::Rewarded})
            EXPECT_EQ(g.Network().LoadsStarted(f), stored ? 1 : 0) << sdk::AdFormatName(f);
    }
}

// Where consent is required and cannot be gathered, advertising stays off for the run: every request is one
// line and nothing more, however often it comes, until consent is gathered.
TEST(Coordinator, ConsentThatCannotBeGatheredKeepsEveryRequestOff) {
    AdsGame g;
    g.h.Do("consent region required");
    g.h.Do("consent fail on");
    g.h.Do("run 1");
    ASSERT_TRUE(
        g.h.Logged("error: Failed to gather consent with error: " + ConsentService::Get().failMessage));
    int callbacks = 0;
    const size_t asked = g.Mark();
    // Two rounds with time in between: the second must be refused just like the first, with no
    // load or new gathering set off by the repeated request.
    for (int i = 0; i < 2; ++i) {
        g.Ads().ShowRewardedAd([&] { ++callbacks; });
        g.Ads().ShowInterstitial();
        g.Ads().ShowMrecBanner();
        g.h.Do("run 3");
    }
    // Adds one reply line of its own, which makes the total 2 rounds x 3 requests + 1 = 7.
    g.h.Do("ads watch");
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(g.CountSince(asked, "info: Rewarded ad is not requested: consent has not been gathered."), 2);
    EXPECT_EQ(g.CountSince(asked, "info: Interstitial ad is not requested: consent has not been gathered."),
              2);
    EXPECT_EQ(g.CountSince(asked, "info: Banner ad is not requested: consent has not been gathered."), 2);
    EXPECT_EQ(g.h.lines.size() - asked, 7u) << "those six and the answer that no advertisement is up";
    for (AdFormat f :
         {AdFormat::AppOpen, AdFormat::Banner, AdFormat::Mrec, AdFormat::Interstitial, AdFormat::Rewarded})
        EXPECT_EQ(g.Network().LoadsStarted(f), 0) << sdk::AdFormatName(f);
    EXPECT_FALSE(g.h.Logged("info: Google Mobile Ads Initializing."));
    // Gathered after all: requests go through again.
    g.h.Do("consent fail off");
    // Gathering is not repeated by itself after a failure, so the test calls it once the service
    // works again. The frames bring up the form, which must be answered before requests are let
    // through.
    g.Ads()._consentController->GatherConsent(nullptr);
    g.h.Do("frames 2");
    g.h.Do("consent answer accept");
    g.h.Do("frames 2");
    g.Ads().ShowRewardedAd([&] { ++callbacks; });
    // The message changes from "not requested" to "not ready yet": the request now passes the
    // consent check, finds nothing loaded and starts the single load counted below.
    EXPECT_TRUE(g.h.Logged("error: Rewarded ad is not ready yet."));
    EXPECT_EQ(g.Network().LoadsStarted(AdFormat::Rewarded), 1);
}

TEST(Coordinator, TheAdInspectorOpensOnceTheSdkIsReadyAndAnswersWhenClosed) {
    AdsGame g;
    // Keeps the SDK uninitialised for the first half, so the inspector's refusal can be checked
    // before its success.
    g.h.Do("online off");
    g.h.Do("frames 1");
    g.Ads().OpenAdInspector();
    g.h.Do("frames 1");
    // This line is logged before the outcome is known; a refusal follows as a separate line, here
    // a frame later.
    EXPECT_TRUE(g.h.Logged("info: Opening ad Inspector."));
    EXPECT_TRUE(
        g.h.Logged("info: Ad Inspector failed to open with error: The Mobile Ads SDK is not initialized."));
    g.h.Do("online on");
    // Game time was stopped while offline. Starting it by hand saves waiting for the connectivity
    // check, so 11 s are enough to pass the coordinator's ten-second check and initialise.
    g.h.Do("timescale 1");
    g.h.Do("run 11");
    g.Ads().OpenAdInspector();
    g.h.Do("frames 1");
    EXPECT_TRUE(g.Network().InspectorOpen());
    EXPECT_FALSE(g.h.Logged("info: Ad Inspector opened successfully.")) << "it answers when closed";
    // Closing the inspector is what delivers its answer, so the success line is looked for only
    // after this and one more frame.
    g.h.Do("ads close");
    g.h.Do("frames 1");
    EXPECT_TRUE(g.h.Logged("info: Ad Inspector opened successfully."));
}

} // namespace
} // namespace dp::test
