// Screen elements fitted to the safe area, and lowered below the banner once one is on screen.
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

TEST(SafeArea, AnchorsFollowTheSafeAreaAndTheBanner) {
    struct Case {
        const char* screen;
        bool coordinator;
        glm::vec4 anchors; // min x, min y, max x, max y
    };
    // Anchors are pixels over screen size: in the second case the right edge is 80 + 2200 = 2280
    // of 2340. With a banner the top sits 150 pixels below the screen's edge, 2340 - 150 = 2190
    // and 1080 - 150 = 930, so the notch's 80 pixels are not added on top.
    for (const Case& c : {
             Case{"screen 1080 2340 0 0 1080 2260", true, {0, 0, 1, 2190.0f / 2340}}, // a notch at the top
             Case{"screen 2340 1080 80 0 2200 1080", true, {80.0f / 2340, 0, 2280.0f / 2340, 930.0f / 1080}},
             Case{"screen 2340 1080 80 0 2200 1080", false, {80.0f / 2340, 0, 2280.0f / 2340, 1}},
         }) {
        AdsGame g;
        g.h.Do(c.screen);
        g.Started();
        // Has to happen before the element is made, since that is when it looks for the
        // coordinator. Without one the top keeps to the safe area.
        if (!c.coordinator) Engine::Get().DestroyImmediate(GoogleMobileAdsController::instance->gameObject());
        ScreenSafeArea* area = Element();
        const glm::vec4 a = Anchors(*area);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], c.anchors[i], 1e-5)
                << c.screen << " coordinator " << c.coordinator << " [" << i << "]";
        EXPECT_EQ(area->use_topPadding, c.coordinator);
        EXPECT_TRUE(area->is_safeAreaDone);
    }
}

TEST(SafeArea, ABannerLoadingLaterLowersTheTopOnceAndASecondLoadChangesNothing) {
    AdsGame g;
    g.h.Do("screen 2340 1080");
    // Made before the game has started, so the element must be remembered and lowered later.
    ScreenSafeArea* area = Element();
    EXPECT_FALSE(area->is_topPaddedDone) << "no banner yet";
    EXPECT_FLOAT_EQ(area->rectTransform->anchorMax.y, 1);
    g.Started();
    EXPECT_TRUE(area->is_topPaddedDone);
    EXPECT_FLOAT_EQ(area->rectTransform->anchorMax.y, 930.0f / 1080);
    // The element is registered with the banner's controller once.
    ASSERT_EQ(g.Ads().bannerViewController->screenSafeArea.size(), 1u);
    // A second fit would put 930 / 1080, about 0.86, back over this value and so give itself away.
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
