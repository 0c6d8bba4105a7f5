/*
 * Lists the ten panel records as fields of UI so that the scene file can fill them; each record's
 * own Describe names the widgets inside it.
 */
#include "core/UI.h"

namespace dp {

void UI::Describe(TypeInfo<UI>& t) {
    t.Field("splashUi", &UI::splashUi);
    t.Field("mainMenuUi", &UI::mainMenuUi);
    t.Field("itemSelectionUi", &UI::itemSelectionUi);
    t.Field("gameplaySceneUi", &UI::gameplaySceneUi);
    t.Field("loadingUi", &UI::loadingUi);
    t.Field("commonForAllScenesUi", &UI::commonForAllScenesUi);
    t.Field("iapUi", &UI::iapUi);
    t.Field("tutotialUi", &UI::tutotialUi);
    t.Field("dailyRewardUi", &UI::dailyRewardUi);
    t.Field("dialogueUi", &UI::dialogueUi);
}

DP_COMPONENT(UI);

} // namespace dp
