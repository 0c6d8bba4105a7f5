#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Controls.h"

namespace dp {

class GameDataManager;
class HomeSceneManager;

// The bar across the top of the home scene: the two balances (the cash that play earns and the coins that the
// garage spends), the back and the settings buttons.
class HomeSceneTopStatusBarManager : public Component {
public:
    Ref<GameDataManager> gameDataManager;
    Ref<HomeSceneManager> homeSceneManager;
    Ref<Button> backBtn;
    Ref<Image> _AvatarImage;
    Ref<Label> username;
    Ref<Label> gemText;
    Ref<Label> coinText;       // the cash balance, "totalCash"
    Ref<Label> recordCoinText; // the record's coins

    // Shows both balances; one that changed while the bar is up counts to its new value.
    void OnUpdateValues();
    void OnClickBack();
    void OnClickSettings();
    static void Describe(TypeInfo<HomeSceneTopStatusBarManager>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool counted);
    int balanceListener = 0;
};

} // namespace dp
