#pragma once
#include <memory>
#include <string>
#include "ads/AdController.h"
#include "platform/engine/Log.h"
#include "platform/sdk/FullScreenAd.h"

namespace dp {

// What the four full-screen advertisement controllers share: one advertisement held at a time, loaded with a
// plain request, its answer and events written in the format's own words.
class FullScreenAdController : public AdController {
public:
    virtual void LoadAd() = 0;
    virtual void DestroyAd() = 0;
    void LogResponseInfo();

protected:
    virtual const sdk::FullScreenAd* Held() const = 0;
    // After a loaded advertisement is kept, before its handlers are registered.
    virtual void OnAdLoaded() {}
    // After the closed line; after a failed presentation.
    virtual void OnContentClosed() {}
    virtual void OnShowFailed() {}

    // Destroys the advertisement in `held` and asks for a new one of type Ad; a loaded one is kept there with
    // its handlers.
    template <class Ad, class C>
    void LoadInto(std::shared_ptr<Ad> C::*held);
    template <class T>
    static void DescribeCommon(TypeInfo<T>& t) {
        DescribeFields(t);
        t.Method("LoadAd", Own<T>(&FullScreenAdController::LoadAd));
        t.Method("DestroyAd", Own<T>(&FullScreenAdController::DestroyAd));
        t.Method("LogResponseInfo", Own<T>(&FullScreenAdController::LogResponseInfo));
    }

private:
    bool TakeLoadAnswer(const sdk::FullScreenAd* ad, const sdk::LoadAdError* error);
    void RegisterEventHandlers(sdk::FullScreenAd& ad);
};

template <class Ad, class C>
void FullScreenAdController::LoadInto(std::shared_ptr<Ad> C::*held) {
    if (!ConsentAllowsAds()) return;
    DestroyAd();
    Log::Info(Words().loading);
    Ad::Load(
        adUnitId, sdk::AdRequest{},
        [self = Ref<C>(static_cast<C*>(this)), held](std::shared_ptr<Ad> ad, const sdk::LoadAdError* error) {
            FullScreenAdController* controller = self.get();
            if (!controller || !controller->TakeLoadAnswer(ad.get(), error)) return;
            (*self).*held = ad;
            controller->OnAdLoaded();
            controller->RegisterEventHandlers(*ad);
        });
}

} // namespace dp
