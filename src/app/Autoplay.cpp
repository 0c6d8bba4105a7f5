/*
 * Runs the session frame by frame and, after each frame, looks at what is on screen and answers it
 * with console commands. Each helper is called on every pass and keeps its own timestamp, where -1
 * means not seen yet, so a wait is spread over frames and never blocks the loop. Reaching home
 * starts the last countdown, and the same timestamp later decides the exit code.
 */
#include "app/Autoplay.h"
#include "app/BotPaths.h"
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Controls.h"

namespace dp {

// The stop flag is held by reference and read again before each frame, so it must outlive this
// object.
Autoplay::Autoplay(Session& s, Output output, const volatile std::sig_atomic_t& stop)
    : session(s), out(std::move(output)), stopRequested(stop) {}

int Autoplay::Play() {
    while (!stopRequested && !session.Quitting() && Time::realtimeSinceStartup < 60) {
        session.Frame();
        AcceptPrivacyTerms();
        AnswerSdkOverlay();
        ShowLoadingBar();
        NoticeHome();
        // Home seen at 12.5 s ends the loop on the first frame past 15.5 s.
        if (homeAt >= 0 && Time::realtimeSinceStartup - homeAt > 3.0) break;
    }
    session.Quit();
    // Depends only on home having been seen, so a stop or quit that comes after that still gives
    // 0.
    return homeAt >= 0 ? 0 : 1;
}

void Autoplay::AcceptPrivacyTerms() {
    GameObject* button = Engine::Get().FindPath(BotPaths::kAccept);
    if (!button || !button->activeInHierarchy()) return;
    if (privacyShownAt < 0) privacyShownAt = Time::realtimeSinceStartup;
    // The tapped flag limits this to one click per run, even if the button stays active for more
    // frames.
    if (!tapped && Time::realtimeSinceStartup - privacyShownAt > 2.0) {
        tapped = true;
        out("autoplay: tapping Accept on the privacy terms");
        std::string error;
        session.Execute(std::string("click ") + BotPaths::kAccept, error);
    }
}

void Autoplay::AnswerSdkOverlay() {
    const sdk::OverlayView::Kind kind = sdk::SdkOverlay::Current().kind;
    if (kind == sdk::OverlayView::Kind::None) {
        overlayShownAt = -1;
        return;
    }
    if (overlayShownAt < 0) overlayShownAt = Time::realtimeSinceStartup;
    if (Time::realtimeSinceStartup - overlayShownAt <= 2.0) return;
    // Cleared before answering, so an overlay still up on the next frame gets a fresh two seconds
    // and then another answer.
    overlayShownAt = -1;
    std::string error;
    if (kind == sdk::OverlayView::Kind::ConsentForm || kind == sdk::OverlayView::Kind::PrivacyOptionsForm) {
        out("autoplay: accepting the consent form");
        session.Execute("consent answer accept", error);
    } else {
        out("autoplay: closing the test advertisement");
        session.Execute("ads close", error);
    }
}

// Shows the loading bar's label as it passes each fifth of the way.
void Autoplay::ShowLoadingBar() {
    GameObject* bar = Engine::Get().FindPath("Canvas/LoadingPanel/Percent");
    auto* label = bar && bar->activeInHierarchy() ? bar->GetComponent<Label>() : nullptr;
    if (!label) return;
    const std::string& t = label->text;
    // Passes labels ending in "0%" whose digit before that is even: "40%" and "100%" do, "30%" and
    // "45%" do not. The size check keeps the index in range and leaves out a bare "0%".
    const bool step = t.size() > 2 && (t.ends_with("0%") && (t[t.size() - 3] - '0') % 2 == 0);
    if (step && t != lastBar) out("autoplay: " + (lastBar = t));
}

void Autoplay::NoticeHome() {
    const auto scenes = Engine::Get().LoadedScenes();
    if (homeAt < 0 && !scenes.empty() && scenes.front()->name == "home") {
        homeAt = Time::realtimeSinceStartup;
        out("autoplay: reached the home scene");
    }
}

} // namespace dp
