// The home scene's panels at the screens the game meets, with the top bar lowered below a banner and without:
// no control or text covers another, none leaves the screen.
#include <optional>
#include <sstream>
#include "core/Harness.h"
#include "core/LayoutCheck.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp::test {
namespace {

bool Within(const GameObject* inner, const GameObject* outer) {
    for (const Transform* t = &inner->transform; t; t = t->parent())
        if (t->gameObject() == outer) return true;
    return false;
}

// A scrolling list shows its content through its own rectangle only.
std::optional<Rect> Visible(GameObject& go, Rect r) {
    for (Transform* t = go.transform.parent(); t; t = t->parent()) {
        if (!t->gameObject()->GetComponent<ScrollList>()) continue;
        const Rect view = t->gameObject()->GetComponent<RectLayout>()->ScreenRect();
        const std::optional<Rect> inside = Intersection(r, view);
        if (!inside) return std::nullopt;
        r = *inside;
    }
    return r;
}

bool InsideControl(GameObject& go) {
    for (Transform* t = go.transform.parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Selectable>()) return true;
    return false;
}

// The canvas child an object belongs to: later ones are drawn over earlier ones.
int Layer(GameObject& go) {
    Transform* t = &go.transform;
    while (t->parent() && t->parent()->parent())
        t = t->parent();
    return t->GetSiblingIndex();
}

// What the player presses, and the texts that are not a control's caption; a panel behind a shaded panel
// is covered by design.
std::vector<Shown> OnScreen(GameObject& panel) {
    auto* shade = panel.GetComponent<Image>();
    const int covered = shade && shade->raycastTarget && shade->color.a >= 0.5f ? Layer(panel) : -1;
    std::vector<Shown> out;
    Engine::Get().ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy() || !go.Path().starts_with("Canvas/") || Layer(go) < covered) return;
        auto* layout = go.GetComponent<RectLayout>();
        if (!layout) return;
        auto* label = go.GetComponent<Label>();
        const bool text = label && label->enabled() && !label->text.empty() && !InsideControl(go);
        if (!go.GetComponent<Selectable>() && !text) return;
        if (auto rect = Visible(go, layout->ScreenRect())) out.push_back({&go, *rect});
    });
    return out;
}

void ExpectPanelApart(glm::vec2 screen, GameObject& panel, const std::string& view) {
    const std::vector<Shown> shown = OnScreen(panel);
    EXPECT_FALSE(shown.empty()) << view;
    dp::test::ExpectApart(shown, screen, view, [](const Shown& a, const Shown& b) {
        return Within(a.object, b.object) || Within(b.object, a.object);
    });
}

struct Screen {
    const char* name;
    const char* command;
    glm::vec2 size;
};

TEST(HomeLayout, NothingCoversAnythingOnEveryPanelAtEveryScreenWithAndWithoutTheBannerPadding) {
    const Screen screens[] = {{"1280x720", "screen 1280 720", {1280, 720}},
                              {"1920x1080", "screen 1920 1080", {1920, 1080}},
                              {"2340x1080 with a cut-out", "screen 2340 1080 90 0 2160 1080", {2340, 1080}}};
    // Each panel as the player meets it: over the main menu, which the top bar stays over.
    const std::pair<const char*, const char*> panels[] = {
        {"ShowMainMenuPanel", "MainMenuPanel"},
        {"ShowModeSelectionPanel", "ModeSelectionPanel"},
        {"ShowChallengeSelectionPanel", "ChallengeSelectionPanel"},
        {"ShowLevelSelectionPanel", "LevelSelectionPanel"},
        {"ShowItemSelectionPanel", "ItemSelectionPanel"},
        {"ShowIAPSelectionPanel", "IAPSelectionPanel"},
        {"ShowDailyRewardPanel", "DailyRewardPanel"},
        {"ShowQuitPanel", "QuitPanel"},
        {"ShowCommingSoonPanel", "ComingSoonPanel"}};
    for (bool banner : {true, false})
        for (const Screen& screen : screens) {
            TempFolder dir;
            Harness h(dir.path);
            ASSERT_TRUE(h.started) << h.startError;
            // Without consent information the advertisements never start: no banner view, no padding.
            if (!banner) h.Do("consent fail on");
            h.Do(screen.command);
            ASSERT_TRUE(h.ReachHome());
            const std::string view = std::string(screen.name) + (banner ? ", below a banner" : ", no banner");
            auto* topBar = Engine::Get().FindPath("Canvas/TopBar")->GetComponent<RectLayout>();
            EXPECT_EQ(topBar->ScreenRect().max().y < screen.size.y - 100, banner) << view;
            for (const auto& [show, panel] : panels) {
                h.Do("call Managers HomeSceneManager ShowMainMenuPanel");
                h.Do(std::string("call Managers HomeSceneManager ") + show);
                h.Do("run 1");
                EXPECT_EQ(h.Ask(std::string("print active Canvas/") + panel), "true") << view << ", " << show;
                GameObject& shown = *Engine::Get().FindPath(std::string("Canvas/") + panel);
                ExpectPanelApart(screen.size, shown, view + ", " + panel);
                if (std::string(panel) == "ItemSelectionPanel") { // and its other tab
                    h.Do("click Canvas/ItemSelectionPanel/p_weapon");
                    h.Do("run 1");
                    EXPECT_EQ(h.Ask("print active Canvas/ItemSelectionPanel/WeaponsView"), "true") << view;
                    ExpectPanelApart(screen.size, shown, view + ", ItemSelectionPanel weapons");
                    h.Do("click Canvas/ItemSelectionPanel/character");
                }
                if (std::string(panel) != "MainMenuPanel")
                    h.Do(std::string("activate Canvas/") + panel + " false");
            }
        }
}

} // namespace
} // namespace dp::test
