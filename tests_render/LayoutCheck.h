#pragma once
// What is on screen now, checked as a player's thumbs and eyes meet it: every pressable control off every
// other control and off the advertisements, inside the safe area; every window inside the safe area and off
// the others; every text inside its box, measured with the font it is drawn with. One line a finding.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/packages/CarControlOverlay.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/render/SdkOverlayPainter.h"
#include "platform/render/TextLayout.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/NativeOverlayAd.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp::test {

// The common part of two rectangles; none when they only touch.
inline std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    if (hi.x - lo.x <= 0.5f || hi.y - lo.y <= 0.5f) return std::nullopt;
    return Rect{lo, hi - lo};
}

inline bool Inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

inline std::string RectText(const Rect& r) {
    std::ostringstream o;
    o << "[" << std::lround(r.min.x) << "," << std::lround(r.min.y) << " " << std::lround(r.size.x) << "x"
      << std::lround(r.size.y) << "]";
    return o.str();
}

inline bool Within(const GameObject* inner, const GameObject* outer) {
    for (const Transform* t = &inner->transform; t; t = t->parent())
        if (t->gameObject() == outer) return true;
    return false;
}

class LayoutCheck {
public:
    std::vector<std::string> findings;
    int views = 0;

    // The game's screen as it is now. `view` names it (scene, panel, screen, advertisements); every path in
    // `expected` must be among what is checked, so a view that did not open fails.
    void Scan(const std::string& view, const std::vector<std::string>& expected = {}) {
        ++views;
        screen = Input::ScreenSize();
        const PixelRect s = AppServices::Get().SafeArea();
        safe = Rect{{s.x, s.y}, {s.width, s.height}};
        Collect();
        for (const std::string& path : expected)
            if (std::none_of(items.begin(), items.end(), [&](const Item& i) { return i.name == path; }))
                Add(view, path + " is not on screen");
        // Behind a modal panel the whole screen is dimmed, the cut-outs' strips and the banner's band too.
        if (shade && !Inside(Rect{{0, 0}, screen}, shade->GetComponent<Image>()->ScreenArea()))
            Add(view, "the shade " + shade->Path() + " dims only " +
                          RectText(shade->GetComponent<Image>()->ScreenArea()) + " of the screen");
        CheckPlaces(view);
        CheckPairs(view);
        CheckTexts(view);
    }

    // What the advertising or consent SDK shows over the game now: its buttons and card inside the safe area,
    // its texts inside their boxes.
    void ScanOverlay(const std::string& view, sdk::OverlayView::Kind kind) {
        ++views;
        screen = Input::ScreenSize();
        const PixelRect s = AppServices::Get().SafeArea();
        safe = Rect{{s.x, s.y}, {s.width, s.height}};
        const sdk::OverlayView v = sdk::SdkOverlay::Current();
        if (v.kind != kind) return Add(view, "the SDK's view is not up");
        const OverlayLayout layout = SdkOverlayPainter::Layout(v);
        if (!Inside(layout.card, safe))
            Add(view, "its card " + RectText(layout.card) + " is outside the safe area");
        for (size_t i = 0; i < v.buttons.size(); ++i) {
            const Rect r{{v.buttons[i].rect.x, v.buttons[i].rect.y},
                         {v.buttons[i].rect.width, v.buttons[i].rect.height}};
            if (!Inside(r, safe)) Add(view, "button " + v.buttons[i].label + " is outside the safe area");
            for (size_t j = i + 1; j < v.buttons.size(); ++j) {
                const PixelRect& o = v.buttons[j].rect;
                if (Intersection(r, Rect{{o.x, o.y}, {o.width, o.height}}))
                    Add(view, "button " + v.buttons[i].label + " overlaps button " + v.buttons[j].label);
            }
        }
        for (const OverlayText& t : layout.texts) {
            Label l;
            l.text = t.text;
            l.fontSize = t.size;
            l.bold = t.bold;
            l.richText = false;
            CheckText(view, "text '" + t.text + "'", l, t.box, 1.0f);
        }
    }

private:
    enum class Kind { Control, Window, Text };
    struct Item {
        GameObject* object;
        std::string name;
        Rect rect;
        Kind kind;
        int order; // draw order: later is drawn over earlier
    };

    Fonts fonts;
    glm::vec2 screen{0};
    Rect safe;
    std::vector<Item> items;
    std::vector<std::pair<const Label*, int>> labels; // every label drawn over the topmost shade
    std::vector<Item> options;                        // of an open dropdown list, drawn over everything
    std::vector<std::pair<std::string, Rect>> ads;    // banners and native overlays on screen
    GameObject* shade = nullptr;                      // the topmost, over which everything checked is drawn

