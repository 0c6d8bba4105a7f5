#pragma once
// A level of the gameplay scene entered from home as a player would, with the mode, level and challenge in
// the record: its taxi, the level's bays, its managers and panels. The one fixture of the level and ride
// tests.
#include <initializer_list>
#include <sstream>
#include <string>
#include <glm/glm.hpp>
#include "actors/VehiclePlayerManager.h"
#include "core/Harness.h"
#include "level/GameplaySceneManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"

namespace dp::test {

inline const std::string kPanels = "Canvas/GameplayPanels/";
inline const std::string kBars = "Canvas/BusyPanel"; // the ride cutscenes' letterbox bars

struct Level {
    TempFolder dir;
    Harness h{dir.path};
    // `device` runs first: the screen, the advertisements filled ("ads fill rewarded on"). A record that
    // has not seen HOW TO PLAY (`howToPlaySeen` false) opens the first level under it.
    explicit Level(const std::string& mode = "story mode", int level = 0, const std::string& challenge = "",
                   std::initializer_list<std::string> device = {}, bool howToPlaySeen = true) {
        EXPECT_TRUE(h.started) << h.startError;
        for (const std::string& line : device)
            h.Do(line);
        h.ReachHome();
        h.Do("set GameDataManager GameDataManager gameData.selectedMode \"" + mode + "\"");
        h.Do("set GameDataManager GameDataManager gameData.selectedChallenge \"" + challenge + "\"");
        h.Do("set GameDataManager GameDataManager gameData.currentLevelIndex " + std::to_string(level));
        if (howToPlaySeen) h.SeenHowToPlay();
        h.Do("load gameplay");
        h.Do("run 7");
        EXPECT_EQ(h.Ask("print scene"), "gameplay");
    }
    GameObject* At(const std::string& path) {
        GameObject* go = Engine::Get().FindPath(path);
        EXPECT_TRUE(go) << path;
        return go;
    }
    bool Shown(const std::string& path) { return h.Ask("print active " + path) == "true"; }
    std::string Active(const std::string& panel) { return h.Ask("print active " + kPanels + panel); }
    std::string Lm(const std::string& field) {
        return h.Ask("print field LevelManagers LevelManager " + field);
    }
    void CallLm(const std::string& method) { h.Do("call LevelManagers LevelManager " + method); }
    GameObject* Car() { return At("Car"); }
    VehiclePlayerManager& Taxi() { return *Car()->GetComponent<VehiclePlayerManager>(); }
    CarController& Engine() { return *Car()->GetComponent<CarController>(); }
    Rigidbody& Body() { return *Car()->GetComponent<Rigidbody>(); }
    LevelManager& Levels() { return *At("LevelManagers")->GetComponent<LevelManager>(); }
    GameplaySceneManager& Scene() { return *GameplaySceneManager::instance; }
    glm::vec3 Vec(const std::string& line) {
        std::istringstream in(h.Ask(line));
        glm::vec3 v(NAN);
        in >> v.x >> v.y >> v.z;
        return v;
    }
    // Into the taxi and on at full throttle until it stops in a bay (false if none within `seconds`).
    bool DriveIntoBay(float throttle = 1, double seconds = 8) {
        if (!Engine().IsEngineRunning()) h.Do("call Players PlayerSwitchController GetIn_Car");
        h.Do("drive " + std::to_string(throttle) + " 0");
        for (int i = 0; i < seconds * 60 && !Taxi().is_inParkingSlot; ++i)
            h.Do("frames 1");
        return Taxi().is_inParkingSlot;
    }
};

} // namespace dp::test
