// The settings readers (content/settings): the input is read as the vehicle package's settings, as the
// garage's car list and as the advertising settings. The vehicle settings keep every value they take when
// written out and read again; the car list is refused with an error naming the file, or every car in it
// drives on figures the garage and the car can use; the ad settings are read, with what is wrong logged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include "ads/AdSettings.h"
#include "fuzz/FuzzFolder.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/VehicleSettings.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// Two content folders in turn: the ad settings are read again only when the folder changes.
struct Content {
    dp::fuzz::FuzzFolder folder;
    int turn = 0;
    Content() {
        dp::Log::SetConsoleOutput(false);
        dp::AppServices::Install(std::make_unique<dp::HeadlessAppServices>(folder.path + "/data"));
        for (const char* side : {"/a/settings", "/b/settings"})
            std::filesystem::create_directories(folder.path + side);
    }
    // The folder this input is read from, with the input as each settings file.
    std::string Next(const uint8_t* data, size_t size) {
        const std::string side = (turn++ % 2) ? "b" : "a";
        for (const char* file : {"VehicleSettings.json", "Cars.json", "AdSettings.json"})
            folder.Write(side + "/settings/" + file, data, size);
        return folder.path + "/" + side;
    }
};

void ExpectVehicleSettingsKept(const Content& content, const std::string& root) {
    dp::VehicleSettings& settings = dp::VehicleSettings::Instance();
    settings.Reload();
    const std::string taken = dp::ToJsonText(settings);
    const std::string file = root.substr(content.folder.path.size() + 1) + "/settings/VehicleSettings.json";
    content.folder.Write(file, reinterpret_cast<const uint8_t*>(taken.data()), taken.size());
    settings.Reload();
    if (dp::ToJsonText(settings) != taken) Fail("the vehicle settings do not read back as taken:\n" + taken);
}

void ExpectCarsUsable(const std::string& root) {
    std::string error;
    const std::vector<dp::CarSettings> cars = dp::CarSettings::LoadAll(error);
    if (cars.empty()) {
        if (!error.starts_with(root + "/settings/Cars.json"))
            Fail("cars refused without naming the file: " + error);
        return;
    }
    for (const dp::CarSettings& c : cars) {
        const float figures[] = {c.health,       c.mass,          c.maxEngineForce,      c.maxSpeed,
                                 c.frictionSlip, c.maxSteerAngle, c.highSpeedSteerAngle, c.steerSpeed};
        bool usable = !c.itemName.empty() && c.itemPrice >= 0 && c.damage >= 0;
        for (float f : figures)
            usable = usable && f > 0 && std::isfinite(f);
        if (!usable) Fail("a car was taken that cannot drive: " + dp::ToJsonText(c));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Content content;
    const std::string root = content.Next(data, size);
    dp::Engine::Get().SetContentRoot(root);
    ExpectVehicleSettingsKept(content, root);
    ExpectCarsUsable(root);
    (void)dp::AdSettings::Get();
    return 0;
}
