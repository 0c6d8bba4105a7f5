#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/ui/RectLayout.h"

namespace dp {

class UiRenderer;
namespace sdk {
struct OverlayView;
}

// A line the painter writes on an SDK view, centred in its box at its height in pixels.
struct OverlayText {
    std::string text;
    Rect box;
    float size;
    glm::vec4 color;
    bool bold;
};

// Where a full-screen advertisement or a dialog draws its card and its texts (the buttons' captions last).
struct OverlayLayout {
    Rect card;
    float corner = 0, buttonCorner = 0;
    std::vector<OverlayText> texts;
};

// Draws what the simulated SDKs show over the game: banners and native overlays at their places, then a
// full-screen test advertisement, the consent or privacy-options dialog, or the ad inspector.
class SdkOverlayPainter {
public:
    explicit SdkOverlayPainter(UiRenderer& ui) : ui(ui) {}
    // covered: the view up hides the whole screen, so the banners beneath it are left out.
    void Draw(bool covered = false);
    // Whether what is up now hides the whole screen behind opaque pixels (a full-screen advertisement or the
    // ad inspector), so that nothing beneath it need be drawn.
    static bool CoversScreen(glm::vec2 screen);
    // The card and texts of the view now up (a view of kind None lays out nothing).
    static OverlayLayout Layout(const sdk::OverlayView& v);

private:
    void DrawBanners();
    UiRenderer& ui;
};

} // namespace dp
