#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "core/UI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// One day of the reward calendar.
struct DayReward {
    std::string dayIndex; // the label shown after "Day "
    int32_t dayRewardQuantity = 0;
    Ref<Image> dayImage;
    Ref<Label> dayTitleText;
    Ref<Label> dayRewardText;
    void Describe(Fields& f);
};

// The daily reward calendar: one claim per local calendar day, in order, until the days are used up. A claim
// adds the day's coins to the record and starts a countdown to the next local midnight.
class DailyRewardManager : public Component {
public:
    Ref<UI> uiManager;
    glm::vec4 claimedColor{0.35f, 0.38f, 0.45f, 1.0f};
    glm::vec4 availableColor{1.0f, 0.55f, 0.1f, 1.0f};
    glm::vec4 normalColor{0.2f, 0.23f, 0.33f, 1.0f};
    std::vector<DayReward> days = DeclaredCalendar();
    DayReward currentRewardDay;
    int64_t nextRewardTime = 0; // local seconds since 1970-01-01
    std::string lastLoginDate;
    std::string currentDate;
    int32_t currentDayIndex = 0;
    bool can_ClaimReward = false;

    void InitializeRewardSystem();
    void CheckRewardAvailability();
    void UpdateUi();
    void GrantReward();
    void UpdateNextRewardTime();
    // A testing aid for scene wiring: offers the next day's reward at once.
    void FastForwardOneDay();
    static void Describe(TypeInfo<DailyRewardManager>& t);

    // Seven days labelled "1" to "7", granting 10 to 70 coins.
    static std::vector<DayReward> DeclaredCalendar();

protected:
    // The coins the claims go to, shown in the panel as they are now.
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowCoins(bool counted);
    void ResetRewardUiColor();
    void SetNextRewardTime(int64_t claimDay);
    void Offer(bool offered, const std::string& text);
    static void Tint(const DayReward& day, const glm::vec4& color);
};

} // namespace dp
