#pragma once

namespace dp::sdk {

// A new run of the app for the simulated mobile-ads and consent SDKs: their defaults, nothing loaded, shown
// or queued, the consent stored in the data folder read again, and presses routed to what they show.
void StartSimulatedSdks();

} // namespace dp::sdk
