#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/AppServices.h"

namespace dp::sdk {

// What the simulated SDKs put on the screen over the game, laid out for the current screen: a full-screen
// advertisement, the consent or privacy-options dialog, the ad inspector, banners and native overlays. The
// renderer draws it; the same layout takes the player's presses.
struct OverlayButton {
    enum class Action { Close, Accept, Decline };
    PixelRect rect;
    std::string label;
    Action action;
};

struct OverlayView {
    enum class Kind { None, FullScreenAd, ConsentForm, PrivacyOptionsForm, AdInspector };
    Kind kind = Kind::None;
    PixelRect panel;      // the whole screen for an advertisement, a centred box for a dialog
    std::string title;    // "Test ad"
    std::string subtitle; // the format
    std::vector<std::string> lines;
    std::vector<OverlayButton> buttons;
    float textSize = 16; // pixels of the body text
};

struct BannerLook {
    PixelRect rect;
    std::string title;  // "Test ad"
    std::string detail; // the format and its size
};

class SdkOverlay {
public:
    static OverlayView Current();
    static std::vector<BannerLook> Banners();
    // Presses on anything of the SDKs: an open overlay keeps every press, a banner its own.
    static bool Press(glm::vec2 position);
};

} // namespace dp::sdk