    void Add(const std::string& view, const std::string& what) { findings.push_back(view + ": " + what); }

    static std::string Describe(const Item& i) {
        const char* kind = i.kind == Kind::Control  ? "control "
                           : i.kind == Kind::Window ? "window "
                                                    : "text ";
        return kind + i.name + " " + RectText(i.rect);
    }

    // Every object of the canvases in the order the renderer draws them.
    static std::vector<GameObject*> DrawOrder() {
        std::vector<std::pair<Canvas*, GameObject*>> roots;
        auto collect = [&](Scene* s) {
            for (GameObject* go : s->Roots())
                if (go->activeInHierarchy())
                    if (auto* c = go->GetComponentInChildren<Canvas>()) roots.push_back({c, c->gameObject()});
        };
        for (Scene* s : Engine::Get().LoadedScenes())
            collect(s);
        collect(Engine::Get().KeptScene());
        std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
            return a.first->sortingOrder < b.first->sortingOrder;
        });
        std::vector<GameObject*> out;
        std::function<void(GameObject&)> walk = [&](GameObject& go) {
            if (!go.activeInHierarchy()) return;
            out.push_back(&go);
            for (Transform* c : go.transform.children())
                walk(*c->gameObject());
        };
        for (auto& [canvas, go] : roots)
            walk(*go);
        return out;
    }

    // A scrolling list shows its content through its own rectangle only.
    static std::optional<Rect> Visible(GameObject& go, Rect r) {
        for (Transform* t = go.transform.parent(); t; t = t->parent()) {
            if (!t->gameObject()->GetComponent<ScrollList>()) continue;
            const std::optional<Rect> inside =
                Intersection(r, t->gameObject()->GetComponent<RectLayout>()->ScreenRect());
            if (!inside) return std::nullopt;
            r = *inside;
        }
        return r;
    }

    static bool InsideControl(GameObject& go) {
        for (Transform* t = go.transform.parent(); t; t = t->parent())
            if (t->gameObject()->GetComponent<Selectable>()) return true;
        return false;
    }

    // A picture that covers most of the screen and catches presses: what lies under it is out of reach by
    // design (a modal panel's shade, a loading screen).
    bool Shade(GameObject& go) const {
        auto* image = go.GetComponent<Image>();
        auto* layout = go.GetComponent<RectLayout>();
        if (!image || !layout || !image->isActiveAndEnabled() || !image->raycastTarget ||
            image->color.a < 0.5f)
            return false;
        const Rect r = image->ScreenArea();
        return r.size.x * r.size.y >= 0.6f * screen.x * screen.y;
    }

    // A panel stretches over its parent (a canvas, or a screen fitted to the safe area) and holds windows.
    static bool Panel(const GameObject* go) {
        if (!go) return false;
        if (go->GetComponent<Canvas>()) return true;
        auto* r = go->GetComponent<RectLayout>();
        const glm::vec2 span = r ? r->anchorMax - r->anchorMin : glm::vec2(0);
        return r && span.x >= 0.6f && span.y >= 0.6f && glm::length(r->sizeDelta) < 1 &&
               glm::length(r->anchoredPosition) < 1;
    }

    void Collect() {
        items.clear();
        labels.clear();
        options.clear();
        ads.clear();
        const std::vector<GameObject*> order = DrawOrder();
        size_t first = 0;
        shade = nullptr;
        for (size_t i = 0; i < order.size(); ++i)
            if (Shade(*order[i])) first = i + 1, shade = order[i];
        std::set<const GameObject*> touchControls;
        for (auto* o : Engine::Get().FindAll<CarControlOverlay>())
            for (const Ref<RectLayout>* r : {&o->gasButton, &o->brakeButton, &o->leftButton, &o->rightButton,
                                             &o->handbrakeButton, &o->steeringWheel, &o->joystick})
                if (*r) touchControls.insert(r->get()->gameObject());
        for (auto* o : Engine::Get().FindAll<CharacterControlOverlay>())
            if (o->joystick) touchControls.insert(o->joystick->gameObject());
        for (size_t i = first; i < order.size(); ++i) {
            GameObject& go = *order[i];
            auto* layout = go.GetComponent<RectLayout>();
            if (!layout || go.GetComponent<Canvas>()) continue;
            const int at = static_cast<int>(i);
            auto* label = go.GetComponent<Label>();
            const bool text = label && label->isActiveAndEnabled() && !label->text.empty();
            if (text) labels.push_back({label, at});
            const std::optional<Rect> rect = Visible(go, layout->ScreenRect());
            if (!rect) continue;
            auto* image = go.GetComponent<Image>();
            const bool control =
                go.GetComponent<Selectable>() || go.GetComponent<MinimapView>() || touchControls.count(&go);
            if (control) {
                items.push_back({&go, go.Path(), *rect, Kind::Control, at});
            } else if (image && image->isActiveAndEnabled() && image->raycastTarget &&
                       image->color.a >= 0.3f && !InsideControl(go) && !Panel(&go) && go.transform.parent() &&
                       Panel(go.transform.parent()->gameObject())) {
                items.push_back({&go, go.Path(), *rect, Kind::Window, at});
            } else if (text && !InsideControl(go)) {
                items.push_back({&go, go.Path(), *rect, Kind::Text, at});
            }
        }
        for (Dropdown* d : Engine::Get().FindAll<Dropdown>())
            if (d->expanded)
                for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
                    options.push_back({d->gameObject(), d->gameObject()->Path() + " option " + d->options[i],
                                       d->OptionRect(i), Kind::Control, 1 << 30});
        for (const auto& view : sdk::AdNetwork::Get().Banners())
            if (view->IsVisible() && view->HasAd()) {
                const PixelRect r = view->ScreenRect();
                ads.push_back({view->Format() == sdk::AdFormat::Mrec ? "the MREC" : "the banner",
                               Rect{{r.x, r.y}, {r.width, r.height}}});
            }
        for (const auto& ad : sdk::AdNetwork::Get().NativeAds())
            if (ad->IsVisible()) {
                const PixelRect r = ad->ScreenRect();
                ads.push_back({"the native ad", Rect{{r.x, r.y}, {r.width, r.height}}});
            }
    }

    void CheckPlaces(const std::string& view) {
        auto check = [&](const Item& i) {
            if (!Inside(i.rect, safe)) Add(view, Describe(i) + " is outside the safe area " + RectText(safe));
            for (const auto& [ad, rect] : ads)
                if (Intersection(i.rect, rect))
                    Add(view, ad + " " + RectText(rect) + " covers " + Describe(i));
        };
        for (const Item& i : items)
            check(i);
        for (const Item& i : options)
            check(i);
    }

    void CheckPairs(const std::string& view) {
        for (size_t x = 0; x < items.size(); ++x)
            for (size_t y = x + 1; y < items.size(); ++y) {
                const Item& a = items[x];
                const Item& b = items[y]; // drawn over a
                if (Within(a.object, b.object) || Within(b.object, a.object)) continue;
                if (!Intersection(a.rect, b.rect)) continue;
                // A window covers what is drawn under it; what is drawn on a window is its content.
                if (a.kind == Kind::Window && b.kind != Kind::Window) continue;
                if (b.kind == Kind::Window && a.kind != Kind::Window)
                    Add(view, Describe(b) + " covers " + Describe(a));
                else
                    Add(view, Describe(a) + " overlaps " + Describe(b));
            }
    }

    void CheckTexts(const std::string& view) {
        for (const auto& [label, at] : labels) {
            GameObject& go = *label->gameObject();
            const Rect box = go.GetComponent<RectLayout>()->ScreenRect();
            const Canvas* canvas = go.GetComponent<RectLayout>()->RootCanvas();
            const std::optional<Rect> shown = Visible(go, box);
            if (shown && (shown->size.x + 0.5f < box.size.x || shown->size.y + 0.5f < box.size.y))
                Add(view, "text " + go.Path() + " " + RectText(box) + " is cut by its scrolling list at " +
                              RectText(*shown));
            if (shown)
                CheckText(view, "text " + go.Path(), *label, box, canvas ? canvas->ScaleFactor() : 1.0f);
        }
    }

    void CheckText(const std::string& view, const std::string& name, const Label& label, const Rect& box,
                   float scale) {
        const TextExtent e = MeasureLabel(fonts, label, box, scale);
        // The line height holds the face's leading above and below the letters: a fifth of the size may
        // reach past the box unseen.
        const float leading = 0.2f * static_cast<float>(PixelSize(label.fontSize, scale));
        std::ostringstream o;
        if (!e.brokenWord.empty())
            o << "its word '" << e.brokenWord << "' is wider than the box and breaks";
        else if (e.size.x > box.size.x + 1.0f)
            o << "its text runs " << std::lround(e.size.x) << " px wide out of its "
              << std::lround(box.size.x) << " px box";
        else if (e.size.y > box.size.y + leading)
            o << "its text runs " << std::lround(e.size.y) << " px high out of its "
              << std::lround(box.size.y) << " px box";
        else
            return;
        Add(view, name + " '" + label.PlainText() + "': " + o.str());
    }
};

} // namespace dp::test
