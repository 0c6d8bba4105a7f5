/*
 * Declares the plain record of a player's progress, balances, rewards and settings that the
 * managers share and change in place.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dp {
class Fields;

// The saved game record, written to "gamedata.json" member by member in this order.
struct GameData {
    std::string username;
    std::string selectedMode;
    std::string selectedChallenge;
    // The numbers have no initial values of their own; creating the record with empty braces sets
    // them to zero.
    int32_t storyMode_levelCompleted;
    int32_t selectedItemIndex;
    std::vector<std::string> unlockedWeapons;
    int32_t coins;
    int32_t gems;
    std::string dailyRewardLastLogin;
    std::string dailyRewardNextReward;
    std::string dailyRewardNextRewardTime;
    int32_t dailyRewardCurrentDay;
    bool is_rewardClaimed;
    int64_t nextRewardTime;
    // The three volumes are linear, and loading brings them into 0 to 1.
    float masterVolume;
    float musicVolume;
    float sfxVolume;
    int32_t vibration;
    int32_t renderQualityIndex;
    int32_t rccControlIndex;
    int32_t currentLevelIndex;
    int32_t playerIndex;
    int32_t tutorialPassed;
    int32_t gameStoryIntroCutscenePlayed;

    void Describe(Fields& f);
};

} // namespace dp
