#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Watches the device's connection for the whole run: game time stops while there is none and runs again when
// it returns. The check is paced in real time, so it goes on while game time stands still.
class InternetReachability : public Component {
public:
    static inline Ref<InternetReachability> instance;
    bool checkedForInternet = false; // this component holds game time stopped for lack of a connection

    void CheckInternetReachability();
    static void Describe(TypeInfo<InternetReachability>& t);

    static constexpr double checkInterval = 5.0; // seconds of real time

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine CheckRoutine();
};

} // namespace dp
