#pragma once
#include <memory>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflect.h"
#include "platform/sdk/FullScreenAd.h"

namespace dp {

// What the four full-screen advertisement controllers share: the ad unit chosen from `use_testId`, the load
// answer, and the event lines, each written in the format's own words.
class FullScreenAdController : public Component {
public:
    std::string adUnitId;
    bool use_testId = false;
    bool is_adLoaded = false;

    // Sets `adUnitId`: the published test unit, or the production unit of the ad settings.
    void CheckAdUnitId();
    virtual void LoadAd() = 0;
    virtual void DestroyAd() = 0;
    void LogResponseInfo();

protected:
    struct Words {
        const char* name;       // "Rewarded ad": the start of every event line
        const char* loading;    // "Loading rewarded ad."
        const char* unexpected; // the line for an answer with neither advertisement nor error; null for none
        const char* destroying; // "Destroying rewarded ad."
        const char* testAdUnitId;
        bool logsFailures; // load errors and failed presentations get an error line
    };
    virtual const Words& Texts() const = 0;
    virtual std::string ProductionAdUnitId() const = 0;
    virtual const sdk::FullScreenAd* Held() const = 0;
    // After the closed line; after a failed presentation.
    virtual void OnContentClosed() {}
    virtual void OnShowFailed() {}

    // Nothing is loaded or shown before consent has been gathered; false (with one line) until then.
    bool ConsentAllowsAds() const;
    // Logs a load's answer and sets `is_adLoaded`; true when it brought an advertisement.
    bool TakeLoadAnswer(const sdk::FullScreenAd* ad, const sdk::LoadAdError* error);
    void RegisterEventHandlers(sdk::FullScreenAd& ad);
    template <class T>
    void DestroyHeld(std::shared_ptr<T>& ad) {
        if (!ad) return;
        Log::Info(Texts().destroying);
        ad->Destroy();
        ad.reset();
    }

    // A member of this base as one of the derived type, which reflection expects.
    template <class T, class M>
    static M T::*Own(M FullScreenAdController::*member) {
        return static_cast<M T::*>(member);
    }
    template <class T>
    static void DescribeCommon(TypeInfo<T>& t) {
        t.Field("adUnitId", Own<T>(&FullScreenAdController::adUnitId));
        t.Field("use_testId", Own<T>(&FullScreenAdController::use_testId));
        t.Field("is_adLoaded", Own<T>(&FullScreenAdController::is_adLoaded));
        t.Method("LoadAd", Own<T>(&FullScreenAdController::LoadAd));
        t.Method("DestroyAd", Own<T>(&FullScreenAdController::DestroyAd));
        t.Method("LogResponseInfo", Own<T>(&FullScreenAdController::LogResponseInfo));
    }
};

} // namespace dp
