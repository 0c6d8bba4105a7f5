#pragma once
#include <cstdint>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Widgets.h"

namespace dp {

// A whole number on a label that goes to each new value by counting there over a moment, and says as it sets
// off whether it rises or falls (the scene plays a sound for each), so that a credit or a spend is seen and
// heard. It counts in real time: a panel that has stopped the game still sees it move.
class CountingNumber : public Component {
public:
    Ref<Label> label;          // the label on its own object when unset
    std::string prefix;        // written before the number: "+" for what was earned
    float countSeconds = 0.6f; // real time a count takes
    Hook<> onRise; // a second showing of the same balance leaves these unwired, so it is heard once
    Hook<> onFall;

    // Shows `value` at once and in silence.
    void Show(int64_t value);
    // Counts from the number shown to `value`; nothing happens when that is shown already.
    void CountTo(int64_t value);
    // Where the number is going (the number shown once a count has ended).
    int64_t Target() const { return target; }
    // How a value reads: whole digits up to six of them, past that millions or billions with one decimal,
    // cut rather than rounded up, so that any balance keeps to the box drawn for six digits.
    static std::string Text(int64_t value);
    // On `text`: counted when it has a CountingNumber and `counted`, else written at once.
    static void ShowOn(Label* text, int64_t value, bool counted);
    static void Describe(TypeInfo<CountingNumber>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    // A count cut short by the panel going away ends where it was going.
    void OnDisable() override;

private:
    void Write(int64_t value);
    int64_t from = 0;
    int64_t target = 0;
    int64_t shown = 0;
    float elapsed = 0.0f;
    bool counting = false;
};

} // namespace dp
