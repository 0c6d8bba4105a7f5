/*
 * Stops game time while the device has no connection and restarts it when the connection returns.
 * The first instance survives scene changes and polls through a routine, with checkedForInternet
 * remembering whether this component did the stopping.
 */
#include "core/InternetReachability.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace dp {

void InternetReachability::OnCreate() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = Ref<InternetReachability>(this);
    KeepAcrossScenes(gameObject());
}

void InternetReachability::OnStart() {
    CheckInternetReachability();
    StartRoutine(CheckRoutine());
}

Routine InternetReachability::CheckRoutine() {
    while (true) {
        // The first pass repeats the check OnStart has just made, which is harmless because an
        // unchanged state does nothing.
        CheckInternetReachability();
        co_await WaitRealSeconds(checkInterval);
    }
}

void InternetReachability::CheckInternetReachability() {
    const bool reachable = AppServices::Get().InternetReachability() != Reachability::NotReachable;
    // Only a change of state touches the time scale: pauses set by others in between are left alone.
    if (!reachable && !checkedForInternet) {
        checkedForInternet = true;
        Time::timeScale = 0;
    } else if (reachable && checkedForInternet) {
        checkedForInternet = false;
        // Resuming sets the scale to 1, not to the value it had before the connection was lost.
        Time::timeScale = 1;
    }
}

void InternetReachability::Describe(TypeInfo<InternetReachability>& t) {
    t.Field("checkedForInternet", &InternetReachability::checkedForInternet);
    t.Method("CheckInternetReachability", &InternetReachability::CheckInternetReachability);
}

DP_COMPONENT(InternetReachability);

} // namespace dp
