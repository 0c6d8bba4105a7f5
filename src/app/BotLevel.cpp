#include "app/BotLevel.h"
#include <cctype>
#include <memory>
#include <vector>
#include "actors/UnlockByPin.h"
#include "app/Bot.h"
#include "app/BotPaths.h"
#include "app/BotFind.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/Cutscene.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/OnFootCharacter.h"

namespace dp {

namespace {

constexpr double kReadLine = 1.0;   // seconds a line of dialogue is read before Next
constexpr double kKeyEvery = 0.25;  // seconds between two keys of a code
constexpr float kGetOutBy = 15.0f;  // metres from a keypad's walk point the car is left
constexpr float kWalkToKeypad = 60; // metres: closer than this the hero walks rather than drives
constexpr double kTrailHeld = 2.0;  // seconds held up on the way back before finding another way

struct LevelState {
    std::string line; // the dialogue line on screen
    double lineSince = 0;
    std::string code; // the gate code the dialogue gave
    size_t typed = 0; // keys of the code tapped since the keypad showed
    double keyAt = -1;
    bool keypadShown = false;
    glm::vec2 keySeen{-1.0f}; // where the next key showed last frame
    bool clearing = false;    // x is tapped before the code starts again
    int retries = 0;
    bool opened = false;          // the keypad took the code
    double howToSince = -1;       // when HOW TO PLAY showed
    std::vector<glm::vec3> trail; // where the hero walked to the keypad, to walk back by
    int doorTappedAt = -1;
    int tapFrame = -1; // a tap is down one frame and up the next: nothing else meanwhile
    bool driving = false, walking = false;
    int doors = 0;           // doors opened in bays
    bool leftAtDrop = false; // the busy panel showed after the second door
    bool outForKeypad = false;
};

// "The code is 0427", or "the code is ...: one, nine, five, eight": the digits after "code", as a player
// notes them.
} // namespace

std::string BotLevel::CodeIn(const std::string& text) {
    static const char* const kWords[] = {"zero", "one", "two",   "three", "four",
                                         "five", "six", "seven", "eight", "nine"};
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("code");
    if (at == std::string::npos) return {};
    std::string digits, word;
    const auto take = [&]() {
        bool digit = false;
        for (int d = 0; d < 10 && !word.empty(); ++d)
            if (word == kWords[d]) digits += static_cast<char>('0' + d), digit = true;
        for (const char c : word)
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c, digit = true;
        word.clear();
        return digit || digits.empty(); // the words before the code are passed over
    };
    for (size_t i = at + 4; i < text.size() && digits.size() < 8; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty() && !take()) {
            return digits;
        }
    }
    take();
    return digits;
}

