#include "actors/UnlockByPin.h"
#include "core/WholeNumber.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp {
namespace {

// Where nothing of the interface catches the press, or only the hero's look area (which is the view of the
// world itself), a touch is for the world. Panels, windows, buttons and the stick keep theirs.
bool ReachesWorld(glm::vec2 point) {
    const std::vector<PointerHit> hits = EventSystem::RaycastAll(point);
    if (hits.empty()) return true;
    const GameObject* top = hits.front().gameObject;
    const auto* overlay = top->GetComponentInParent<CharacterControlOverlay>();
    return overlay && overlay->lookArea && overlay->lookArea->gameObject() == top;
}

} // namespace

std::optional<int32_t> UnlockByPin::EntryNumber(const std::string& entry) {
    int32_t value = 0;
    if (!ParseWholeNumber(entry, value)) return std::nullopt;
    return value;
}

bool UnlockByPin::IsKey(const std::string& name) {
    return name == "x" || (name.size() == 1 && name[0] >= '0' && name[0] <= '9');
}

bool UnlockByPin::KeypadShown() const {
    return !keypadView || keypadView->IsLive();
}

void UnlockByPin::OnUpdate() {
    if (!unlockByPin && !unlockBySignleTap) return;
    const std::optional<std::string> touched = TouchedName();
    if (!touched) return;
    // The street, the car or a passer-by under the finger is no key.
    if (unlockByPin && IsKey(*touched) && KeypadShown()) PressKey(*touched);
    if (unlockBySignleTap) {
        Log::Info("_gameObjectName: " + *touched);
        if (*touched == "open") onPinMatched.Invoke();
    }
}

std::optional<std::string> UnlockByPin::TouchedName() const {
    const std::vector<Touch>& touches = Input::Touches();
    if (touches.empty() || touches[0].phase != TouchPhase::Began || !cam) return std::nullopt;
    if (!ReachesWorld(touches[0].position)) return std::nullopt;
    RaycastHit hit;
    if (!Physics::RaycastFromCamera(*cam, touches[0].position, hit)) return std::nullopt;
    return hit.gameObject()->name;
}

void UnlockByPin::PressKey(const std::string& key) {
    if (key == "x") {
        enteredPin.clear();
        ShowEntry(enteredPin);
        return;
    }
    enteredPin += key;
    ShowEntry(enteredPin);
    // An entry that is no number any more stays on show until "x" clears it; it just never opens.
    const std::optional<int32_t> number = EntryNumber(enteredPin);
    // The comparison is numeric and runs per key: with correctPin 42, "4" gives 4 and does
    // nothing, then "2" gives 42 and fires the hook. The entry is kept after a match, so a further
    // "7" makes it "427".
    if (number && *number == correctPin) {
        ShowEntry("pin matched");
        onPinMatched.Invoke();
    }
}

void UnlockByPin::ShowEntry(const std::string& text) {
    if (textPin) textPin->text = text;
}

void UnlockByPin::Describe(TypeInfo<UnlockByPin>& t) {
    t.Field("correctPin", &UnlockByPin::correctPin);
    t.Field("enteredPin", &UnlockByPin::enteredPin);
    t.Field("textPin", &UnlockByPin::textPin);
    t.Field("cam", &UnlockByPin::cam);
    t.Field("onPinMatched", &UnlockByPin::onPinMatched);
    t.Field("unlockByPin", &UnlockByPin::unlockByPin);
    t.Field("unlockBySignleTap", &UnlockByPin::unlockBySignleTap);
    t.Field("keypadView", &UnlockByPin::keypadView);
    t.Method("PressKey", &UnlockByPin::PressKey);
}

DP_COMPONENT(UnlockByPin);

} // namespace dp
