/*
 * Holds one loaded native advertisement and the flags that decide whether it shows. Load hands it
 * out as a shared_ptr, RenderTemplate sets its style and position, and Show and Hide then switch
 * it. Once destroyed, it reports itself as neither rendered nor visible, whatever the other flags
 * say.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/engine/AppServices.h"
#include "platform/sdk/AdEvents.h"

namespace dp::sdk {

// A native advertisement of the test ad network drawn by the SDK in one of its templates at a screen
// position.
class NativeOverlayAd : public AdEvents, public std::enable_shared_from_this<NativeOverlayAd> {
public:
    static void Load(const std::string& adUnitId, const AdRequest& request, const NativeAdOptions& options,
                     std::function<void(std::shared_ptr<NativeOverlayAd>, const LoadAdError*)> answer);
    // A copy would carry its own impressionRecorded flag and could count a second impression.
    NativeOverlayAd(const NativeOverlayAd&) = delete;
    NativeOverlayAd& operator=(const NativeOverlayAd&) = delete;

    // Draws it in the template at `position`, shown.
    void RenderTemplate(const NativeTemplateStyle& style, AdPosition position);
    void Show();
    void Hide();
    void Destroy();
    // Points into this object, so it is valid only while the advertisement lives; null after
    // Destroy.
    const ResponseInfo* GetResponseInfo() const { return destroyed ? nullptr : &response; }

    bool IsRendered() const { return rendered && !destroyed; }
    bool IsVisible() const { return rendered && visible && !destroyed; }
    bool IsDestroyed() const { return destroyed; }
    const std::string& TemplateId() const { return style.templateId; }
    const NativeAdOptions& Options() const { return options; }
    PixelRect ScreenRect() const;
    void Click();

private:
    NativeOverlayAd(std::string adUnitId, ResponseInfo response, NativeAdOptions options);
    void Raise(std::function<void(NativeOverlayAd&)> event);

    std::string adUnitId;
    ResponseInfo response;
    NativeAdOptions options;
    NativeTemplateStyle style;
    AdPosition position = AdPosition::Bottom;
    bool rendered = false;
    bool visible = false;
    // Never cleared, so it outlasts Hide and a new RenderTemplate.
    bool impressionRecorded = false;
    bool destroyed = false;
};

} // namespace dp::sdk
