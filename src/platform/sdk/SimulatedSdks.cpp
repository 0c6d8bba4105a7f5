/*
 * Clears the queued events and state of the simulated SDKs, then routes pointer presses through
 * their overlay by installing a press filter on the input.
 */
#include "platform/sdk/SimulatedSdks.h"
#include "platform/engine/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SdkEvents.h"
#include "platform/sdk/SdkOverlay.h"

namespace dp::sdk {

void StartSimulatedSdks() {
    SdkEvents::Get().Clear();
    AdNetwork::Get().Reset();
    MobileAds::Reset();
    ConsentService::Get().Reset();
    Input::SetPressFilter([](glm::vec2 p) { return SdkOverlay::Press(p); });
}

} // namespace dp::sdk
