#include "home/DailyRewardManager.h"
#include <cstdio>
#include "core/GameDataManager.h"
#include "home/RewardDate.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Log.h"
#include "ui_effects/CountingNumber.h"

namespace dp {

void DayReward::Describe(Fields& f) {
    f("dayIndex", dayIndex);
    f("dayRewardQuantity", dayRewardQuantity);
    f("dayImage", dayImage);
    f("dayTitleText", dayTitleText);
    f("dayRewardText", dayRewardText);
}

std::vector<DayReward> DailyRewardManager::DeclaredCalendar() {
    std::vector<DayReward> calendar(7);
    // Labels count from 1 while indexes count from 0: index 0 is Day 1 with 10, index 6 is Day 7
    // with 70.
    for (int i = 0; i < 7; ++i) {
        calendar[i].dayIndex = std::to_string(i + 1);
        calendar[i].dayRewardQuantity = 10 * (i + 1);
    }
    return calendar;
}

void DailyRewardManager::OnStart() {
    // Must come first: the check reads the date and the day count that this call loads.
    InitializeRewardSystem();
    CheckRewardAvailability();
}

void DailyRewardManager::OnUpdate() {
    if (GameData* data = GameDataManager::Record(); data && data->is_rewardClaimed) UpdateNextRewardTime();
}

// Colours the image the entry refers to, not the entry itself, so tinting a copy such as
// currentRewardDay also changes the calendar's tile.
void DailyRewardManager::Tint(const DayReward& day, const glm::vec4& color) {
    if (day.dayImage) day.dayImage->color = color;
}

void DailyRewardManager::ResetRewardUiColor() {
    for (const DayReward& day : days) {
        Tint(day, normalColor);
        if (day.dayTitleText) day.dayTitleText->SetText("Day " + day.dayIndex);
        if (day.dayRewardText) day.dayRewardText->SetText(std::to_string(day.dayRewardQuantity));
    }
}

void DailyRewardManager::OnEnable() {
    ShowCoins(false);
}

void DailyRewardManager::ShowCoins(bool counted) {
    if (const GameData* data = GameDataManager::Record())
        CountingNumber::ShowOn(uiManager->dailyRewardUi.coinsText.get(), data->coins, counted);
}

// Without a record only the tiles are reset, and the other members keep the values they had.
void DailyRewardManager::InitializeRewardSystem() {
    ResetRewardUiColor();
    GameData* data = GameDataManager::Record();
    if (!data) return;
    lastLoginDate = data->dailyRewardLastLogin;
    currentDate = RewardDate::Format(RewardDate::Today());
    currentDayIndex = data->dailyRewardCurrentDay;
    // A broken record's negative count would index before the calendar: it is read as the first day.
    if (currentDayIndex < 0) {
        Log::Warning("Daily rewards: " + std::to_string(currentDayIndex) +
                     " days claimed is not a count; the first day is offered");
        currentDayIndex = 0;
    }
    // The record keeps this time in packed form; SetNextRewardTime writes it with the matching
    // Pack.
    nextRewardTime = RewardDate::Unpack(data->nextRewardTime);
    // Nothing but a claim rewrites the date, so a broken one would shut the calendar for good: it counts as
    // no claim, and the claim then writes a good date, so no day pays twice.
    if (!lastLoginDate.empty() && !RewardDate::ParseDay(lastLoginDate)) {
        Log::Warning("Daily rewards: the last claim date '" + lastLoginDate +
                     "' is not a yyyyMMdd date; it counts as no claim");
        lastLoginDate.clear();
    }
    UpdateUi();
}

void DailyRewardManager::Offer(bool offered, const std::string& text) {
    DailyRewardUi& ui = uiManager->dailyRewardUi;
    if (ui.currentRewardText) ui.currentRewardText->SetText(text);
    if (ui.rewardClaimBtn) ui.rewardClaimBtn->SetInteractable(offered);
    // Repaints using can_ClaimReward, so a caller that offers a day must set the flag before
    // calling this.
    UpdateUi();
}

void DailyRewardManager::CheckRewardAvailability() {
    // A broken date was cleared on start, so it is due like no claim at all.
    if (!RewardDate::Due(lastLoginDate)) return Offer(false, "Come back tomorrow for the next reward.");
    // The calendar does not start over: after seven claims of a seven-day calendar the index is 7
    // and nothing more is offered.
    if (currentDayIndex >= static_cast<int32_t>(days.size())) return Offer(false, "No more daily rewards.");
    currentRewardDay = days[currentDayIndex];
    // Needed when the record holds a negative count, because UpdateUi then tints no day as
    // available although the first one is offered.
    Tint(currentRewardDay, availableColor);
    can_ClaimReward = true;
    Offer(true, "Current reward day is Day " + currentRewardDay.dayIndex);
}

// Paints from the record's count, not from currentDayIndex. With 3 days claimed, indexes 0 to 2
// get the claimed colour and index 3 the available one if it can be claimed now.
void DailyRewardManager::UpdateUi() {
    const GameData* data = GameDataManager::Record();
    if (!data) return;
    const auto count = static_cast<int32_t>(days.size());
    const int32_t claimed = data->dailyRewardCurrentDay;
    for (int32_t i = 0; i < claimed && i < count; ++i)
        Tint(days[i], claimedColor);
    if (can_ClaimReward && claimed >= 0 && claimed < count) Tint(days[claimed], availableColor);
}

void DailyRewardManager::GrantReward() {
    GameData* data = GameDataManager::Record();
    // The claim's own date, not the one the panel opened on: a claim just after midnight counts for the new
    // day, so that day cannot pay twice.
    const int64_t today = RewardDate::Today();
    if (can_ClaimReward && data && !RewardDate::CanStoreClaimOn(today)) {
        // A date the record cannot hold would read back as no claim, and the day would pay again.
        const DeviceClock::DateTime t = DeviceClock::FromSeconds(today * 86400);
        char date[40];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.year, t.month, t.day);
        Log::Warning(std::string("Daily rewards: the calendar cannot keep a claim on ") + date +
                     " (its dates end with the year 9999); nothing is paid");
    } else if (can_ClaimReward && data) {
        can_ClaimReward = false;
        if (uiManager->dailyRewardUi.rewardClaimBtn)
            uiManager->dailyRewardUi.rewardClaimBtn->SetInteractable(false);
        ResetRewardUiColor();
        ++currentDayIndex;
        data->is_rewardClaimed = true;
        GameDataManager::instance->AddCoins(currentRewardDay.dayRewardQuantity);
        ShowCoins(true);
        currentDate = RewardDate::Format(today);
        data->dailyRewardCurrentDay = currentDayIndex;
        data->dailyRewardLastLogin = currentDate;
        SetNextRewardTime(today);
        // The coins and the day claimed are in the one record: saved now, they are kept or lost together.
        GameDataManager::instance->SaveGameData();
    }
    UpdateUi();
}

