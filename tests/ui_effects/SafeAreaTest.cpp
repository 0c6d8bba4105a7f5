// Screen elements fitted to the safe area, and lowered below the banner once one is on screen.
#include <algorithm>
#include "ads/AdsFixture.h"
#include "ui_effects/ScreenSafeArea.h"

namespace dp::test {
namespace {

// A full-screen element under a canvas, as the home panels are.
ScreenSafeArea* Element(bool layoutParent = true) {
    GameObject* canvas = GameObject::Create("TestCanvas");
    canvas->AddComponent<Canvas>();
    // The component under test measures against its parent's layout, so leaving this out produces
    // the failing case.
    if (layoutParent) canvas->AddComponent<RectLayout>();
    GameObject* element = GameObject::Create("Element");
    element->transform.SetParent(&canvas->transform, false);
    auto* layout = element->AddComponent<RectLayout>();
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    // Added last because it fits itself as it is added: the tests read its anchors, or count its
    // warning, without running a frame. Parent and anchors must be in place by then.
    return element->AddComponent<ScreenSafeArea>();
}

glm::vec4 Anchors(const ScreenSafeArea& area) {
    return {area.rectTransform->anchorMin, area.rectTransform->anchorMax};
}

// The top keeps clear of the banner's own height on that screen (50 density-independent pixels, below a
// notch at the top), and only once the network has filled it.
TEST(SafeArea, AnchorsFollowTheSafeAreaAndTheBanner) {
    struct Case {
        const char* screen;
        bool coordinator, filled;
        glm::vec4 anchors; // min x, min y, max x, max y
    };
    for (const Case& c : {
             Case{"screen 1080 2340 0 0 1080 2260",
                  true,
                  true,
                  {0, 0, 1, 2110.0f / 2340}}, // a notch at the top
             Case{"screen 2340 1080 80 0 2200 1080",
                  true,
                  true,
                  {80.0f / 2340, 0, 2280.0f / 2340, 930.0f / 1080}},
             Case{"screen 1280 720", true, true, {0, 0, 1, 620.0f / 720}},
             Case{"screen 3120 1440", true, true, {0, 0, 1, 1240.0f / 1440}},
             Case{"screen 3120 1440", true, false, {0, 0, 1, 1}},
             Case{"screen 2340 1080 80 0 2200 1080", false, true, {80.0f / 2340, 0, 2280.0f / 2340, 1}},
         }) {
        AdsGame g;
        g.h.Do(c.screen);
        if (!c.filled) g.h.Do("ads fill banner off");
        g.Started();
        if (!c.coordinator) Engine::Get().DestroyImmediate(GoogleMobileAdsController::instance->gameObject());
        ScreenSafeArea* area = Element();
        const glm::vec4 a = Anchors(*area);
        const std::string what = std::string(c.screen) + (c.coordinator ? "" : ", no coordinator") +
                                 (c.filled ? "" : ", no banner filled");
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], c.anchors[i], 1e-5) << what << " [" << i << "]";
        EXPECT_EQ(area->use_topPadding, c.coordinator && c.filled) << what;
        EXPECT_TRUE(area->is_safeAreaDone);
    }
}

// A banner that fills later lowers the element then; a window resized to a denser screen keeps the whole
// banner clear, with the scene's margin below it.
TEST(SafeArea, ALateBannerAndAResizeKeepTheBannersOwnHeightAndTheMarginFree) {
    AdsGame g;
    g.h.Do("screen 1280 720");
    g.h.Do("ads fill banner off");
    g.Started();
    ScreenSafeArea* area = Element();
    area->topMargin = 10;
    EXPECT_FALSE(area->use_topPadding) << "a banner view with nothing in it takes no room";
    g.h.Do("ads fill banner on");
    g.Ads().bannerViewController->LoadAd();
    g.h.Do("run 0.6");
    EXPECT_FLOAT_EQ(area->topPadding, 100 + 20);
    EXPECT_NEAR(area->rectTransform->anchorMax.y, 600.0f / 720, 1e-5);
    g.h.Do("screen 3120 1440");
    g.h.Do("frames 1");
    EXPECT_FLOAT_EQ(area->topPadding, 200 + 40);
    EXPECT_NEAR(area->rectTransform->anchorMax.y, 1200.0f / 1440, 1e-5);
}

TEST(SafeArea, ABannerLoadingLaterLowersTheTopOnceAndASecondLoadChangesNothing) {
    AdsGame g;
    g.h.Do("screen 2340 1080");
    ScreenSafeArea* area = Element();
    EXPECT_FALSE(area->is_topPaddedDone) << "no banner yet";
    EXPECT_FLOAT_EQ(area->rectTransform->anchorMax.y, 1);
    g.Started();
    EXPECT_TRUE(area->is_topPaddedDone);
    EXPECT_FLOAT_EQ(area->rectTransform->anchorMax.y, 930.0f / 1080);
    const auto& found = g.Ads().bannerViewController->screenSafeArea;
    ASSERT_TRUE(
        std::any_of(found.begin(), found.end(), [&](const Ref<Component>& a) { return a.get() == area; }));
    area->rectTransform->anchorMax.y = 0.5f; // moved by something else since
    g.Ads().bannerViewController->LoadAd();
    g.h.Do("run 0.6");
    EXPECT_FLOAT_EQ(area->rectTransform->anchorMax.y, 0.5f) << "fitted once only";
}

TEST(SafeArea, WithoutALayoutParentItWarnsChangesNothingAndTriesAgainNextTime) {
    AdsGame g;
    g.h.Do("screen 2340 1080 80 0 2200 1080");
    ScreenSafeArea* area = Element(false);
    const std::string warning =
        "warning: Screen safe area: TestCanvas/Element needs a parent with a layout rectangle.";
    EXPECT_EQ(g.h.CountLogged(warning), 1);
    EXPECT_EQ(Anchors(*area), glm::vec4(0, 0, 1, 1));
    EXPECT_FALSE(area->is_safeAreaDone);
    // The failed attempt did not mark itself done, so calling again repeats the check and logs a
    // second warning.
    area->CheckRenderArea();
    EXPECT_EQ(g.h.CountLogged(warning), 2);
}

} // namespace
} // namespace dp::test
