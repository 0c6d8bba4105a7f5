#pragma once
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class GameDataManager;

struct weapons {
    std::string weaponName;
    void Describe(Fields& f);
};

// The gameplay scene's view of the weapons the player has unlocked.
class PlayerManager : public Component {
public:
    static inline Ref<PlayerManager> instance;
    std::vector<weapons> weapon;
    // The saved record's own list, not a copy, so weapons bought meanwhile show up here; null until taken.
    std::vector<std::string>* unlockedWeapons = nullptr;

    void CheckUnlockedWeapon();
    void AddUnlockedWeapon();
    // The unlocked names that match an entry of the weapon table.
    std::vector<std::string> MatchedWeapons() const;
    static void Describe(TypeInfo<PlayerManager>& t);

protected:
    void OnCreate() override;

private:
    // The list lives in the record's owner; a destroyed owner leaves nothing to read.
    Ref<GameDataManager> owner;
    const std::vector<std::string>* List() const;
};

} // namespace dp