void DailyRewardManager::SetNextRewardTime(int64_t claimDay) {
    nextRewardTime = (claimDay + 1) * 86400;
    if (GameData* data = GameDataManager::Record()) data->nextRewardTime = RewardDate::Pack(nextRewardTime);
}

// Once the next reward time has passed the countdown is hidden rather than counting below zero.
void DailyRewardManager::UpdateNextRewardTime() {
    Ref<Label>& text = uiManager->dailyRewardUi.nextRewardTimeText;
    if (!text) return;
    const int64_t span = nextRewardTime - DeviceClock::NowLocalSeconds();
    // Also switches the label back on when a new claim has moved the time ahead.
    text->gameObject()->SetActive(span > 0);
    if (span <= 0) return;
    // Integer division drops the smaller units: a span of 3725 seconds reads 1h 2m 5s.
    text->SetText("Next reward will be available in: " + std::to_string(span / 3600 % 24) + "h " +
                  std::to_string(span / 60 % 60) + "m " + std::to_string(span % 60) + "s");
}

void DailyRewardManager::FastForwardOneDay() {
    lastLoginDate = RewardDate::Format(RewardDate::Today() - 1);
    if (GameData* data = GameDataManager::Record()) data->dailyRewardLastLogin = currentDate;
    CheckRewardAvailability();
}

void DailyRewardManager::Describe(TypeInfo<DailyRewardManager>& t) {
    t.Field("uiManager", &DailyRewardManager::uiManager);
    t.Field("claimedColor", &DailyRewardManager::claimedColor);
    t.Field("availableColor", &DailyRewardManager::availableColor);
    t.Field("normalColor", &DailyRewardManager::normalColor);
    t.Field("days", &DailyRewardManager::days);
    t.Field("currentRewardDay", &DailyRewardManager::currentRewardDay);
    t.Field("nextRewardTime", &DailyRewardManager::nextRewardTime);
    t.Field("lastLoginDate", &DailyRewardManager::lastLoginDate);
    t.Field("currentDate", &DailyRewardManager::currentDate);
    t.Field("currentDayIndex", &DailyRewardManager::currentDayIndex);
    t.Field("can_ClaimReward", &DailyRewardManager::can_ClaimReward);
    t.Method("InitializeRewardSystem", &DailyRewardManager::InitializeRewardSystem);
    t.Method("CheckRewardAvailability", &DailyRewardManager::CheckRewardAvailability);
    t.Method("UpdateUi", &DailyRewardManager::UpdateUi);
    t.Method("GrantReward", &DailyRewardManager::GrantReward);
    t.Method("UpdateNextRewardTime", &DailyRewardManager::UpdateNextRewardTime);
    t.Method("FastForwardOneDay", &DailyRewardManager::FastForwardOneDay);
}

DP_COMPONENT(DailyRewardManager);

} // namespace dp
