#pragma once

namespace dp {

class UiRenderer;
namespace sdk {
struct OverlayView;
}

// Draws what the simulated SDKs show over the game: banners and native overlays at their places, then a
// full-screen test advertisement, the consent or privacy-options dialog, or the ad inspector.
class SdkOverlayPainter {
public:
    explicit SdkOverlayPainter(UiRenderer& ui) : ui(ui) {}
    void Draw();

private:
    void DrawBanners();
    void DrawFullScreen(const sdk::OverlayView& v);
    void DrawDialog(const sdk::OverlayView& v);
    UiRenderer& ui;
};

} // namespace dp
