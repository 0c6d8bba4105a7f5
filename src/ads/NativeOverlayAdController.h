#pragma once
#include <memory>
#include <string>
#include "ads/AdController.h"
#include "platform/sdk/NativeOverlayAd.h"
#include "platform/ui/RectLayout.h"

namespace dp {

// A native advertisement in the SDK's medium template at the bottom of the screen. It loads and renders
// itself once when it starts; nothing in the game drives it.
class NativeOverlayAdController : public AdController {
public:
    Ref<RectLayout> AdPlacmentTarget;
    sdk::NativeAdOptions Option{sdk::MediaAspectRatio::Any, sdk::AdChoicesPlacement::TopRightCorner, {}};
    sdk::NativeTemplateStyle Style{"medium"};
    std::shared_ptr<sdk::NativeOverlayAd> _nativeOverlayAd;

    void LoadAd();
    void RenderAd();
    void ShowAd();
    void HideAd();
    void DestroyAd();
    void LogResponseInfo();
    static void Describe(TypeInfo<NativeOverlayAdController>& t);

protected:
    void OnStart() override;
    const AdWords& Words() const override { return AdWords::Of(sdk::AdFormat::Native); }

private:
    void TakeLoadAnswer(std::shared_ptr<sdk::NativeOverlayAd> ad, const sdk::LoadAdError* error);
};

} // namespace dp
