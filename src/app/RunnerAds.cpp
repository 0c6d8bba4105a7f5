// Runner commands of the test ad network and the consent service: how they answer, and the player's part in
// their full-screen advertisements and forms.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentService.h"

namespace dp {

namespace {

using sdk::AdFormat;
using sdk::AdNetwork;

// In seconds, and inclusive: 60 is accepted, 60.5 is refused.
constexpr double kMaxLatency = 60;

// The formats word i names: one, or every one for "all".
bool Formats(RunnerArgs& a, size_t i, std::vector<AdFormat>& formats) {
    // Replaces the contents of `formats` on success. An unknown word leaves the list alone and
    // sets the line's error through NotA, so callers can return false without adding their own
    // message.
    AdFormat f{};
    if (a[i] == "all") {
        formats.assign(std::begin(sdk::kAllAdFormats), std::end(sdk::kAllAdFormats));
        return true;
    }
    // The comma expression fills the list with the single format and then yields true.
    if (sdk::AdFormatFromName(a[i], f)) return formats = {f}, true;
    return a.NotA(i,
                  "a format (app-open, banner, mrec, interstitial, rewarded, rewarded-interstitial, native "
                  "or all)");
}

// Both words are read before the network is touched, so a line with a bad second word changes no
// format. With "all", the same switch is applied to each format in turn.
bool Fill(RunnerArgs& a) {
    std::vector<AdFormat> formats;
    bool on = false;
    if (!Formats(a, 0, formats) || !a.Bool(1, on)) return false;
    for (AdFormat f : formats)
        AdNetwork::Get().SetFill(f, on);
    return true;
}

bool Latency(RunnerArgs& a) {
    double seconds = 0;
    // Real leaves the error text to its caller, which is why the message is set here. The range in
    // it has to agree with kMaxLatency.
    if (!a.Real(0, seconds, 0, kMaxLatency)) return a.Fail("ads latency takes 0 to 60 seconds");
    AdNetwork::Get().latency = seconds;
    return true;
}

// Banners and native overlays are never presented full screen, so only those formats can fail to show.
bool FailShow(RunnerArgs& a) {
    std::vector<AdFormat> formats;
    bool on = false;
    if (!Formats(a, 0, formats) || !a.Bool(1, on)) return false;
    // A named format gives a list of one, so front() is that format. "banner" is refused here,
    // while "all" passes and the loop below skips the formats that are not full screen.
    if (a[0] != "all" && !sdk::IsFullScreen(formats.front()))
        return a.Fail("only full-screen formats fail to show: app-open, interstitial, rewarded, "
                      "rewarded-interstitial or all");
    for (AdFormat f : formats)
        if (sdk::IsFullScreen(f)) AdNetwork::Get().SetFailShow(f, on);
    return true;
}

// Having no advertisement up is an answer, not an error: the line still succeeds, and the scenario
// sees `= no ad`.
bool Close(RunnerArgs& a) {
    if (!AdNetwork::Get().Close()) a.Answer("no ad");
    return true;
}

// Reports a missing advertisement the same way as Close, with a successful line.
bool Watch(RunnerArgs& a) {
    if (!AdNetwork::Get().Watch()) a.Answer("no ad");
    return true;
}

bool PrintAds(RunnerArgs& a) {
    for (AdFormat f : sdk::kAllAdFormats)
        a.Answer(std::string(sdk::AdFormatName(f)) + " " + AdNetwork::Get().StateOf(f));
    return true;
}

// Bool takes the first alternative of the usage as true, so "required" gives true and
// "not-required" false.
bool Region(RunnerArgs& a) {
    bool required = false;
    if (!a.Bool(0, required)) return false;
    sdk::ConsentService::Get().regionRequiresConsent = required;
    return true;
}

// "accept" is the first alternative and so gives true. The handler shares its name with
// RunnerArgs::Answer; the call through `a` is the one that writes the `= no form` line.
bool Answer(RunnerArgs& a) {
    bool accept = false;
    if (!a.Bool(0, accept)) return false;
    if (!sdk::ConsentService::Get().AnswerForm(accept)) a.Answer("no form");
    return true;
}

// Sets a lasting switch: "on" holds until a later line or other code changes it.
bool ConsentFail(RunnerArgs& a) {
    bool on = false;
    if (!a.Bool(0, on)) return false;
    sdk::ConsentService::Get().failUpdates = on;
    return true;
}

// The initializer does the work: it adds the commands during static initialization, and the
// constant itself is not read. The argument column is more than help text, because Choice and Bool
// look up their alternatives in it; swapping "on|off" would invert the meaning of the word.
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"ads fill", "FORMAT on|off", "whether the test ad network fills loads of FORMAT (or all)", Fill},
    {"ads latency", "SECONDS", "how long the test ad network takes to answer a load (0.5 s at first)",
     Latency},
    {"ads fail-show", "FORMAT on|off", "whether full-screen advertisements of FORMAT (or all) fail to show",
     FailShow},
    {"ads close", "", "the player closes the full-screen advertisement (`= no ad` when none is up)", Close},
    {"ads watch", "",
     "the player watches the full-screen advertisement to the end, then closes it (`= no ad` when none is "
     "up)",
     Watch},
    {"print ads", "", "one `= FORMAT STATE` line a format: none, loading, loaded, showing or hidden",
     PrintAds},
    {"consent region", "required|not-required", "whether the device is where consent is required", Region},
    {"consent answer", "accept|decline",
     "the player answers the consent form that is up (`= no form` when none is)", Answer},
    {"consent fail", "on|off", "whether consent information updates fail (as they do offline)", ConsentFail},
});

} // namespace

} // namespace dp
