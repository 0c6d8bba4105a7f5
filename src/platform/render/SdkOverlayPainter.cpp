/*
 * Paints the simulated SDKs' state as quads, rounded boxes and text, in pixels with y growing
 * upwards. A draw puts the banners down first, then takes one copy of the current view, has Layout
 * turn it into a card and placed texts, and paints backdrop, card, buttons and texts in that order
 * so that later ones lie on top. Layout and CoversScreen paint nothing and need no painter.
 */
#include "platform/render/SdkOverlayPainter.h"
#include <algorithm>
#include "platform/engine/Input.h"
#include "platform/render/UiRenderer.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/RectLayout.h"

namespace dp {

namespace {

// No axis is flipped, so the SDK's rectangles must already count y from the bottom, as Texts and
// Layout do.
Rect ToRect(const PixelRect& r) {
    return Rect{{r.x, r.y}, {r.width, r.height}};
}

constexpr glm::vec4 kInk{0.09f, 0.1f, 0.14f, 1};
constexpr glm::vec4 kPaper{0.97f, 0.96f, 0.93f, 1};
constexpr glm::vec4 kAccent{1.0f, 0.55f, 0.1f, 1};

// Actions other than Accept and Close fall through to grey. Close is nearly white, which is why
// Texts gives its caption dark ink and the rest white: change the two together.
glm::vec4 ButtonFill(const sdk::OverlayButton& b) {
    return b.action == sdk::OverlayButton::Action::Accept  ? glm::vec4(0.18f, 0.62f, 0.33f, 1)
           : b.action == sdk::OverlayButton::Action::Close ? glm::vec4(1, 1, 1, 0.92f)
                                                           : glm::vec4(0.42f, 0.45f, 0.52f, 1);
}

// The text of a view from the top of `area` down: title, subtitle, then the lines; then the buttons'
// captions.
std::vector<OverlayText> Texts(const sdk::OverlayView& v, const Rect& area, glm::vec4 ink, float titleSize) {
    std::vector<OverlayText> out;
    float y = area.min.y + area.size.y;
    // Each line lowers y by 1.5 times its size and its box fills 1.4 of that: at size 20 the box
    // is 28 high and starts 30 below the previous y.
    auto line = [&](const std::string& text, float size, glm::vec4 color, bool bold) {
        y -= size * 1.5f;
        out.push_back({text, Rect{{area.min.x, y}, {area.size.x, size * 1.4f}}, size, color, bold});
    };
    line(v.title, titleSize, v.kind == sdk::OverlayView::Kind::FullScreenAd ? kAccent : ink, true);
    if (!v.subtitle.empty()) line(v.subtitle, v.textSize * 1.3f, ink, false);
    // This gap is taken even without a subtitle. Layout's height sum counts on it.
    y -= v.textSize * 0.6f;
    for (const std::string& text : v.lines)
        line(text, v.textSize, ink, false);
    for (const sdk::OverlayButton& b : v.buttons)
        out.push_back({b.label, ToRect(b.rect), b.rect.height * 0.45f,
                       b.action == sdk::OverlayButton::Action::Close ? kInk : glm::vec4(1), true});
    return out;
}

} // namespace

bool SdkOverlayPainter::CoversScreen(glm::vec2 screen) {
    const sdk::OverlayView v = sdk::SdkOverlay::Current();
    if (v.kind != sdk::OverlayView::Kind::FullScreenAd && v.kind != sdk::OverlayView::Kind::AdInspector)
        return false;
    // Dialogs have already been turned away: they only dim the screen, so the game still shows
    // through. A panel that stops short of any edge fails too.
    return v.panel.x <= 0 && v.panel.y <= 0 && v.panel.x + v.panel.width >= screen.x &&
           v.panel.y + v.panel.height >= screen.y;
}

void SdkOverlayPainter::Draw(bool covered) {
    if (!covered) DrawBanners();
    const sdk::OverlayView v = sdk::SdkOverlay::Current();
    if (v.kind == sdk::OverlayView::Kind::None) return;
    const OverlayLayout layout = Layout(v);
    if (v.kind == sdk::OverlayView::Kind::ConsentForm ||
        v.kind == sdk::OverlayView::Kind::PrivacyOptionsForm) {
        ui.Quad(Rect{{0, 0}, Input::ScreenSize()}, 0, glm::vec4(0, 0, 0, 0.6f));
        ui.DrawRoundedBox(layout.card, kPaper, layout.corner);
    } else {
        ui.Quad(ToRect(v.panel), 0, glm::vec4(0.05f, 0.06f, 0.1f, 1));
        ui.DrawRoundedBox(layout.card, glm::vec4(0.14f, 0.17f, 0.27f, 1), layout.corner);
    }
    for (const sdk::OverlayButton& b : v.buttons)
        ui.DrawRoundedBox(ToRect(b.rect), ButtonFill(b), layout.buttonCorner);
    for (const OverlayText& t : layout.texts)
        ui.DrawText(t.text, t.box, t.size, t.color, t.bold);
}

void SdkOverlayPainter::DrawBanners() {
    for (const sdk::BannerLook& b : sdk::SdkOverlay::Banners()) {
        const Rect r = ToRect(b.rect);
        const float edge = std::max(1.0f, r.size.y * 0.03f);
        ui.Quad(r, 0, kAccent);
        // Painted over the accent fill, inset on all sides, so that a border of `edge` pixels
        // remains.
        ui.Quad(Rect{r.min + edge, r.size - 2.0f * edge}, 0, kPaper);
        // Two lines, sized to the shorter of the banner's sides so a wide strip and a tall box both fit.
        const float size = std::min(r.size.y * 0.3f, r.size.x * 0.07f);
        // The title's box stands on the middle line and the detail's ends just under it. A 320 by
        // 50 banner gets size 15, limited by height; a 300 by 250 one gets 21, limited by width.
        const Rect top{{r.min.x, r.min.y + r.size.y / 2}, {r.size.x, size * 1.3f}};
        const Rect bottom{{r.min.x, r.min.y + r.size.y / 2 - size * 1.1f}, {r.size.x, size}};
        ui.DrawText(b.title, top, size, kAccent, true);
        ui.DrawText(b.detail, bottom, size * 0.75f, kInk, false);
    }
}

OverlayLayout SdkOverlayPainter::Layout(const sdk::OverlayView& v) {
    OverlayLayout out;
    if (v.kind == sdk::OverlayView::Kind::None) return out;
    if (v.kind == sdk::OverlayView::Kind::ConsentForm ||
        v.kind == sdk::OverlayView::Kind::PrivacyOptionsForm) {
        const float d = sdk::Density(Input::ScreenSize());
        out.card = ToRect(v.panel);
        out.corner = 16 * d;
        out.buttonCorner = 10 * d;
        // Insets the text by 16 units at the sides and top and by 70 at the bottom.
        const Rect text{out.card.min + glm::vec2(16 * d, 70 * d), out.card.size - glm::vec2(32 * d, 86 * d)};
        out.texts = Texts(v, text, kInk, 22 * d);
        return out;
    }
    const Rect screen = ToRect(v.panel);
    const float d = sdk::Density(screen.size);
    // A framed card in the middle, as a test creative looks, tall enough for its lines.
    const float title = 44 * d;
    // Must match the steps in Texts: 2.55 is the subtitle's 1.3 * 1.5 plus the 0.6 gap. The last
    // 64 units cover the 48 of inset below and 16 to spare.
    const float text = title * 1.5f + v.textSize * 2.55f + v.lines.size() * v.textSize * 1.5f + 64 * d;
    // The card takes 60% of the height, grows for more lines and stops at 90%: on a panel 1000
    // high, texts needing 301 give 600, and 1200 gives 900.
    const float h = std::min(screen.size.y * 0.9f, std::max(screen.size.y * 0.6f, text));
    out.card = Rect{{screen.min.x + screen.size.x * 0.12f, screen.min.y + (screen.size.y - h) / 2},
                    {screen.size.x * 0.76f, h}};
    out.corner = 18 * d;
    out.buttonCorner = 12 * d;
    const Rect inner{out.card.min + glm::vec2(24 * d), out.card.size - glm::vec2(48 * d)};
    out.texts = Texts(v, inner, glm::vec4(1), title);
    return out;
}

} // namespace dp
