#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/sdk/AdTypes.h"

namespace dp::sdk {

// The simulated mobile-ads SDK's global operations: configuration, initialisation and the ad inspector.
class MobileAds {
public:
    static void SetiOSAppPauseOnBackground(bool pause);
    // Events of every advertisement are raised on the main thread. This SDK has no other thread, so it only
    // records the choice; the game must still make it before anything else.
    static void SetRaiseAdEventsOnMainThread(bool onMainThread);
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    // Answers on a later frame, with the adapters' states, or without a status when it fails.
    static void Initialize(std::function<void(const InitializationStatus*)> onComplete);
    // The inspector stays up until the player closes it; `onComplete` answers then, or at once with an error.
    static void OpenAdInspector(std::function<void(const AdInspectorError*)> onComplete);

    // What the game has set and asked (tests, the inspector).
    static bool PausesAppOnBackground();
    static bool RaisesAdEventsOnMainThread();
    static const RequestConfiguration& GetRequestConfiguration();
    static bool IsInitialized();
    static int InitializeRequests();
    // The configuration and start-up calls in the order they came ("SetRaiseAdEventsOnMainThread", ...).
    static const std::vector<std::string>& Calls();

    // Scripting: the next initialisations fail (no status), and what a successful one reports.
    static void SetInitializationFails(bool fails);
    static void SetAdapters(InitializationStatus status);

    // A fresh SDK for a new run of the app.
    static void Reset();
};

} // namespace dp::sdk
