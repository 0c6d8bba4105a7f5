#pragma once
#include <csignal>
#include <string>

namespace dp {

class Session;

// A short demo for a machine without a screen: plays a start as a player would, in real time, taps
// included, and stops a few seconds after reaching home.
class Autoplay {
public:
    Autoplay(Session& session, const volatile std::sig_atomic_t& stopRequested);
    // Plays until home has shown for a while, the app quits, a stop is asked for or a minute passes. 0 when
    // home was reached.
    int Play();

private:
    void AcceptPrivacyTerms();
    void ShowLoadingBar();
    void NoticeHome();

    Session& session;
    const volatile std::sig_atomic_t& stopRequested;
    double privacyShownAt = -1;
    double homeAt = -1;
    bool tapped = false;
    std::string lastBar;
};

} // namespace dp
