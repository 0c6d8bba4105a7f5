/*
 * Turns the bot's questions and inputs into engine lookups and session commands. Lookups by path
 * go through ShownObject, so an inactive object counts as absent in all of them. Input takes one
 * of two ways: to the BotTouch once UseTouch has made one, otherwise as a text line to
 * Session::Execute. On the second way the last pedal and walk lines are remembered, so a control
 * held unchanged is sent once.
 */
#include "app/BotScreen.h"
#include <cstdio>
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp {

namespace {

GameObject* ShownObject(const std::string& path) {
    GameObject* go = Engine::Get().FindPath(path);
    return go && go->activeInHierarchy() ? go : nullptr;
}

// Text beyond 63 characters is cut off, so patterns passed here have to stay short.
std::string Format(const char* pattern, float a, float b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

bool BotScreen::Shown(const std::string& path) const {
    return ShownObject(path) != nullptr;
}

std::string BotScreen::Text(const std::string& path) const {
    GameObject* go = ShownObject(path);
    auto* label = go ? go->GetComponent<Label>() : nullptr;
    return label ? label->text : std::string();
}

std::string BotScreen::Scene() const {
    const auto scenes = Engine::Get().LoadedScenes();
    return scenes.empty() ? std::string() : scenes.front()->name;
}

std::string BotScreen::Blocker(const std::string& path) const {
    GameObject* go = ShownObject(path);
    if (!go) return "is not shown";
    auto* button = go->GetComponent<Selectable>();
    auto* layout = go->GetComponent<RectLayout>();
    if (!button || !layout) return "is not a button on screen";
    if (!button->IsInteractable()) return "is not interactable";
    // Asks what lies under the very point that Tap will use, the centre of the button.
    const auto hits = EventSystem::RaycastAll(layout->ScreenRect().center());
    if (hits.empty()) return "does not catch a tap";
    GameObject* top = hits.front().gameObject;
    // The topmost hit may be a part of the button, such as its label, so the nearest Selectable at
    // or above it is compared, not the object itself.
    if (top->GetComponentInParent<Selectable>() != button) return "is covered by " + top->Path();
    return {};
}

glm::vec2 BotScreen::Centre(const std::string& path) const {
    GameObject* go = ShownObject(path);
    auto* layout = go ? go->GetComponent<RectLayout>() : nullptr;
    // (-1, -1) stands for no position; Tap asks Blocker first, which already turns away a button
    // without a layout.
    return layout ? layout->ScreenRect().center() : glm::vec2(-1.0f);
}

bool BotScreen::Tap(const std::string& path, std::string& error) {
    const std::string blocker = Blocker(path);
    if (!blocker.empty()) return error = path + " " + blocker, false;
    return TapAt(Centre(path), error);
}

bool BotScreen::TapAt(glm::vec2 pixel, std::string& error) {
    if (touch) return touch->Tap(pixel, error);
    return Send(Format("touch %.1f %.1f", pixel.x, pixel.y), error);
}

bool BotScreen::Drive(float throttle, float steer, std::string& error) {
    if (touch) return touch->Drive(throttle, steer, error);
    // Through the pedal and the wheel as a player's keys go, ramped in and out.
    const std::string line = Format("pedals %.2f %.2f", throttle, steer);
    // Compared as text at two decimals, so a throttle of 0.499 after 0.501 is the same "0.50" and
    // is not sent again.
    if (line == lastDrive) return true;
    lastDrive = line;
    return Send(line, error);
}

bool BotScreen::Walk(glm::vec2 move, std::string& error) {
    if (touch) return touch->Walk(move, error);
    const std::string line = Format("walk %.2f %.2f", move.x, move.y);
    if (line == lastWalk) return true;
    lastWalk = line;
    return Send(line, error);
}

void BotScreen::ForgetControls() {
    lastDrive.clear(), lastWalk.clear();
    std::string error;
    if (touch) touch->LiftAll(error); // a finger command the runner takes whatever the scene
}

bool BotScreen::UseTouch(BotTouch::Steering steering, std::string& error) {
    touch = std::make_unique<BotTouch>(session, steering);
    return touch->UsePhoneScreen(error);
}

bool BotScreen::Send(const std::string& line, std::string& error) {
    return session.Execute(line, error);
}

} // namespace dp
