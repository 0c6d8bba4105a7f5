/*
 * Passes each member of the game record to a Fields visitor under the member's own name, in the
 * order the struct declares them.
 */
#include "core/GameData.h"
#include "platform/engine/Reflect.h"

namespace dp {

// A new member of GameData has to be added here too, or the visitor never sees it. The strings are
// the names the visitor works with, so changing one is a change to the record's format.
void GameData::Describe(Fields& f) {
    f("username", username);
    f("selectedMode", selectedMode);
    f("selectedChallenge", selectedChallenge);
    f("storyMode_levelCompleted", storyMode_levelCompleted);
    f("selectedItemIndex", selectedItemIndex);
    f("unlockedWeapons", unlockedWeapons);
    f("coins", coins);
    f("gems", gems);
    f("dailyRewardLastLogin", dailyRewardLastLogin);
    f("dailyRewardNextReward", dailyRewardNextReward);
    f("dailyRewardNextRewardTime", dailyRewardNextRewardTime);
    f("dailyRewardCurrentDay", dailyRewardCurrentDay);
    f("is_rewardClaimed", is_rewardClaimed);
    f("nextRewardTime", nextRewardTime);
    f("masterVolume", masterVolume);
    f("musicVolume", musicVolume);
    f("sfxVolume", sfxVolume);
    f("vibration", vibration);
    f("renderQualityIndex", renderQualityIndex);
    f("rccControlIndex", rccControlIndex);
    f("currentLevelIndex", currentLevelIndex);
    f("playerIndex", playerIndex);
    f("tutorialPassed", tutorialPassed);
    f("gameStoryIntroCutscenePlayed", gameStoryIntroCutscenePlayed);
}

} // namespace dp
