#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Camera;
class Label;
class VirtualCamera;

// An in-world lock: a keypad of touchable objects named "0" to "9" (and "x" to clear), or one touchable
// object named "open". A matching entry, or a tap on "open", invokes the hook. Only a touch that reaches
// the world counts: none that lands on a panel, window or button in front of it.
class UnlockByPin : public Component {
public:
    int32_t correctPin = 0;
    std::string enteredPin;
    Ref<Label> textPin;
    Ref<Camera> cam;
    Hook<> onPinMatched;
    bool unlockByPin = false;
    bool unlockBySignleTap = false;
    // The view that shows the keypad: its keys count only while it is the live view (always when unset).
    Ref<VirtualCamera> keypadView;

    // What touching the key named `key` does to the entry (the keypad's own step, also for scene wiring).
    void PressKey(const std::string& key);
    // The entry as a number; none once it is no whole 32-bit number (a stray key name, too many digits).
    static std::optional<int32_t> EntryNumber(const std::string& entry);
    // "0" to "9" and "x": the names of a keypad's keys.
    static bool IsKey(const std::string& name);
    static void Describe(TypeInfo<UnlockByPin>& t);

protected:
    void OnUpdate() override;

private:
    // The name of what the touch that began this frame hits in the world, if any.
    std::optional<std::string> TouchedName() const;
    bool KeypadShown() const;
    void ShowEntry(const std::string& text);
};

} // namespace dp
