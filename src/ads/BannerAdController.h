#pragma once
#include <memory>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/sdk/BannerView.h"

namespace dp {

// What the standard banner and the MREC banner controllers share: one banner view, created on the first
// load, with the same log lines for both.
class BannerAdController : public Component {
public:
    std::string adUnitId;
    bool use_testId = false;
    bool is_adLoaded = false;
    std::shared_ptr<sdk::BannerView> bannerView;

    void LoadAd();
    void CreateBannerView();
    virtual void ShowAd() = 0;
    void HideAd();
    void DestroyAd();
    void LogResponseInfo();

protected:
    void OnStart() override;
    virtual sdk::AdSize Size() const = 0;
    virtual sdk::AdPosition Position() const = 0;
    virtual std::string ProductionAdUnitId() const = 0;
    // After the loaded line and `is_adLoaded`.
    virtual void OnBannerLoaded() = 0;
    // Nothing is loaded or shown before consent has been gathered; false (with one line) until then.
    static bool ConsentAllowsAds();
    // "Showing banner view." and the view shown.
    void ShowView();

    // A member of this base as one of the derived type, which reflection expects.
    template <class T, class M>
    static M T::*Own(M BannerAdController::*member) {
        return static_cast<M T::*>(member);
    }
    template <class T>
    static void DescribeCommon(TypeInfo<T>& t) {
        t.Field("adUnitId", Own<T>(&BannerAdController::adUnitId));
        t.Field("use_testId", Own<T>(&BannerAdController::use_testId));
        t.Field("is_adLoaded", Own<T>(&BannerAdController::is_adLoaded));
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
