#pragma once
#include <memory>
#include <string>
#include "ads/AdController.h"
#include "platform/sdk/BannerView.h"

namespace dp {

// What the standard banner and the MREC banner controllers share: one banner view, created on the first
// load, with the same log lines for both.
class BannerAdController : public AdController {
public:
    std::shared_ptr<sdk::BannerView> bannerView;

    void LoadAd();
    void CreateBannerView();
    virtual void ShowAd() = 0;
    void HideAd();
    void DestroyAd();
    void LogResponseInfo();

protected:
    void OnStart() override { CheckAdUnitId(); }
    virtual sdk::AdSize Size() const = 0;
    virtual sdk::AdPosition Position() const = 0;
    // After the loaded line and `is_adLoaded`.
    virtual void OnBannerLoaded() = 0;
    // "Showing banner view." and the view shown.
    void ShowView();

    template <class T>
    static void DescribeCommon(TypeInfo<T>& t) {
        DescribeFields(t);
        t.Method("LoadAd", Own<T>(&BannerAdController::LoadAd));
        t.Method("CreateBannerView", Own<T>(&BannerAdController::CreateBannerView));
        t.Method("ShowAd", Own<T>(&BannerAdController::ShowAd));
        t.Method("HideAd", Own<T>(&BannerAdController::HideAd));
        t.Method("DestroyAd", Own<T>(&BannerAdController::DestroyAd));
        t.Method("LogResponseInfo", Own<T>(&BannerAdController::LogResponseInfo));
    }

private:
    void RegisterEventHandlers(sdk::BannerView& view);
};

} // namespace dp
