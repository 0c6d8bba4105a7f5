#pragma once
#include <functional>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/Widgets.h"

namespace dp {

// A few words that go by themselves: for `seconds` of real time `label` says them, then says again what it
// said before, and an object that was hidden for them hides again. Paced in real time, so it also goes on a
// panel that has stopped the game. On a button it tells the player why the press did nothing; on a hidden
// strip it tells what just happened.
class Notice : public Component {
public:
    Ref<Label> label;                                     // the label on its own object when unset
    std::string message = "No video available right now"; // what Show() says
    float seconds = 2.5f;

    void Show();
    void Show(const std::string& text);
    bool Showing() const { return showing; }
    static void Describe(TypeInfo<Notice>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Restore();
    bool showing = false;
    bool wasHidden = false;
    std::string before;
    float left = 0.0f;
};

// Asks for a rewarded video whose `reward` runs once it has been earned. When no video can go on screen (no
// advertising, none loaded, consent not gathered yet, or the video failing to open) the Notice of
// `offeredBy`, the control the player pressed, says so, and nothing else changes: its panel stays as it was.
void OfferRewardedVideo(std::function<void()> reward, const Ref<GameObject>& offeredBy);

} // namespace dp
