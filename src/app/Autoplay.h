#pragma once
#include <csignal>
#include <functional>
#include <string>

namespace dp {

class Session;

// A short demo for a machine without a screen: plays a start as a player would, in real time, taps
// included, and stops a few seconds after reaching home.
class Autoplay {
public:
    using Output = std::function<void(const std::string& line)>;
    // Its own notes ("autoplay: ...") go to `out`, beside the game's log.
    Autoplay(Session& session, Output out, const volatile std::sig_atomic_t& stopRequested);
    // Plays until home has shown for a while, the app quits, a stop is asked for or a minute passes. 0 when
    // home was reached.
    int Play();

private:
    void AcceptPrivacyTerms();
    // What the SDKs put over the game: the consent form is accepted and a test advertisement closed, each
    // after two seconds on screen.
    void AnswerSdkOverlay();
    void ShowLoadingBar();
    void NoticeHome();

    Session& session;
    Output out;
    const volatile std::sig_atomic_t& stopRequested;
    double privacyShownAt = -1;
    double overlayShownAt = -1;
    double homeAt = -1;
    bool tapped = false;
    std::string lastBar;
};

} // namespace dp
