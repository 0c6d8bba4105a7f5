#pragma once
// The advertising log lines that every controller writes the same way, each in its format's words.
#include <memory>
#include <string>
#include "ads/AdWords.h"
#include "platform/engine/Log.h"
#include "platform/sdk/AdEvents.h"

namespace dp {

// The response information's text, or nothing when there is none.
std::string ResponseText(const sdk::ResponseInfo* response);

// The response information's text as a line of its own, where there is any.
void LogResponse(const sdk::ResponseInfo* response);

// A reward amount as it is written: 10, 2.5.
std::string AmountText(double amount);

// A load's answer: the loaded line when it brought an advertisement (true); otherwise the error line where
// the format writes one, for an error or for an answer with neither advertisement nor error (false).
bool LogLoadAnswer(const AdWords& words, bool hasAd, const sdk::ResponseInfo* response,
                   const sdk::LoadAdError* error);

// The lines of an advertisement's five events (paid, impression, clicked, opened, closed), for as long as it
// raises them.
void LogAdEvents(sdk::AdEvents& ad, const AdWords& words);

// The destroying line, then the held advertisement destroyed and dropped; nothing when none is held.
template <class T>
void DestroyHeld(const AdWords& words, std::shared_ptr<T>& ad) {
    if (!ad) return;
    Log::Info(words.destroying);
    ad->Destroy();
    ad.reset();
}

} // namespace dp
