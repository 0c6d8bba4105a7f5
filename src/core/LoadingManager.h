#pragma once
#include <string>
#include "core/UI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Every scene change goes through here: the current scene's panels give way to the loading panel, and the
// next scene loads behind a bar that fills at a fixed speed of real time, so a paused game still gets there.
class LoadingManager : public Component {
public:
    static inline Ref<LoadingManager> instance;
    // Raised as a scene change starts, after the splash has put up its own: the manager of the scene being
    // left listens for as long as it lives and swaps its panels for its loading panel.
    static inline Event<> onShowLoadingPanel;
    Ref<UI> uiManager;

    void LoadScene(const std::string& name);
    // LoadScene on the loader when there is one; without one the change cannot happen and is logged.
    static void Load(const std::string& name);
    // A scene change asked of this loader is under way.
    bool IsLoading() const { return loads > 0; }
    static void Describe(TypeInfo<LoadingManager>& t);

    static constexpr float fillSpeed = 0.2f; // progress per second of real time

protected:
    void OnCreate() override;

private:
    Routine LoadingRoutine(std::string name);
    static void RunArrivingScene();
    int loads = 0;
};

} // namespace dp
