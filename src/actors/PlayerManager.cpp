/*
 * Keeps a pointer to the saved record's list of unlocked weapon names, taken on creation or on
 * request, and filters that list against the scene's weapon table when asked.
 */
#include "actors/PlayerManager.h"
#include "core/GameDataManager.h"

namespace dp {

void weapons::Describe(Fields& f) {
    f("weaponName", weaponName);
}

void PlayerManager::OnCreate() {
    instance = Ref<PlayerManager>(this);
    CheckUnlockedWeapon();
}

void PlayerManager::CheckUnlockedWeapon() {
    if (!GameDataManager::instance) return;
    std::vector<std::string>& saved = GameDataManager::instance->GetGameData().unlockedWeapons;
    // An empty list is not taken, so List keeps returning whatever it had before, null at first.
    if (saved.empty()) return;
    owner = GameDataManager::instance;
    unlockedWeapons = &saved;
}

void PlayerManager::AddUnlockedWeapon() {
    CheckUnlockedWeapon();
}

const std::vector<std::string>* PlayerManager::List() const {
    // The pointer leads into the owner's data, so the owner is tested before it is handed out.
    return owner ? unlockedWeapons : nullptr;
}

std::vector<std::string> PlayerManager::MatchedWeapons() const {
    std::vector<std::string> out;
    const std::vector<std::string>* list = List();
    if (!list) return out;
    for (const std::string& name : *list)
        for (const weapons& w : weapon)
            if (w.weaponName == name) {
                // Results follow the saved order; stopping at the first match keeps a repeated
                // table entry from adding the name twice.
                out.push_back(name);
                break;
            }
    return out;
}

void PlayerManager::Describe(TypeInfo<PlayerManager>& t) {
    t.Field("weapon", &PlayerManager::weapon);
    t.Method("CheckUnlockedWeapon", &PlayerManager::CheckUnlockedWeapon);
    t.Method("AddUnlockedWeapon", &PlayerManager::AddUnlockedWeapon);
}

DP_COMPONENT(PlayerManager);

} // namespace dp
