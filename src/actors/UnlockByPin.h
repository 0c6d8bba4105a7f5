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

// An in-world lock: a keypad of touchable objects named "0" to "9" (and "x" to clear), or one touchable
// object named "open". A matching entry, or a tap on "open", invokes the hook.
class UnlockByPin : public Component {
public:
    int32_t correctPin = 0;
    std::string enteredPin;
    Ref<Label> textPin;
    Ref<Camera> cam;
    Hook<> onPinMatched;
    bool unlockByPin = false;
    bool unlockBySignleTap = false;

    // What touching the key named `key` does to the entry (the keypad's own step, also for scene wiring).
    void PressKey(const std::string& key);
    // The entry as a number; none once it is no whole 32-bit number (a stray key name, too many digits).
    static std::optional<int32_t> EntryNumber(const std::string& entry);
    static void Describe(TypeInfo<UnlockByPin>& t);

protected:
    void OnUpdate() override;

private:
    // The name of what the touch that began this frame hits, if any.
    std::optional<std::string> TouchedName() const;
    void ShowEntry(const std::string& text);
};

} // namespace dp
