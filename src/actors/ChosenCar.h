#pragma once
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

struct CarSettings;

// On the gameplay scene's car: makes it the car chosen in the garage before anything drives it. The garage's
// stored selection picks a car of the car list (content/settings/Cars.json); that car's body and wheels take
// the place of the prefab's own (modelParts) and its handling, health and damage go to the car controller.
// A selection the record does not own, or one past the list, gives the list's first car, the taxi, with one
// warning. The object, its path and everything wired to it stay the same for every car.
class ChosenCar : public Component {
public:
    static inline Ref<ChosenCar> instance;
    std::string selectionKey;                // the garage's preference holding the selected car's index
    std::vector<Ref<GameObject>> modelParts; // the prefab's own body and wheels
    std::string carName;                     // the car in place, as the garage names it

    // Makes this the car `car` of the list: its body and wheels, then its handling, health and damage. False,
    // with the car left as it was, when its model cannot be made.
    bool Put(const CarSettings& car);
    static void Describe(TypeInfo<ChosenCar>& t);

protected:
    void OnCreate() override;

private:
    const CarSettings& Choose(const std::vector<CarSettings>& cars) const;
    // False, with an error line, when the car's model cannot be made; the parts in place then stay.
    bool PutModel(const CarSettings& car);
    void FitToModel(GameObject& body, const std::vector<GameObject*>& wheels);
};

} // namespace dp
