/*
 * Checks hooks and events, the reading and writing of records as JSON, and access to component
 * fields by a dotted text path. Describe functions link these parts: a component's Describe gives
 * names to its fields and methods, while a record's Describe passes its members one by one to a
 * Fields visitor. Hook tests invoke a hook and compare the journal that listeners write through
 * Note. Record tests start from one fully filled Profile and compare whole values, so a lost or
 * altered member shows up as inequality.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Serialize.h"
#include "platform/EngineFixture.h"

using namespace dp;
using dptest::Frames;
using dptest::Note;
using dptest::TakeCalls;
using Lines = std::vector<std::string>;

class HkSource : public Component {
public:
    Hook<int32_t> onScore;
    Hook<> onPing;
    Hook<std::string> onName;
    // Gives each hook a text name beside its member pointer. The scene tests rely on listeners
    // already attached when the scene has loaded.
    static void Describe(TypeInfo<HkSource>& t) {
        t.Field("onScore", &HkSource::onScore);
        t.Field("onPing", &HkSource::onPing);
        t.Field("onName", &HkSource::onName);
    }
};
DP_COMPONENT(HkSource);

class HkTarget : public Component {
public:
    // Notes carry the object's name, not the component's, so a test can tell Board from Spare
    // though both use this class.
    void AddScore(int32_t v) { Note(gameObject()->name, "score " + std::to_string(v)); }
    void Ping() { Note(gameObject()->name, "ping"); }
    void SetName(const std::string& n) { Note(gameObject()->name, "name " + n); }
    static void Describe(TypeInfo<HkTarget>& t) {
        t.Method("AddScore", &HkTarget::AddScore);
        t.Method("Ping", &HkTarget::Ping);
        t.Method("SetName", &HkTarget::SetName);
    }
};
DP_COMPONENT(HkTarget);

// A save record with one field of every kind the game stores.
struct Reward {
    std::string item;
    int32_t amount = 0;
    bool operator==(const Reward&) const = default;
    // Members are handed over by reference, so this one function serves both writing a record and
    // filling it. The order of the calls is the order of the members in the JSON text.
    void Describe(Fields& f) {
        f("item", item);
        f("amount", amount);
    }
};

// The defaults matter: a rejected read is compared with a freshly made Profile. Equality is member
// by member, so a new member must also go into Describe, or a round trip loses its value.
struct Profile {
    bool sound = true;
    int32_t coins = 0;
    int64_t lastLogin = 0;
    float volume = 1.0f;
    double playTime = 0;
    std::string name;
    glm::vec3 spawn{0.0f};
    glm::vec2 offset{0.0f};
    std::vector<std::string> weapons;
    Reward daily;
    std::vector<Reward> history;
    bool operator==(const Profile&) const = default;
    void Describe(Fields& f) {
        f("sound", sound);
        f("coins", coins);
        f("lastLogin", lastLogin);
        f("volume", volume);
        f("playTime", playTime);
        f("name", name);
        f("spawn", spawn);
        f("offset", offset);
        f("weapons", weapons);
        f("daily", daily);
        f("history", history);
    }
};

class RfHolder : public Component {
public:
    // Being described itself, the record can be entered by path, as in "profile.history.1.amount".
    Profile profile;
    Ref<GameObject> target;
    static void Describe(TypeInfo<RfHolder>& t) {
        t.Field("profile", &RfHolder::profile);
        t.Field("target", &RfHolder::target);
    }
};
DP_COMPONENT(RfHolder);

// A class-wide event as game code declares one.
struct Objectives {
    // One event for the whole program, so listeners outlive the test that added them unless it
    // clears them.
    static inline Event<int> onDone;
};

namespace {

class HookTest : public dptest::EngineTest {
protected:
    // Returns null if the scene has no Source or Source has no HkSource, so callers must check
    // before use. It uses EXPECT because the ASSERT macros need a function returning void.
    HkSource* LoadHooks() {
        std::string error;
        EXPECT_TRUE(Engine::Get().LoadSceneNow("hooks", &error)) << error;
        GameObject* go = Engine::Get().FindPath("Source");
        return go ? go->GetComponent<HkSource>() : nullptr;
    }
};

TEST_F(HookTest, RuntimeListenersRunInOrderAndCanBeRemoved) {
    Hook<int32_t> hook;
    // The returned number is the handle for removing this one listener later.
    const int a = hook.AddListener([](int32_t v) { Note("a", std::to_string(v)); });
    hook.AddListener([](int32_t v) { Note("b", std::to_string(v)); });
    hook.Invoke(1);
    hook.RemoveListener(a);
    hook.Invoke(2);
    EXPECT_EQ(TakeCalls(), (Lines{"a.1", "b.1", "b.2"}));
    EXPECT_EQ(hook.RuntimeCount(), 1u);
    hook.RemoveAllListeners();
    hook.Invoke(3);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(HookTest, ListenerMayRemoveItselfOrAddAnotherWhileInvoked) {
    Hook<> hook;
    // Captured by reference, since the number is known only after AddListener has returned, while
    // the lambda needs it when it runs.
    int self = 0;
    self = hook.AddListener([&] {
        Note("self", "run");
        hook.RemoveListener(self);
        hook.AddListener([] { Note("added", "run"); });
    });
    hook.AddListener([] { Note("other", "run"); });
    // Removing the running listener must not make the walk skip "other". On the second call "self"
    // is gone and "added" runs once, behind "other".
    hook.Invoke(); // the added one waits for the next call
    EXPECT_EQ(TakeCalls(), (Lines{"self.run", "other.run"}));
    hook.Invoke();
    EXPECT_EQ(TakeCalls(), (Lines{"other.run", "added.run"}));
}

TEST_F(HookTest, SceneWiredListenersTakeTheHookValueOrTheirConstant) {
    HkSource* src = LoadHooks();
    ASSERT_NE(src, nullptr);
    src->onScore.AddListener([](int32_t v) { Note("runtime", "score " + std::to_string(v)); });
    GameObject* lamp = Engine::Get().FindPath("Board/Lamp");
    // The lamp has to start switched on, or finding it off after the invoke would prove nothing.
    ASSERT_TRUE(lamp && lamp->activeSelf());

    src->onScore.Invoke(5);
    // The 5 is the value passed to Invoke, and the 100 is a constant stored with the listener.
    // Scene-wired listeners run before the one added at run time.
    EXPECT_EQ(TakeCalls(), (Lines{"Board.score 5", "Board.score 100", "Spare.score 5", "runtime.score 5"}));
    EXPECT_FALSE(lamp->activeSelf());

    src->onPing.Invoke(); // a hook without a value still passes constants
    src->onName.Invoke("Ann");
    EXPECT_EQ(TakeCalls(), (Lines{"Board.ping", "Board.score 7", "Board.name Ann", "Board.name fixed"}));
}

TEST_F(HookTest, DestroyedTargetsAreSkippedQuietly) {
    HkSource* src = LoadHooks();
    ASSERT_NE(src, nullptr);
    GameObject* spare = Engine::Get().FindPath("Spare");
    GameObject* board = Engine::Get().FindPath("Board");
    // Destroy waits for the end of the frame, so the invoke that follows still reaches Spare.
    Destroy(spare);
    src->onScore.Invoke(1); // before the end of the frame the target is still there
    EXPECT_EQ(CountOf(TakeCalls(), "Spare.score 1"), 1);
    Frames(1);
    Destroy(board->GetComponent<HkTarget>()); // the object stays, its component goes
    Frames(1);

    LogCapture log;
    // Spare is gone and Board has lost its HkTarget, so neither hook has a noting listener left.
    // The skipped calls must also leave no log line.
    src->onScore.Invoke(2);
    src->onPing.Invoke();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Engine::Get().FindPath("Board/Lamp")->activeSelf()); // SetActive needs only the object
}

TEST_F(HookTest, StaticEventReachesEveryListenerUntilRemoved) {
    Event<int>& e = Objectives::onDone;
    // Clears the shared event first, so the count and total do not depend on what ran earlier.
    e.Clear();
    int total = 0;
    int once = 0;
    once = e.Add([&](int v) {
        total += v;
        e.Remove(once);
    });
    e.Add([&](int v) { total += 10 * v; });
    e.Invoke(1);
    e.Invoke(2);
    // The first invoke adds 1 from the one-time listener and 10 from the other; the second adds
    // just 10 * 2.
    EXPECT_EQ(total, 1 + 10 + 20);
    EXPECT_EQ(e.Count(), 1u);
    // The remaining listener holds a reference to a local variable, so it must not stay in the
    // static event after the test returns.
    e.Clear();
    e.Invoke(3);
    EXPECT_EQ(total, 31);
}

// Gives every member a value other than its default, so that one left out of writing or reading
// cannot pass unnoticed.
Profile FullProfile() {
    Profile p;
    p.sound = false;
    // The literal 2147483648 does not fit a 32-bit int, so the lowest value is spelt as a
    // subtraction.
    p.coins = -2147483647 - 1;
    // This is 2^53 + 1; passing through a double would turn it into 9007199254740992.
    p.lastLogin = 9007199254740993; // not representable as a double
    p.volume = 0.7f;
    p.playTime = 12345.678901234;
    p.name = "Zoë \"Z\" \\ driver";
    p.spawn = {1.5f, -2.25f, 1e-3f};
    p.offset = {0.1f, 3.0f};
    // The empty string in the middle must survive as an element of its own.
    p.weapons = {"Pistol", "", "Shotgun"};
    p.daily = {"gem", 3};
    p.history = {{"coin", 50}, {"key", 1}};
    return p;
}

TEST_F(HookTest, RecordRoundTripsThroughJsonText) {
    const Profile in = FullProfile();
    const std::string text = ToJsonText(in);
    Profile out;
    std::string error;
    std::vector<std::string> problems;
    ASSERT_TRUE(FromJsonText(text, out, error, &problems)) << error;
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(out, in);

    // Members in declaration order, floats in their shortest form, big integers exact.
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (Lines{"sound", "coins", "lastLogin", "volume", "playTime", "name", "spawn", "offset",
                           "weapons", "daily", "history"}));
    // Widened to double, 0.7f is about 0.69999999, so the short form shows that it was written as
    // a float.
    EXPECT_NE(text.find("\"volume\": 0.7,"), std::string::npos) << text;
    EXPECT_NE(text.find("9007199254740993"), std::string::npos) << text;
    EXPECT_EQ(j["history"][1]["item"], "key");
}

TEST_F(HookTest, LenientReadSkipsWrongTypedMembersAndListsThem) {
    const std::string text = R"({
        "sound": 1, "coins": "lots", "lastLogin": 5, "volume": "loud", "name": "Ann",
        "spawn": [1, 2], "weapons": "Pistol", "daily": {"item": "gem", "amount": 2.5},
        "history": [{"item": "coin", "amount": 3}], "unknown": true, "offset": [4, 5]
    })";
    // Starting from filled values instead of defaults tells "kept what was there" apart from
    // "reset to zero".
    Profile out = FullProfile();
    const Profile before = out;
    std::string error;
    std::vector<std::string> problems;
    ASSERT_TRUE(FromJsonText(text, out, error, &problems)) << error;
    // Good members load, wrong ones keep what was there.
    EXPECT_EQ(out.name, "Ann");
    EXPECT_EQ(out.lastLogin, 5);
    EXPECT_EQ(out.offset, glm::vec2(4, 5));
    EXPECT_EQ(out.daily.item, "gem");
    // The list is replaced, not appended to: two entries before, one after.
    EXPECT_EQ(out.history, (std::vector<Reward>{{"coin", 3}}));
    EXPECT_EQ(out.sound, before.sound);
    EXPECT_EQ(out.coins, before.coins);
    EXPECT_EQ(out.volume, before.volume);
    EXPECT_EQ(out.spawn, before.spawn);
    EXPECT_EQ(out.weapons, before.weapons);
    // A nested record is read member by member, so its good item loads although its amount, 2.5,
    // is not an integer.
    EXPECT_EQ(out.daily.amount, before.daily.amount);

    // The unknown key and the absent playTime are not counted as problems.
    ASSERT_EQ(problems.size(), 6u);
    const Lines named = {"'sound'", "'coins'", "'volume'", "'spawn'", "'weapons'", "'daily.amount'"};
    for (size_t i = 0; i < named.size(); ++i)
        EXPECT_NE(problems[i].find(named[i]), std::string::npos) << problems[i];
}

TEST_F(HookTest, ReadRejectsTextThatIsNotARecord) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (Case c : {Case{"{\"coins\": ", "cut short"}, Case{"[1, 2]", "an array"}, Case{"", "empty"},
                   Case{"{\"coins\": 1} trailing", "trailing text"}}) {
        Profile out;
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, out, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        // Text that is refused as a whole leaves the record as it was.
        EXPECT_EQ(out, Profile{}) << c.why;
    }
    Profile big;
    std::string error;
    std::vector<std::string> problems;
    // 3000000000 exceeds the int32_t limit of 2147483647, but that is a problem of one member: the
    // read succeeds, reports it and leaves coins at 0.
    EXPECT_TRUE(FromJsonText(R"({"coins": 3000000000})", big, error, &problems));
    EXPECT_EQ(big.coins, 0);
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(HookTest, FieldsByDottedPathAsTextAndBack) {
    GameObject* go = GameObject::Create("Holder");
    GameObject::Create("Far Away");
    auto* h = go->AddComponent<RfHolder>();
    h->profile = FullProfile();
    std::string error;

    struct Case {
        const char* path;
        const char* text;
    };
    // A number in a path picks a list element, counting from 0. Plain strings come back without
    // quotes or escapes, lists and vectors as compact JSON, and an empty reference as none.
    for (Case c :
         {Case{"profile.volume", "0.7"}, Case{"profile.coins", "-2147483648"}, Case{"profile.sound", "false"},
          Case{"profile.name", "Zoë \"Z\" \\ driver"}, Case{"profile.history.1.amount", "1"},
          Case{"profile.weapons", R"(["Pistol","","Shotgun"])"}, Case{"profile.spawn", "[1.5,-2.25,0.001]"},
          Case{"target", "none"}}) {
        FieldRef f = FindField(*h, c.path, error);
        ASSERT_TRUE(f) << c.path << ": " << error;
        EXPECT_EQ(FieldToText(f), c.text) << c.path;
    }

    // A string field takes the text as it is, with no JSON quotes around it.
    ASSERT_TRUE(FieldFromText(FindField(*h, "profile.history.0.item", error), "bolt", error)) << error;
    EXPECT_EQ(h->profile.history[0].item, "bolt");
    ASSERT_TRUE(FieldFromText(FindField(*h, "profile.lastLogin", error), "-42", error)) << error;
    EXPECT_EQ(h->profile.lastLogin, -42);
    ASSERT_TRUE(FieldFromText(FindField(*h, "profile.offset", error), "[7, 8]", error)) << error;
    EXPECT_EQ(h->profile.offset, glm::vec2(7, 8));
    ASSERT_TRUE(FieldFromText(FindField(*h, "target", error), "Far Away", error)) << error;
    // A reference is set by the object's name and, once set, is written in quotes.
    EXPECT_EQ(FieldToText(FindField(*h, "target", error)), "\"Far Away\"");

    FieldRef coins = FindField(*h, "profile.coins", error);
    // The whole text must be a number; the leading 12 is not stored.
    EXPECT_FALSE(FieldFromText(coins, "12abc", error));
    EXPECT_EQ(h->profile.coins, -2147483647 - 1);
    EXPECT_FALSE(FieldFromText(FindField(*h, "target", error), "Nowhere", error));
    EXPECT_EQ(error, "no object 'Nowhere'");

    // Each error names the step of the path that could not be followed. The component's type is
    // added when the first step is the unknown one.
    EXPECT_FALSE(FindField(*h, "profile.history.5.item", error));
    EXPECT_EQ(error, "no element '5' in a list of 2");
    EXPECT_FALSE(FindField(*h, "profile.daily.colour", error));
    EXPECT_EQ(error, "no field 'colour'");
    EXPECT_FALSE(FindField(*h, "profile.coins.value", error));
    EXPECT_EQ(error, "'coins' has no fields");
    EXPECT_FALSE(FindField(*h, "nothing", error));
    EXPECT_EQ(error, "no field 'nothing' on RfHolder");
}

} // namespace
