#pragma once
#include "platform/engine/Hook.h"
#include "platform/sdk/AdTypes.h"

namespace dp::sdk {

// The events every advertisement of the SDK raises, whatever its format (full screen, banner, native).
struct AdEvents {
    Event<AdValue> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;

protected:
    // An impression, then what it earned, as the network reports each one.
    void InvokeImpression(const AdValue& value) const {
        OnAdImpressionRecorded.Invoke();
        OnAdPaid.Invoke(value);
    }
};

} // namespace dp::sdk
