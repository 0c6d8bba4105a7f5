// The car chosen in the garage is the car driven: each of the five gives the hero its own body, handling and
// figures in a level, and a whole ride works in every one; a stale choice gives the taxi with one warning.
#include <fstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "actors/ChosenCar.h"
#include "actors/VehiclePlayerManager.h"
#include "home/HomeHarness.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dp::test {
namespace {

using Json = nlohmann::json;

const std::string kCarsView = "Canvas/ItemSelectionPanel/CarsView/";
const std::string kPanels = "Canvas/GameplayPanels/";

std::vector<CarSettings> Cars() {
    std::string error;
    auto cars = CarSettings::LoadAll(error);
    EXPECT_FALSE(cars.empty()) << error;
    return cars;
}

Json ReadJson(const std::string& file) {
    std::ifstream in(std::string(DP_CONTENT_DIR) + "/" + file);
    return Json::parse(in);
}

const Json* Child(const Json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const Json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// At home on a first start, then into story level 0 with whatever the garage holds.
struct Garage : AtHome {
    void BuyAndPlay(int index) {
        h.Do("click Canvas/MainMenuPanel/GarageButton");
        h.Do("click " + kCarsView + "Strip/Content/" + std::to_string(index));
        if (index != 0) h.Do("click " + kCarsView + "Card/Action"); // buys it
        EXPECT_EQ(h.Ask("print text " + kCarsView + "Card/Action/Label"), "Selected");
        h.Do("click " + kCarsView + "Card/Action");
    }
    void PlayLevel() {
        h.Do("set GameDataManager GameDataManager gameData.selectedMode \"story mode\"");
        h.Do("set GameDataManager GameDataManager gameData.currentLevelIndex 0");
        h.SeenHowToPlay();
        h.Do("load gameplay");
        h.Do("run 7");
        EXPECT_EQ(h.Ask("print scene"), "gameplay");
    }
    GameObject* Car() { return Engine::Get().FindPath("Car"); }
    bool Shown(const std::string& path) { return h.Ask("print active " + path) == "true"; }
};

TEST(ChosenCar, EachGarageCarIsTheCarDrivenWithItsOwnBodyHandlingAndFiguresAndARideWorksInIt) {
    const std::vector<CarSettings> cars = Cars();
    ASSERT_EQ(cars.size(), 5u);
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        const CarSettings& want = cars[i];
        SCOPED_TRACE(want.itemName);
        Garage g;
        EXPECT_EQ(g.h.Ask("print car"), "none") << "no car at home";
        g.BuyAndPlay(i);
        g.PlayLevel();
        GameObject* car = g.Car();
        ASSERT_TRUE(car);
        const std::string health = FloatText(want.health);
        EXPECT_EQ(g.h.Ask("print car"), want.itemName + " " + health + " " + health);

        auto& controller = *car->GetComponent<CarController>();
        EXPECT_EQ(car->GetComponent<Rigidbody>()->mass, want.mass);
        EXPECT_EQ(controller.maxEngineForce, want.maxEngineForce);
        EXPECT_EQ(controller.maxSpeed, want.maxSpeed);
        EXPECT_EQ(controller.frictionSlip, want.frictionSlip);
        EXPECT_EQ(controller.maxSteerAngle, want.maxSteerAngle);
        EXPECT_EQ(controller.damage, want.damage);

        // The body is the model's, and the box, the wheels and the ride's body follow it.
        EXPECT_EQ(car->transform.Find("TaxiSign") != nullptr, want.model.empty());
        if (!want.model.empty()) {
            const Json model = ReadJson("prefabs/" + want.model + ".json");
            for (const Json& part : model["children"])
                EXPECT_TRUE(car->transform.Find(part["name"].get<std::string>())) << part["name"];
        }
        GameObject* body = car->transform.Find("Body")->gameObject();
        EXPECT_EQ(car->GetComponent<BoxCollider>()->size, body->transform.localScale);
        EXPECT_EQ(car->GetComponent<VehiclePlayerManager>()->body.get(), body);
        ASSERT_EQ(controller.wheelModels.size(), 4u);
        EXPECT_EQ(controller.wheelModels[0]->Path(), "Car/Wheels/FrontLeft");
        EXPECT_EQ(controller.wheelModels[3]->Path(), "Car/Wheels/RearRight");
        if (!want.model.empty()) {
            const Json model = ReadJson("prefabs/" + want.model + ".json");
            const Json& wheels = *Child(model, "Wheels");
            EXPECT_EQ(controller.wheelPositions[0].x,
                      (*Child(wheels, "FrontLeft"))["position"][0].get<float>());
            EXPECT_EQ(controller.wheelPositions[3].z,
                      (*Child(wheels, "RearRight"))["position"][2].get<float>());
        }

        // Doors, cameras and overlays: in, to the bay, the pick-up, out beside it and in again.
        GameObject* hero = Engine::Get().FindPath("Players/Player");
        ASSERT_TRUE(hero);
        g.h.Do("call Players PlayerSwitchController GetIn_Car");
        EXPECT_TRUE(controller.IsEngineRunning());
        EXPECT_TRUE(g.Shown("ControlsCanvas/CarControls"));
        EXPECT_EQ(g.h.Ask("print field CarCamera CarCamera target"), "Car");
        g.h.Do("drive 1 0");
        auto& ride = *car->GetComponent<VehiclePlayerManager>();
        for (int f = 0; f < 8 * 60 && !ride.is_inParkingSlot; ++f)
            g.h.Do("frames 1");
        ASSERT_TRUE(ride.is_inParkingSlot) << "into the first bay";
        EXPECT_TRUE(g.Shown(kPanels + "DoorButton"));
        controller.SetExternalInput(0, 0); // foot off before the engine starts again
        g.h.Do("click " + kPanels + "DoorButton");
        g.h.Do("run 4.1");
        EXPECT_TRUE(g.Shown("Car/SeatedPassenger"));
        EXPECT_TRUE(controller.IsEngineRunning());
        EXPECT_EQ(g.h.Ask("print route"), "44 0 4.5");
        g.h.Do("call Players PlayerSwitchController GetOut_Car");
        EXPECT_TRUE(hero->activeInHierarchy());
        EXPECT_TRUE(g.Shown("ControlsCanvas/CharacterControls"));
        EXPECT_FALSE(g.Shown("ControlsCanvas/CarControls"));
        const float away = glm::distance(hero->transform.position(), car->transform.position());
        EXPECT_LT(away, 4.0f) << "beside its door";
        g.h.Do("call Players PlayerSwitchController GetIn_Car");
        EXPECT_TRUE(g.Shown("ControlsCanvas/CarControls"));

        // The drop passes the level.
        g.h.Do("move Car 46.5 0.6 4.5");
        g.h.Do("frames 3");
        ASSERT_TRUE(g.Shown(kPanels + "DoorButton"));
        g.h.Do("click " + kPanels + "DoorButton");
        g.h.Do("run 6.1");
        EXPECT_FALSE(g.Shown("Car/SeatedPassenger"));
        EXPECT_TRUE(g.Shown(kPanels + "PassPanel"));
        EXPECT_EQ(g.h.CountLogged("warning: No room beside the car to get out."), 0);
    }
}

// A choice the record does not hold (a save restored without it) or past the list drives the taxi; the
// garage's stored choice is left as it was.
TEST(ChosenCar, AStaleChoiceGivesTheTaxiWithOneWarning) {
    const struct Case {
        int index;
        const char* warning;
    } cases[] = {
        {2, "warning: The garage's selected car Sport Coupe is not owned; driving the Taxi"},
        {9, "warning: The garage's selected car 9 is not in the car list; driving the Taxi"},
        {-1, "warning: The garage's selected car -1 is not in the car list; driving the Taxi"},
    };
    for (const Case& c : cases) {
        Garage g;
        Prefs::SetInt("selectedVehicle", c.index);
        g.PlayLevel();
        EXPECT_EQ(g.h.Ask("print car"), "Taxi 60 60") << c.index;
        EXPECT_TRUE(g.Car()->transform.Find("TaxiSign"));
        EXPECT_EQ(g.h.CountLogged(c.warning), 1) << c.index;
        EXPECT_EQ(g.h.Ask("print pref selectedVehicle"), std::to_string(c.index));
        // The next level warns once again, not twice.
        g.h.Do("call LevelManagers LevelManager RestartGame");
        g.h.Do("run 7");
        EXPECT_EQ(g.h.CountLogged(c.warning), 2) << c.index;
    }
}

// The car list is the garage's: the same cars in the same order with the same prices and figures, and each
// car's body prefab is the garage's preview model of it, part for part.
TEST(ChosenCar, TheCarListAndItsBodiesAreTheGaragesOwn) {
    const Json home = ReadJson("scenes/home.json");
    const Json* garage = nullptr;
    const Json* turntable = nullptr;
    std::function<void(const Json&)> find = [&](const Json& o) {
        if (o.contains("components"))
            for (const Json& c : o["components"])
                if (c.value("type", "") == "ItemSelection") garage = &c;
        if (o.value("name", "") == "Turntable") turntable = &o;
        if (o.contains("children"))
            for (const Json& ch : o["children"])
                find(ch);
    };
    for (const Json& o : home["objects"])
        find(o);
    ASSERT_TRUE(garage && turntable);
    const Json& items = (*garage)["vehicle"];
    const std::vector<CarSettings> cars = Cars();
    ASSERT_EQ(items.size(), cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
        const Json& item = items[i];
        EXPECT_EQ(cars[i].itemName, item["itemName"].get<std::string>());
        EXPECT_EQ(cars[i].itemPrice, item["itemPrice"].get<int>()) << cars[i].itemName;
        EXPECT_EQ(cars[i].health, item["health"].get<float>()) << cars[i].itemName;
        EXPECT_EQ(cars[i].damage, item["damage"].get<float>()) << cars[i].itemName;
        const std::string preview = item["itemPrefab"].get<std::string>();
        const std::string modelName = preview.substr(preview.rfind('/') + 1);
        if (i == 0) {
            EXPECT_EQ(cars[i].model, "") << "the first car is the car prefab's own taxi";
            continue;
        }
        EXPECT_EQ(cars[i].model, "world/Car" + modelName);
        const Json* shown = Child(*turntable, modelName);
        ASSERT_TRUE(shown) << modelName;
        EXPECT_EQ(ReadJson("prefabs/" + cars[i].model + ".json")["children"], (*shown)["children"])
            << modelName;
    }
}

} // namespace
} // namespace dp::test
