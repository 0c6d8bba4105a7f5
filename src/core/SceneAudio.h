#pragma once
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// A scene's link to the long-lived audio manager. Scene files cannot point at the kept manager, so a scene's
// buttons play their sounds through this, and the scene's music pool starts when the scene does.
class SceneAudio : public Component {
public:
    std::string music; // the pool this scene plays: "mainMenu", "gameplay", "loading", or empty for none

    void PlaySound(const std::string& name);
    static void Describe(TypeInfo<SceneAudio>& t);

protected:
    void OnStart() override;
};

} // namespace dp
