/*
 * Keeps one shared set of vehicle settings, filled from a JSON file on first use and again at each
 * Reload.
 */
#include "platform/packages/VehicleSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"

namespace dp {

VehicleSettings& VehicleSettings::Instance() {
    // Built once and not deleted, so the returned reference stays valid until the program ends.
    static VehicleSettings* settings = [] {
        auto* s = new VehicleSettings();
        s->Reload();
        return s;
    }();
    return *settings;
}

// Resets to the defaults first, so changes made at run time are lost even when the file cannot be
// read. Parse failures are only logged.
void VehicleSettings::Reload() {
    *this = VehicleSettings();
    const std::string file = Engine::Get().ContentRoot() + "/settings/VehicleSettings.json";
    auto text = ReadFile(file);
    if (!text) return; // no asset: the defaults above
    std::string error;
    std::vector<std::string> problems;
    if (!FromJsonText(*text, *this, error, &problems)) Log::Error(file + ": " + error);
    for (auto& p : problems)
        Log::Warning(file + ": " + p);
}

void VehicleSettings::Describe(Fields& f) {
    f("useMobileController", useMobileController);
    f("mobileController", mobileController);
    f("tiltAngleForFullLock", tiltAngleForFullLock);
    f("steeringWheelMaxAngle", steeringWheelMaxAngle);
    f("steeringWheelReturnSpeed", steeringWheelReturnSpeed);
}

} // namespace dp
