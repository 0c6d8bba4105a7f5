// Hostile JSON input: what a broken save, scene value or scenario line can hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Serialize.h"
#include "platform/EngineFixture.h"

using namespace dp;

namespace {

// The record the reading tests fill: text, an integer, both float widths, a vector and a list, so
// that each kind of mismatch below has a member to meet. The initial values matter, because a
// member missing from the text keeps them.
struct JsSave {
    std::string name;
    int32_t coins = 0;
    float volume = 0;
    double playTime = 0;
    glm::vec3 spawn{0.0f};
    std::vector<std::string> weapons;
    bool operator==(const JsSave&) const = default;
    void Describe(Fields& f) {
        f("name", name);
        f("coins", coins);
        f("volume", volume);
        f("playTime", playTime);
        f("spawn", spawn);
        f("weapons", weapons);
    }
};

// Builds well-formed arrays inside one another: depth 3 around "1" gives [[[1]]], and with nothing
// inside, the innermost array is empty.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The one problem a lenient read of `text` reports, or why it failed.
std::string ProblemOf(const std::string& text) {
    JsSave out;
    std::string error;
    std::vector<std::string> problems;
    // Passing a problem list makes the read lenient: a wrong member is noted there and the call
    // still succeeds. It returns false when the text as a whole is refused, for broken syntax or
    // too much depth.
    if (!FromJsonText(text, out, error, &problems)) return "failed: " + error;
    // Any count other than one comes back as, say, "2 problems", so a caller searching for
    // particular words fails and shows the count.
    return problems.size() == 1 ? problems[0] : std::to_string(problems.size()) + " problems";
}

} // namespace

// Puts the record inside a component, so that paths such as "save.weapons" can reach one member of
// it through the field lookup.
class JsHolder : public Component {
public:
    JsSave save;
    static void Describe(TypeInfo<JsHolder>& t) { t.Field("save", &JsHolder::save); }
};
DP_COMPONENT(JsHolder);

