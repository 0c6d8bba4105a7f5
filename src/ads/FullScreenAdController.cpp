/*
 * Turns the SDK's load answer and full-screen events into log lines, the is_adLoaded flag and the
 * hooks that derived controllers override. LoadInto asks TakeLoadAnswer first, and only a
 * successful answer leads to the advertisement being kept and RegisterEventHandlers being called.
 */
#include "ads/FullScreenAdController.h"
#include "ads/AdLines.h"

namespace dp {

void FullScreenAdController::LogResponseInfo() {
    if (const sdk::FullScreenAd* ad = Held()) Log::Info(ResponseText(ad->GetResponseInfo()));
}

bool FullScreenAdController::TakeLoadAnswer(const sdk::FullScreenAd* ad, const sdk::LoadAdError* error) {
    is_adLoaded = LogLoadAnswer(Words(), ad != nullptr, ad ? ad->GetResponseInfo() : nullptr, error);
    return is_adLoaded;
}

// An advertisement still on screen once its controller is gone goes on writing its lines; nothing else
// follows.
void FullScreenAdController::RegisterEventHandlers(sdk::FullScreenAd& ad) {
    Ref<FullScreenAdController> self(this);
    LogAdEvents(ad, Words());
    ad.OnAdFullScreenContentClosed.Add([self] {
        if (self) self->OnContentClosed();
    });
    // logsFailures silences only the log line: OnShowFailed runs either way, so a controller with
    // a caller waiting can still answer it.
    ad.OnAdFullScreenContentFailed.Add([self](const sdk::AdError& error) {
        if (!self) return;
        const AdWords& words = self->Words();
        if (words.logsFailures)
            Log::Error(std::string(words.name) +
                       " failed to open full screen content with error : " + error.ToString());
        self->OnShowFailed();
    });
}

} // namespace dp
