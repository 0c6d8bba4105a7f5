#pragma once
#include <string>
#include "ads/AdWords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// What every advertisement controller shares: the ad unit chosen from `use_testId`, whether the last load
// brought an advertisement, the consent check, and its format's words for the log.
class AdController : public Component {
public:
    std::string adUnitId;
    bool use_testId = false;
    bool is_adLoaded = false;

    // Sets `adUnitId`: the format's published test unit, or its production unit of the ad settings.
    void CheckAdUnitId();

protected:
    virtual const AdWords& Words() const = 0;
    // Nothing is loaded or shown before consent has been gathered; false (with one line) until then.
    bool ConsentAllowsAds() const;

    // A member of this base as one of the derived type, which reflection expects.
    template <class T, class Base, class M>
    static M T::*Own(M Base::*member) {
        return static_cast<M T::*>(member);
    }
    template <class T>
    static void DescribeFields(TypeInfo<T>& t) {
        t.Field("adUnitId", Own<T>(&AdController::adUnitId));
        t.Field("use_testId", Own<T>(&AdController::use_testId));
        t.Field("is_adLoaded", Own<T>(&AdController::is_adLoaded));
    }
};

} // namespace dp
