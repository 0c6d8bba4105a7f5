/*
 * Loads the vehicle package's two JSON assets, with opposite attitudes to bad data. The shared
 * settings start from their built-in defaults and take what the file gives, so a missing or faulty
 * file is at worst logged. The car list is all or nothing: LoadAll reads the text, Parse turns it
 * into cars and checks each one, and the first thing wrong empties the result and fills `error`.
 * The Describe methods name the JSON keys for both.
 */
#include "platform/packages/VehicleSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveFile.h"
#include "platform/engine/Serialize.h"

namespace dp {

// The first call creates the object and loads the asset. It is never deleted, so references stay
// valid to the end of the program, and Reload changes it in place.
VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings* settings = [] {
        auto* s = new VehicleSettings();
        s->Reload();
        return s;
    }();
    return *settings;
}

void VehicleSettings::Reload() {
    *this = VehicleSettings();
    // Changes made at run time are already gone here, whether or not the file can be read.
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

namespace {
struct CarList {
    std::vector<CarSettings> cars;
    void Describe(Fields& f) { f("cars", cars); }
};

// What is wrong with one car's figures, or empty when it can drive on them.
std::string CarProblem(const CarSettings& c) {
    if (c.itemName.empty()) return "has no itemName";
    if (c.itemPrice < 0) return "itemPrice is below 0";
    if (c.damage < 0) return "damage is below 0";
    // These figures default to 0 in CarSettings, so a key left out of the file is caught by the
    // same test as a bad value. The negated comparison also refuses NaN. A price or damage of 0
    // passes the checks above.
    const std::pair<const char*, float> positive[] = {{"health", c.health},
                                                      {"mass", c.mass},
                                                      {"maxEngineForce", c.maxEngineForce},
                                                      {"maxSpeed", c.maxSpeed},
                                                      {"frictionSlip", c.frictionSlip},
                                                      {"maxSteerAngle", c.maxSteerAngle},
                                                      {"highSpeedSteerAngle", c.highSpeedSteerAngle},
                                                      {"steerSpeed", c.steerSpeed}};
    for (auto [name, value] : positive)
        if (!(value > 0)) return std::string(name) + " is missing or not above 0";
    return {};
}
} // namespace

void CarSettings::Describe(Fields& f) {
    f("itemName", itemName);
    f("itemPrice", itemPrice);
    f("model", model);
    f("health", health);
    f("damage", damage);
    f("mass", mass);
    f("maxEngineForce", maxEngineForce);
    f("maxSpeed", maxSpeed);
    f("frictionSlip", frictionSlip);
    f("maxSteerAngle", maxSteerAngle);
    f("highSpeedSteerAngle", highSpeedSteerAngle);
    f("steerSpeed", steerSpeed);
}

std::vector<CarSettings> CarSettings::LoadAll(std::string& error) {
    const std::string file = Engine::Get().ContentRoot() + "/settings/Cars.json";
    auto text = ReadFile(file);
    if (!text) {
        error = file + ": cannot be read";
        return {};
    }
    return Parse(*text, file, error);
}

std::vector<CarSettings> CarSettings::Parse(const std::string& text, const std::string& file,
                                            std::string& error) {
    CarList list;
    std::vector<std::string> problems;
    if (!FromJsonText(text, list, error, &problems)) {
        error = file + ": " + error;
        return {};
    }
    // Text that parsed but raised problems is refused too, where Reload would only warn. Just the
    // first problem is reported.
    if (!problems.empty()) {
        error = file + ": " + problems.front();
        return {};
    }
    if (list.cars.empty()) {
        error = file + ": lists no cars";
        return {};
    }
    for (size_t i = 0; i < list.cars.size(); ++i) {
        const std::string problem = CarProblem(list.cars[i]);
        if (problem.empty()) continue;
        const std::string& name = list.cars[i].itemName;
        // The index counts from 0: a second car called Van without a mass gives "car 1 (Van) mass
        // is missing or not above 0".
        error = file + ": car " + std::to_string(i) + (name.empty() ? "" : " (" + name + ")") + " " + problem;
        return {};
    }
    // A member of a local is not moved on return by itself; without std::move the whole list would
    // be copied.
    return std::move(list.cars);
}

} // namespace dp