namespace {

const GameObject* Destination() {
    const auto* route = BotFind<MinimapRoute>::First(true);
    return route && route->destinationPoint ? route->destinationPoint.get() : nullptr;
}

// The keypad whose walk point the route leads to, if it does.
const UnlockByPin* KeypadAhead(const glm::vec3& end) {
    for (const UnlockByPin* lock : BotFind<UnlockByPin>::All()) {
        const std::string path = lock->gameObject()->Path();
        const GameObject* zone = Engine::Get().FindPath(path.substr(0, path.rfind('/')) + "/KeypadZone");
        if (zone && glm::length(zone->transform.position() - end) < 6.0f) return lock;
    }
    return nullptr;
}

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

bool Hold(Bot& bot) {
    BotDriver::Controls c;
    std::string error;
    if (CarController::Live()) {
        BotDriver::Stop(c);
        return bot.screen.Drive(c.throttle, c.steer, error) || bot.Fail(error);
    }
    if (!OnFootCharacter::Live()) return true;
    return bot.screen.Walk({0, 0}, error) || bot.Fail(error);
}

bool Tap(Bot& bot, LevelState& s, const std::string& path) {
    std::string error;
    if (!bot.screen.Tap(path, error)) return bot.Fail(error);
    s.tapFrame = bot.StepFrames();
    return true;
}

bool Talk(Bot& bot, LevelState& s) {
    Hold(bot);
    const std::string text = bot.screen.Text(BotPaths::kDialogueText);
    if (text != s.line) s.line = text, s.lineSince = bot.Now();
    if (bot.Now() - s.lineSince < kReadLine) return bot.Await("the line to be read"), false;
    // What covers the button is asked only once the line is read: it is a search of the whole screen.
    const std::string blocker = bot.screen.Blocker(BotPaths::kDialogueNext);
    bot.Await(std::string(BotPaths::kDialogueNext) + " (it " + blocker + ")");
    if (!blocker.empty()) return false;
    bot.Note(bot.screen.Text(BotPaths::kDialogueName) + ": " + text);
    if (const std::string code = BotLevel::CodeIn(text); !code.empty()) s.code = code;
    Tap(bot, s, BotPaths::kDialogueNext);
    s.lineSince = bot.Now();
    return false;
}

// The keypad has taken the whole code: its entry shows words now.
bool Opened(Bot& bot, LevelState& s) {
    const std::string entry = bot.screen.Text(BotPaths::kKeypadEntry);
    const bool words = !entry.empty() && entry.find_first_of("0123456789") == std::string::npos;
    if (s.keypadShown && !s.code.empty() && s.typed == s.code.size() && words) s.opened = true;
    return s.opened && words;
}

// Taps the code's keys where the keypad's view shows them, one at a time once the view holds still, reading
// the entry after each: a key that did not take clears the entry with x and the code starts again.
bool TypeCode(Bot& bot, LevelState& s) {
    Hold(bot);
    if (!s.keypadShown) s.keypadShown = true, s.typed = 0, s.keyAt = bot.Now(), s.keySeen = glm::vec2(-1);
    if (s.code.empty()) return bot.Fail("the keypad wants a code the dialogue did not give");
    bot.Await("the gate to open after the code " + s.code + " (the entry shows '" +
              bot.screen.Text(BotPaths::kKeypadEntry) + "')");
    if (bot.Now() - s.keyAt < kKeyEvery) return false;
    const std::string entry = bot.screen.Text(BotPaths::kKeypadEntry);
    const bool cleared = s.typed == 0 && !entry.empty() && s.clearing;
    if (s.typed > 0 && entry != s.code.substr(0, s.typed)) {
        if (++s.retries > 3) return bot.Fail("the keypad does not take the code " + s.code);
        s.typed = 0, s.clearing = true;
    }
    if (s.typed >= s.code.size()) return false;
    const char key = cleared || (s.clearing && !entry.empty()) ? 'x' : s.code[s.typed];
    const UnlockByPin* lock = BotFind<UnlockByPin>::First();
    const Camera* camera = lock ? lock->cam.get() : nullptr;
    if (!camera) return bot.Fail("the keypad shows no view of its keys");
    const std::string path = lock->gameObject()->Path();
    const std::string keyPath = path.substr(0, path.rfind('/')) + "/Keypad/" + key;
    const GameObject* shown = Engine::Get().FindPath(keyPath);
    if (!shown) return bot.Fail("the keypad has no key " + keyPath);
    const glm::vec3 p = camera->WorldToScreenPoint(shown->transform.position());
    if (glm::length(glm::vec2(p) - s.keySeen) > 0.5f) {
        s.keySeen = glm::vec2(p), s.keyAt = bot.Now(); // the view still moves
        return false;
    }
    std::string error;
    if (!bot.screen.TapAt({p.x, p.y}, error)) return bot.Fail(error);
    s.tapFrame = bot.StepFrames();
    if (key == 'x') {
        s.clearing = false;
    } else {
        if (s.typed == 0) bot.Note("type the code " + s.code + " on the keypad");
        ++s.typed;
    }
    s.keyAt = bot.Now();
    return false;
}

bool Walk(Bot& bot, LevelState& s, const glm::vec3& to, bool straight = false) {
    if (!s.walking) bot.walker.Begin(bot.Now()), bot.screen.ForgetControls();
    s.walking = true, s.driving = false;
    glm::vec2 move;
    std::string error;
    if (!bot.walker.Toward(to, bot.Now(), move, error, straight)) return bot.Fail(error);
    return bot.screen.Walk(move, error) || bot.Fail(error);
}

bool Drive(Bot& bot, LevelState& s, bool toKerb) {
    if (!s.driving) bot.driver.Begin(bot.Now()), bot.screen.ForgetControls();
    s.driving = true, s.walking = false;
    BotDriver::Controls c;
    std::string why, error;
    const bool going = bot.driver.Steer(bot.Now(), c, why, toKerb);
    if (const std::string note = bot.driver.TakeNote(); !note.empty()) bot.Note(note);
    if (!going) return bot.Fail(why);
    return bot.screen.Drive(c.throttle, c.steer, error) || bot.Fail(error);
}

bool Tick(Bot& bot, LevelState& s) {
    if (s.tapFrame >= 0 && bot.StepFrames() - s.tapFrame < 2) return false; // the finger is still down
    if (bot.screen.Shown(BotPaths::kPassButtons)) return Hold(bot), true;
    // Out of time or wrecked: the level is lost, and the run says so rather than wait on a frozen game.
    for (const char* lost : {BotPaths::kFail, BotPaths::kRevive})
        if (bot.screen.Shown(lost)) return bot.Fail(std::string("the level is lost: ") + lost + " shows");
    if (bot.screen.Shown(BotPaths::kHowToPlay)) {
        // HOW TO PLAY on a first level: read a moment, then LET'S DRIVE.
        if (s.howToSince < 0) s.howToSince = bot.Now();
        if (bot.Now() - s.howToSince < 1.0) return bot.Await("how to play to be read"), false;
        const std::string blocker = bot.screen.Blocker(BotPaths::kHowToPlayDrive);
        bot.Await(std::string(BotPaths::kHowToPlayDrive) + " (it " + blocker + ")");
        if (!blocker.empty()) return false;
        bot.Note("tap LET'S DRIVE");
        s.howToSince = -1;
        return Tap(bot, s, BotPaths::kHowToPlayDrive), false;
    }
    if (bot.screen.Shown(BotPaths::kDialogue)) return Talk(bot, s);
    if (bot.screen.Shown(BotPaths::kKeypad) && !Opened(bot, s)) return TypeCode(bot, s);
    if (!bot.screen.Shown(BotPaths::kKeypad)) s.keypadShown = false;
    if (Cutscene::OwnsCamera()) {
        // A fly-over has the screen and the car takes no input: watched, and the drive begun again after.
        s.driving = s.walking = false;
        return bot.Await("the cutscene to end"), false;
    }
    if (bot.screen.Shown(BotPaths::kBusy)) {
        return bot.Await("the passenger"), Hold(bot), false;
    }
    const CarController* car = CarController::Live();
    if (bot.screen.Shown(BotPaths::kDoor)) {
        const std::string blocker = bot.screen.Blocker(BotPaths::kDoor);
        bot.Await(std::string(BotPaths::kDoor) + " (it " + blocker + ")");
        BotDriver::Controls c;
        const bool stands = BotDriver::Stop(c);
        Hold(bot);
        if (stands && blocker.empty() && s.doorTappedAt < 0) {
            s.doorTappedAt = bot.StepFrames();
            ++s.doors;
            return Tap(bot, s, BotPaths::kDoor), false;
        }
        return false;
    }
    s.doorTappedAt = -1;
    const GameObject* end = Destination();
    if (!end) return bot.Await("the route to show"), Hold(bot), false;
    const glm::vec3 target = end->transform.position();
    const UnlockByPin* keypad = KeypadAhead(target);
    if (car) {
        if (keypad && FlatDistance(car->gameObject()->transform.position(), target) < kGetOutBy) {
            bot.Await("the car to stand by the keypad");
            BotDriver::Controls c;
            if (!BotDriver::Stop(c)) return Hold(bot), false;
            bot.Note("get out for the keypad");
            s.outForKeypad = true;
            return Tap(bot, s, BotPaths::kGetOut), false;
        }
        bot.Await(keypad ? "the car by the keypad" : "the route's end");
        return Drive(bot, s, keypad != nullptr), false;
    }
    if (!OnFootCharacter::Live()) return bot.Await("the hero or the car"), false;
    glm::vec3 hero{0.0f};
    BotWalker::Where(hero);
    // A keypad down the street is driven to, as a player takes the taxi along: the walk there and back is
    // short, and crosses no road.
    const auto* taxi = BotFind<CarController>::First(true);
    const bool carFirst = keypad && !s.outForKeypad && taxi && FlatDistance(hero, target) > kGetOutBy &&
                          FlatDistance(taxi->gameObject()->transform.position(), hero) < kWalkToKeypad;
    if (keypad && !carFirst && FlatDistance(hero, target) < kWalkToKeypad) {
        bot.Await("the keypad to show");
        if (s.trail.empty() || FlatDistance(s.trail.back(), hero) > 2.0f) s.trail.push_back(hero);
        return Walk(bot, s, target, true), false;
    }
    // Back to the car the way the hero came: that way was clear.
    while (!s.trail.empty() && FlatDistance(s.trail.back(), hero) < 1.5f)
        s.trail.pop_back();
    bot.Await(std::string(BotPaths::kGetIn) + " to show");
    if (bot.screen.Blocker(BotPaths::kGetIn).empty()) {
        std::string error;
        bot.screen.Walk({0, 0}, error);
        bot.Note("get in");
        s.walking = false;
        return Tap(bot, s, BotPaths::kGetIn), false;
    }
    if (!taxi) return bot.Fail("there is no car");
    if (!s.trail.empty() && bot.walker.HeldFor(bot.Now()) < kTrailHeld)
        return Walk(bot, s, s.trail.back(), true), false;
    s.trail.clear(); // held up on the way it came: round what holds the hero, over the walkable ground
    return Walk(bot, s, taxi->gameObject()->transform.position()), false;
}

} // namespace

BotStep BotLevel::Play(std::string name, double limit) {
    auto s = std::make_shared<LevelState>();
    return {std::move(name), limit, [s](Bot& bot) { return Tick(bot, *s); }};
}

BotStep BotLevel::Fare(std::string name, double limit) {
    auto s = std::make_shared<LevelState>();
    return {std::move(name), limit, [s](Bot& bot) {
                // The busy panel after the second door is the drop (a cutscene may have the camera
                // meanwhile).
                const bool busy = bot.screen.Shown(BotPaths::kBusy);
                if (busy && s->doors >= 2) s->leftAtDrop = true;
                if (s->leftAtDrop && !busy && BotDriver::RouteLeft() > 0) return true;
                return Tick(bot, *s) && s->doors >= 2;
            }};
}

} // namespace dp
