// Trigger relays and the keypad lock, in the gameplay scene.
#include "actors/RideFixture.h"
#include "actors/TriggerManager.h"
#include "actors/UnlockByPin.h"
#include "platform/graphics/Camera.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"

namespace dp::test {
namespace {

// A relay volume out past the city's wall, and bodies to push through it.
struct Relays : InCity {
    // The counts are never reset, so each expectation in the tests is a running total since the
    // fixture was made.
    int enters = 0, stays = 0, exits = 0;
    // The box is 2 wide around (0, 1, 70), so it reaches from x = -1 to x = 1. The listeners
    // capture this fixture, so it has to stay in place for as long as the relay can still fire.
    TriggerManager* Make(bool reusable, int delay = 0) {
        GameObject* go = GameObject::Create("Relay");
        go->transform.SetPosition({0, 1, 70});
        go->AddComponent<BoxCollider>()->isTrigger = true;
        go->GetComponent<BoxCollider>()->size = glm::vec3(2);
        auto* relay = go->AddComponent<TriggerManager>();
        relay->can_uselater = reusable;
        relay->delay = delay;
        relay->onEnterEvent.AddListener([this] { ++enters; });
        relay->onStayEvent.AddListener([this] { ++stays; });
        relay->onExitEvent.AddListener([this] { ++exits; });
        return relay;
    }
    // The body starts at x = 10 with a radius of 0.3, well clear of the relay box that ends at x =
    // 1. Being kinematic, it stays where its transform is put instead of falling between the steps
    // of a test.
    GameObject* Body(const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform.SetPosition({10, 1, 70});
        go->AddComponent<SphereCollider>()->radius = 0.3f;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        return go;
    }
    // Jumps the body to the centre of the relay or back to its starting point, with no path in
    // between. The frames that follow let the physics notice the change, so the counters can be
    // read as soon as this returns.
    void Put(GameObject* body, bool inside) {
        body->transform.SetPosition(inside ? glm::vec3(0, 1, 70) : glm::vec3(10, 1, 70));
        h.Do("frames 6");
    }
};

TEST(TriggerRelay, AReusableRelayFiresEnterStayOnceAndExitAndArmsAgain) {
    Relays r;
    TriggerManager* relay = r.Make(true);
    GameObject* a = r.Body("A", "Player");
    GameObject* b = r.Body("B", "Player");
    GameObject* stray = r.Body("Stray", "Untagged");
    r.Put(stray, true);
    r.Put(stray, false);
    // The counters only go up, so a sum of zero means that none of the three events fired.
    EXPECT_EQ(r.enters + r.stays + r.exits, 0) << "another tag passes through";

    r.Put(a, true);
    // These extra frames give the stay event many chances to repeat, which makes the count of 1
    // below meaningful.
    r.h.Do("frames 30");
    EXPECT_EQ(r.enters, 1);
    EXPECT_EQ(r.stays, 1) << "once, on the first step of staying";
    EXPECT_TRUE(relay->hasEnter && relay->hasStay);
    // A second tagged body inside is ignored; the first one leaving re-arms the relay anyway.
    r.Put(b, true);
    EXPECT_EQ(r.enters, 1);
    // The exit of the first body clears the flags while the second is still inside. That body has
    // already crossed the border, so it brings no new enter, only another stay: enters remains 1
    // and stays goes from 1 to 2.
    r.Put(a, false);
    EXPECT_EQ(r.exits, 1);
    EXPECT_FALSE(relay->hasEnter);
    EXPECT_EQ(r.stays, 2) << "the body still inside stays again";
    // The relay is armed for an enter again, so this one counts. The stay was already used up by
    // the second body, so stays remains 2.
    r.Put(a, true);
    EXPECT_EQ(r.enters, 2) << "enters again";
    EXPECT_EQ(r.stays, 2);
    // Both bodies are inside at this point and neither moves, so the third stay can only come from
    // the cleared flag.
    relay->Reset();
    r.h.Do("frames 6");
    EXPECT_EQ(r.stays, 3) << "Reset arms the stay hook again while inside";
    EXPECT_TRUE(relay->gameObject()->IsAlive());
}

TEST(TriggerRelay, AOneUseRelayIsGoneByTheNextFrameOrAfterItsDelay) {
    Relays r;
    // The reference turns false once the object is destroyed, which is how this test sees the
    // relay go. A plain pointer would dangle here.
    Ref<GameObject> now(r.Make(false)->gameObject());
    GameObject* a = r.Body("A", "Player");
    a->transform.SetPosition({0, 1, 70});
    // Goes one frame at a time and stops at the enter, so that the single frame after it is the
    // one being measured. Put would run six frames and hide the moment of removal. The bound of 10
    // ends the loop if the relay never fires.
    for (int i = 0; i < 10 && r.enters == 0; ++i)
        r.h.Do("frames 1");
    ASSERT_EQ(r.enters, 1);
    r.h.Do("frames 1");
    EXPECT_FALSE(now) << "gone by the next frame";

    // The body has to leave first, because the second relay stands in the same place and should
    // see a fresh entry.
    r.Put(a, false);
    Ref<GameObject> later(r.Make(false, 2)->gameObject());
    // The event fires on entry, and only the removal waits for the delay of 2. The six frames run
    // here already count towards it, so the check after 1.8 seconds leaves a margin, and 0.3 more
    // takes the total past 2.
    r.Put(a, true);
    EXPECT_EQ(r.enters, 2);
    r.h.Do("run 1.8");
    EXPECT_TRUE(later);
    r.h.Do("run 0.3");
    EXPECT_FALSE(later);
}

TEST(TriggerRelay, DoorRelaysShowGetInBesideTheCarOnly) {
    InCity c;
    const std::string getIn = "ControlsCanvas/CharacterControls/GetInCarButton";
    // The button is hidden to begin with, so the later answers of true come from the moves.
    EXPECT_EQ(c.h.Ask("print active " + getIn), "false");
    // Either side of the car: its left (north, +z) and its right (south).
    const glm::vec3 car = c.At("Car")->transform.position();
    const std::string x = std::to_string(car.x);
    // Each pass ends 9.5 away from the car with the button hidden again. The second side therefore
    // can't pass on a button left showing by the first.
    for (float z : {car.z + 2.5f, car.z - 2.5f}) {
        c.h.Do("move Players/Player " + x + " 0.1 " + std::to_string(z));
        c.h.Do("frames 3");
        EXPECT_EQ(c.h.Ask("print active " + getIn), "true") << z;
        c.h.Do("move Players/Player " + x + " 0.1 " + std::to_string(car.z - 9.5f));
        c.h.Do("frames 3");
        EXPECT_EQ(c.h.Ask("print active " + getIn), "false") << z;
    }
}

// The keypad's own step, without touches: the entry grows, "x" clears, numbers compare as numbers.
TEST(Keypad, TheEntryGrowsMatchesAsANumberAndXClearsIt) {
    InCity c;
    GameObject* go = GameObject::Create("Lock");
    // The lock is driven by direct calls to PressKey, so it needs no keypad view, camera or key
    // objects.
    auto* lock = go->AddComponent<UnlockByPin>();
    auto* label = GameObject::Create("Entry")->AddComponent<Label>();
    lock->textPin = Ref<Label>(label);
    lock->correctPin = 427;
    int matched = 0;
    lock->onPinMatched.AddListener([&] { ++matched; });
    struct Case {
        std::string keys;
        std::string shown;
        int matches;
    };
    // The entry is compared after every key. "4271" passes through 427 at its third key, which
    // counts one match, and the fourth key then replaces the matched text with "4271". "0427"
    // matches once, at its last key, because 0, 04 and 042 are other numbers. "99999999999" does
    // not fit 32 bits, so it is shown but has no number to compare.
    for (const Case& k : {Case{"42", "42", 0}, Case{"427", "pin matched", 1}, Case{"0427", "pin matched", 1},
                          Case{"00427", "pin matched", 1}, Case{"4271", "4271", 1},
                          Case{"4x427", "pin matched", 1}, Case{"99999999999", "99999999999", 0}}) {
        // A match leaves the entry in place, so without this the keys of one case would be added
        // to those of the case before.
        lock->PressKey("x");
        EXPECT_EQ(label->text, "");
        matched = 0;
        for (char key : k.keys)
            lock->PressKey(std::string(1, key));
        EXPECT_EQ(label->text, k.shown) << k.keys;
        EXPECT_EQ(matched, k.matches) << k.keys;
    }
    // A touched object that is no digit: kept and shown, never matching, until "x".
    lock->PressKey("x");
    lock->PressKey("Body");
    // A key's whole name is appended, so even the right digits can't match once other text stands
    // in front of them.
    lock->PressKey("427");
    EXPECT_EQ(label->text, "Body427");
    EXPECT_EQ(lock->enteredPin, "Body427");
    lock->PressKey("x");
    EXPECT_EQ(lock->enteredPin, "");

    struct Number {
        const char* text;
        std::optional<int32_t> value;
    };
    // 2147483647 is the largest 32-bit value and still counts as a number, while one more gives no
    // value instead of wrapping round. Empty text and text with any letter in it give no value
    // either.
    for (const Number& n :
         {Number{"", std::nullopt}, Number{"0427", 427}, Number{"2147483647", 2147483647},
          Number{"2147483648", std::nullopt}, Number{"12a", std::nullopt}, Number{"x", std::nullopt}})
        EXPECT_EQ(UnlockByPin::EntryNumber(n.text), n.value) << n.text;
}

// The player into the gate keypad's zone (or dz metres along the street from it).
std::string ToKeypad(Level& l, float dz = 0) {
    // This only builds the command. The caller has to run it and then let some frames pass before
    // the zone takes effect.
    const glm::vec3 p = l.At("LevelManagers/StoryMode/Level4/KeypadZone")->transform.position();
    return "move Players/Player " + std::to_string(p.x) + " 0.1 " + std::to_string(p.z + dz);
}

TEST(Keypad, TouchingTheGateKeysThroughTheKeypadViewOpensTheGate) {
    Level l("story mode", 3);
    const std::string level = "LevelManagers/StoryMode/Level4/";
    auto* lock = l.At(level + "Lock")->GetComponent<UnlockByPin>();
    l.h.Do("click " + kPanels + "DialoguePanel/SkipButton"); // the opening dialogue sits over the lower keys
    l.h.Do(ToKeypad(l));
    l.h.Do("frames 3");
    ASSERT_TRUE(l.Shown(level + "KeypadView"));
    ASSERT_TRUE(l.Shown(kPanels + "KeypadPanel"));
    // The key's place on the screen comes from the main camera at the time of the touch, so the
    // keypad view must already be showing. From the street view the same key would lie at another
    // pixel.
    auto touch = [&](const std::string& key) {
        const glm::vec3 p =
            Camera::main()->WorldToScreenPoint(l.At(level + "Keypad/" + key)->transform.position());
        l.h.Do("touch " + std::to_string(p.x) + " " + std::to_string(p.y));
        l.h.Do("frames 2");
    };
    const std::string entry = "print text " + kPanels + "KeypadPanel/Entry";
    // Three digits that form a wrong number are simply kept, with no automatic clearing, so "x" is
    // needed before the next try.
    for (const char* k : {"4", "2", "8"})
        touch(k);
    EXPECT_EQ(l.h.Ask(entry), "428");
    touch("x");
    EXPECT_EQ(l.h.Ask(entry), "");
    touch("0");
    touch("4");
    touch("2");
    EXPECT_EQ(l.h.Ask(entry), "042");
    // "042" is the number 42, so the gate is still there. The next key makes "0427", which is 427
    // and matches.
    EXPECT_TRUE(l.Shown(level + "Gate"));
    touch("7");
    EXPECT_EQ(l.h.Ask(entry), "pin matched");
    EXPECT_EQ(lock->enteredPin, "0427") << "a match does not clear the entry";
    EXPECT_FALSE(l.Shown(level + "Gate"));
    EXPECT_TRUE(l.Shown("City/ParkingSpots/SpotTower")) << "Mr. Kim comes out to the kerb";
    EXPECT_EQ(l.h.Ask("print route"), "-4.5 0 26");

    // Walking off takes the view and the panel away.
    l.h.Do(ToKeypad(l, -6.6f));
    l.h.Do("frames 3");
    EXPECT_FALSE(l.Shown(level + "KeypadView"));
    EXPECT_FALSE(l.Shown(kPanels + "KeypadPanel"));
}

// Touches before the keypad is shown hit the street, the car and the look area; with it shown, the panels in
// front of it (the dialogue, the pause) keep theirs. Only key presses through the keypad's own view count.
TEST(Keypad, OnlyTheKeysCountOnlyWhileTheKeypadIsShownAndNeverThroughAPanel) {
    Level l("story mode", 3);
    const std::string level = "LevelManagers/StoryMode/Level4/";
    const std::string entry = "print text " + kPanels + "KeypadPanel/Entry";
    auto* lock = l.At(level + "Lock")->GetComponent<UnlockByPin>();
    auto tapAt = [&](glm::vec2 p) {
        l.h.Do("touch " + std::to_string(p.x) + " " + std::to_string(p.y));
        l.h.Do("frames 2");
    };
    // The result holds only for the view that is live when this is called.
    auto keyAt = [&](const std::string& key) {
        const glm::vec3 p =
            Camera::main()->WorldToScreenPoint(l.At(level + "Keypad/" + key)->transform.position());
        return glm::vec2(p.x, p.y);
    };
    // On the way: the look area, the stick, the open street and the sky above it.
    for (glm::vec2 p : {glm::vec2(1500, 540), glm::vec2(260, 260), glm::vec2(700, 400), glm::vec2(960, 700)})
        tapAt(p);
    EXPECT_EQ(lock->enteredPin, "");

    l.h.Do(ToKeypad(l));
    l.h.Do("frames 3");
    ASSERT_TRUE(l.Shown(level + "KeypadView"));
    // Both points are taken once, with the keypad in view, and used again below. The picture stays
    // the same, so what changes between taps is only what lies in front of the keys or which view
    // is live.
    const glm::vec2 zero = keyAt("0"), four = keyAt("4");
    tapAt(zero);
    EXPECT_EQ(lock->enteredPin, "") << "the key is under the dialogue panel";
    tapAt({1700, 150});
    EXPECT_EQ(lock->enteredPin, "") << "the plate and the wall are no keys";
    l.h.Do("click " + kPanels + "DialoguePanel/SkipButton");
    // The same point that was blocked above now counts, so it was the dialogue that took the
    // earlier touch.
    tapAt(zero);
    EXPECT_EQ(lock->enteredPin, "0");

    // Paused, the panel takes the touch.
    l.h.Do("click " + kPanels + "GameplayPanel/PauseButton");
    ASSERT_TRUE(l.Shown(kPanels + "PausePanel"));
    tapAt(four);
    EXPECT_EQ(lock->enteredPin, "0");
    l.h.Do("click " + kPanels + "PausePanel/Window/Buttons/ResumeButton");
    ASSERT_FALSE(l.Shown(kPanels + "PausePanel"));
    // The entry becomes "04" and not "044": the touch made during the pause is lost, not delivered
    // after resuming.
    tapAt(four);
    EXPECT_EQ(l.h.Ask(entry), "04");

    // Another view with the very same picture has the screen: the keypad is not the one shown.
    GameObject* other = GameObject::Create("OtherView");
    other->transform.SetPosition(l.At(level + "KeypadView")->transform.position());
    const auto* keypadView = l.At(level + "KeypadView")->GetComponent<VirtualCamera>();
    auto* view = other->AddComponent<VirtualCamera>();
    view->fieldOfView = keypadView->fieldOfView;
    view->lookAt = keypadView->lookAt;
    // This must be higher than the keypad view's own priority for the new view to take over, which
    // the assertion on IsLive below confirms.
    view->priority = 60;
    l.h.Do("frames 2");
    ASSERT_FALSE(lock->keypadView->IsLive());
    tapAt(four);
    EXPECT_EQ(lock->enteredPin, "04");
}

TEST(Keypad, ASingleTapOnOpenMatchesAndNamesWhatWasTouched) {
    Level l("story mode", 3);
    const std::string level = "LevelManagers/StoryMode/Level4/";
    auto* lock = l.At(level + "Lock")->GetComponent<UnlockByPin>();
    // The two modes are separate switches, and both report through onPinMatched.
    lock->unlockByPin = false;
    lock->unlockBySignleTap = true;
    int opened = 0;
    lock->onPinMatched.AddListener([&] { ++opened; });
    l.h.Do(ToKeypad(l));
    l.h.Do("frames 3");
    auto tap = [&](const std::string& key) {
        const glm::vec3 p =
            Camera::main()->WorldToScreenPoint(l.At(level + "Keypad/" + key)->transform.position());
        l.h.Do("touch " + std::to_string(p.x) + " " + std::to_string(p.y));
        l.h.Do("frames 2");
    };
    // The dialogue is still open here, but it does not cover this key, so the touch gets through.
    tap("5");
    EXPECT_TRUE(l.h.Logged("info: _gameObjectName: 5"));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(lock->enteredPin, "") << "the keypad mode is off";
    // The same object in the same place now matches, so it is the name that decides. The next tap
    // has to look it up under the new name as well.
    l.At(level + "Keypad/5")->name = "open";
    tap("open");
    EXPECT_TRUE(l.h.Logged("info: _gameObjectName: open"));
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace dp::test