namespace {

class JsonInputTest : public dptest::EngineTest {};

TEST_F(JsonInputTest, DeepInputIsRefusedBeforeAnythingRecursiveMeetsIt) {
    JsSave out;
    std::string error;
    // The brackets are balanced, so depth is the one thing wrong with this text.
    EXPECT_FALSE(FromJsonText("{\"name\": " + Nested(100000) + "}", out, error));
    EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;

    // The record itself is the first level.
    EXPECT_NE(ProblemOf("{\"name\": " + Nested(63) + "}").find("'name'"), std::string::npos);
    // One level for the record and 63 for the arrays make 64, which is still read and reported as
    // a wrong member. With 64 arrays it is 65 levels and the whole read fails. A search backwards
    // from position 0 can match at the start alone, so this tests the prefix.
    EXPECT_EQ(ProblemOf("{\"name\": " + Nested(64) + "}").rfind("failed: ", 0), 0u);
    // Brackets inside a string are text, however many.
    EXPECT_TRUE(FromJsonText("{\"name\": \"" + std::string(100000, '[') + "\\\"]\"}", out, error)) << error;
    // The string ends in an escaped quote and a bracket. A depth count that took that quote for
    // the end of the string would go on to count the bracket after it.
    EXPECT_EQ(out.name, std::string(100000, '[') + "\"]");

    auto* holder = GameObject::Create("Holder")->AddComponent<JsHolder>();
    FieldRef weapons = FindField(*holder, "save.weapons", error);
    ASSERT_TRUE(weapons) << error;
    // The same limit guards text given to a single field, which does not pass through the record's
    // reader.
    EXPECT_FALSE(FieldFromText(weapons, Nested(100000), error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST_F(JsonInputTest, AWrongValueIsDescribedByItsKindAndSizeOnly) {
    struct Case {
        std::string member, says;
    };
    // Sizes are those of the offending value itself. The long string is 1 << 20 = 1048576 bytes.
    // Sixty arrays inside the record make 61 levels, within the limit, and the outermost holds one
    // element although the innermost holds two.
    const std::vector<Case> cases = {
        {"\"coins\": \"lots\"", "'coins' must be a 32-bit integer, not a string of 4 bytes"},
        {"\"coins\": 3000000000", "not 3000000000"},
        {"\"name\": [1, 2, 3]", "not an array of 3 elements"},
        {"\"name\": {\"first\": \"Ana\"}", "not an object of 1 member"},
        {"\"name\": null", "not null"},
        {"\"weapons\": \"" + std::string(1 << 20, 'w') + "\"", "not a string of 1048576 bytes"},
        {"\"name\": " + Nested(60, "\"" + std::string(100000, '1') + "\", 2"), "not an array of 1 element"},
        // Text that breaks off is quoted only so far.
        {"\"coins\": " + std::string(100000, '1'),
         "failed: [json.exception.out_of_range.406] number overflow"},
    };
    for (const Case& c : cases) {
        const std::string problem = ProblemOf("{" + c.member + "}");
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem.substr(0, 300);
        // Some inputs here are a megabyte long, so the bound proves that a message carries the
        // kind and size of a value and not its content.
        EXPECT_LE(problem.size(), 220u) << "bounded, whatever the input";
    }
}

TEST_F(JsonInputTest, NumbersMustBeFiniteAndFitTheirField) {
    // 1e39 and -3.5e38 fit a double but not a float, whose largest value is about 3.4028e38. 1e400
    // does not even fit a double.
    for (const char* member :
         {"\"volume\": 1e39", "\"volume\": -3.5e38", "\"spawn\": [5, 1e39, 5]", "\"playTime\": 1e400"}) {
        JsSave out;
        out.volume = 0.25f;
        std::string error;
        std::vector<std::string> problems;
        const bool read = FromJsonText(std::string("{") + member + "}", out, error, &problems);
        // Either outcome is accepted: a value too large for its field is one noted problem, while
        // a number too large for the parser fails the whole text with an error.
        EXPECT_TRUE(read ? problems.size() == 1 : !error.empty()) << member;
        EXPECT_EQ(out.volume, 0.25f) << member;
        // The fives beside the bad component are valid, yet none of them may be stored: a vector
        // is taken whole or not at all.
        EXPECT_EQ(out.spawn, glm::vec3(0.0f)) << member;
    }
    JsSave big;
    std::string error;
    ASSERT_TRUE(FromJsonText("{\"volume\": 3.4e38, \"playTime\": 1e300}", big, error)) << error;
    // Just below the float limit, to show that the range check does not refuse large values that
    // fit.
    EXPECT_EQ(big.volume, 3.4e38f);
    EXPECT_EQ(big.playTime, 1e300);

    auto* holder = GameObject::Create("Holder")->AddComponent<JsHolder>();
    holder->save.volume = 0.5f;
    FieldRef volume = FindField(*holder, "save.volume", error);
    // Common number parsers accept these words, so they have to be refused explicitly, and a
    // refusal must leave the field's old value in place.
    for (const char* text : {"nan", "-nan", "inf", "-inf", "infinity", "1e39"}) {
        EXPECT_FALSE(FieldFromText(volume, text, error)) << text;
        EXPECT_EQ(holder->save.volume, 0.5f) << text;
    }
    Arg arg;
    EXPECT_FALSE(ParseArg("nan", ArgKind::Float, arg)) << "nor as a method's argument";
    EXPECT_TRUE(ParseArg("-2.5", ArgKind::Float, arg));
    FieldRef spawn = FindField(*holder, "save.spawn", error);
    EXPECT_FALSE(FieldFromText(spawn, "[1, 1e39, 2]", error));
    EXPECT_TRUE(FieldFromText(volume, "0.75", error)) << error;
    EXPECT_EQ(holder->save.volume, 0.75f);
}

TEST_F(JsonInputTest, AWrongMemberTakesTheFallbackValueAndAMissingOneStaysAtZero) {
    JsSave fallback;
    fallback.name = "Player0001";
    fallback.coins = 100000;
    fallback.volume = 0.7f;
    fallback.weapons = {"Pistol"};
    JsSave out;
    std::string error;
    std::vector<std::string> problems;
    // Three members are present but wrong: text for a number, a float out of range and a vector
    // with two of its three components. The weapons are good, and the name is not there at all.
    ASSERT_TRUE(FromJsonText(R"({"coins": "lots", "volume": 1e39, "weapons": ["Rifle"], "spawn": [1, 2]})",
                             out, error, &problems, &fallback))
        << error;
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(out.coins, 100000);
    EXPECT_EQ(out.volume, 0.7f);
    EXPECT_EQ(out.spawn, fallback.spawn);
    EXPECT_EQ(out.weapons, (std::vector<std::string>{"Rifle"})) << "a good member is read";
    // The fallback's name is "Player0001", so an empty name proves that the fallback is not copied
    // in for members the text leaves out.
    EXPECT_EQ(out.name, "") << "a missing member is not a wrong one";
}

// A record read from a file cannot hold a reference or a hook (no scene to find their objects in): each is a
// wrong member, and takes the fallback's target and wired listeners.
struct JsLinked {
    int32_t count = 0;
    Ref<GameObject> target;
    Hook<> onDone;
    void Describe(Fields& f) {
        f("count", count);
        f("target", target);
        f("onDone", onDone);
    }
};

TEST_F(JsonInputTest, AWrongReferenceOrHookTakesTheFallbacksTargetAndListeners) {
    GameObject* spot = GameObject::Create("Spot");
    JsLinked fallback;
    fallback.target = Ref<GameObject>(spot);
    // Invoking this listener switches Spot off, which is the visible effect the last check looks
    // for.
    fallback.onDone.persistent.push_back({Ref<GameObject>(spot), "GameObject", "SetActive", true, false});
    JsLinked out;
    std::string error;
    std::vector<std::string> problems;
    ASSERT_TRUE(
        FromJsonText(R"({"count": 2, "target": "Spot", "onDone": []})", out, error, &problems, &fallback))
        << error;
    // An object called Spot does exist, and its name is still counted as a wrong value for the
    // reference. The other problem is the hook; the count is read normally.
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(out.count, 2);
    EXPECT_EQ(out.target.get(), spot);
    ASSERT_EQ(out.onDone.persistent.size(), 1u);
    out.onDone.Invoke();
    EXPECT_FALSE(spot->activeSelf()) << "the restored listener is wired to the fallback's target";
}

TEST_F(JsonInputTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    JsSave save;
    // The bytes FF and FE never occur in UTF-8, so each becomes its own replacement character, EF
    // BF BD. C3 opens a two-byte sequence that is never finished and becomes one.
    save.name = "Ana\xFF\xFE";
    save.weapons = {"\xC3"};
    std::string text;
    ASSERT_NO_THROW(text = ToJsonText(save));
    EXPECT_NE(text.find("\"Ana\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << text;
    JsSave back;
    std::string error;
    EXPECT_TRUE(FromJsonText(text, back, error)) << error;
    EXPECT_EQ(back.weapons, (std::vector<std::string>{"\xEF\xBF\xBD"}));

    auto* holder = GameObject::Create("Holder")->AddComponent<JsHolder>();
    FieldRef name = FindField(*holder, "save.name", error);
    // A string field takes its text as it stands, without JSON quotes. The bad byte is replaced on
    // the way in, so the stored value is already valid UTF-8.
    ASSERT_TRUE(FieldFromText(name, "Bo\xC3", error)) << error;
    EXPECT_EQ(holder->save.name, "Bo\xEF\xBF\xBD");
    EXPECT_NO_THROW(FieldToText(FindField(*holder, "save", error)));
}

} // namespace
