#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Controls.h"

namespace dp {

class GameDataManager;
class HomeSceneManager;

// The bar across the top of the home scene: the cash count, the back and the settings buttons.
class HomeSceneTopStatusBarManager : public Component {
public:
    Ref<GameDataManager> gameDataManager;
    Ref<HomeSceneManager> homeSceneManager;
    Ref<Button> backBtn;
    Ref<Image> _AvatarImage;
    Ref<Label> username;
    Ref<Label> gemText;
    Ref<Label> coinText;

    // Shows the cash balance ("totalCash"), the only coin figure the home scene displays.
    void OnUpdateValues();
    void OnClickBack();
    void OnClickSettings();
    static void Describe(TypeInfo<HomeSceneTopStatusBarManager>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int balanceListener = 0;
};

} // namespace dp
