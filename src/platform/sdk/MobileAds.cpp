/*
 * Holds the SDK-wide settings and start-up state in one static State that the setters, getters and
 * scripting calls share. Initialize and OpenAdInspector report through callbacks, and the
 * inspector is refused until an initialisation has succeeded. The configuration setters and
 * Initialize also add their names to a call log, so the order in which the game made them can be
 * checked.
 */
#include "platform/sdk/MobileAds.h"
#include <optional>
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkEvents.h"

namespace dp::sdk {

namespace {

struct State {
    bool pauseOnBackground = false;
    bool eventsOnMainThread = false;
    RequestConfiguration configuration;
    bool initialized = false;
    int initializeRequests = 0;
    bool initializationFails = false;
    InitializationStatus adapters{{{"TestAdNetwork", AdapterStatus{AdapterState::Ready, "Ready", 0}}}};
    std::vector<std::string> calls;
};

State& S() {
    static State s;
    return s;
}

} // namespace

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    S().pauseOnBackground = pause;
    S().calls.push_back("SetiOSAppPauseOnBackground");
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    S().eventsOnMainThread = onMainThread;
    S().calls.push_back("SetRaiseAdEventsOnMainThread");
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    S().configuration = configuration;
    S().calls.push_back("SetRequestConfiguration");
}

void MobileAds::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
    State& s = S();
    ++s.initializeRequests;
    s.calls.push_back("Initialize");
    // The outcome is fixed here, so changing the script afterwards affects only later calls.
    const bool fails = s.initializationFails;
    SdkEvents::Get().Post(0, [fails, onComplete] {
        if (!fails) S().initialized = true;
        // The adapters are looked up on delivery, so a SetAdapters call made in the meantime shows
        // in the report. The pointer leads into the shared state and is not the caller's to keep.
        if (onComplete) onComplete(fails ? nullptr : &S().adapters);
    });
}

void MobileAds::OpenAdInspector(std::function<void(const AdInspectorError*)> onComplete) {
    // Errors take the event queue, so even an immediate refusal reaches `onComplete` on a later
    // frame. The error is copied into the event because the callback sees only a pointer to it.
    auto answer = [onComplete](std::optional<AdInspectorError> error) {
        SdkEvents::Get().Post(0, [onComplete, error] {
            if (onComplete) onComplete(error ? &*error : nullptr);
        });
    };
    if (!S().initialized) return answer(AdInspectorError{0, "The Mobile Ads SDK is not initialized."});
    std::optional<AdError> refused = AdNetwork::Get().OpenInspector([onComplete] {
        if (onComplete) onComplete(nullptr);
    });
    if (refused) answer(refused);
}

bool MobileAds::PausesAppOnBackground() {
    return S().pauseOnBackground;
}
bool MobileAds::RaisesAdEventsOnMainThread() {
    return S().eventsOnMainThread;
}
const RequestConfiguration& MobileAds::GetRequestConfiguration() {
    return S().configuration;
}
bool MobileAds::IsInitialized() {
    return S().initialized;
}
int MobileAds::InitializeRequests() {
    return S().initializeRequests;
}
const std::vector<std::string>& MobileAds::Calls() {
    return S().calls;
}
void MobileAds::SetInitializationFails(bool fails) {
    S().initializationFails = fails;
}
void MobileAds::SetAdapters(InitializationStatus status) {
    S().adapters = std::move(status);
}

void MobileAds::Reset() {
    // Assigning in place keeps references from the getters valid, but they now show the defaults.
    S() = State{};
}

} // namespace dp::sdk
