/*
 * Feeds JSON text to AnimatorController::Parse and checks both outcomes. A table of faulty assets
 * must each give a null controller and an error containing the expected wording, then one sound
 * asset must load with its states, transition and defaults in place.
 */
#include <string>
#include <gtest/gtest.h>
#include "platform/graphics/Animator.h"

namespace dp {
namespace {

// Whatever an animator asset holds, reading it gives a controller or an error saying what is wrong; a value
// of the wrong kind once stopped the game with an uncaught exception.
TEST(AnimatorRead, AWrongValueIsAnErrorNamingIt) {
    // The brackets balance, so depth is the only fault: 70 arrays inside the outer object make 71
    // levels, over the limit of 64.
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    // Each row pairs an asset with a fragment of its error. The 1e39 row is a well-formed number,
    // but it exceeds the largest float, about 3.4e38, and so is refused like a text.
    const struct {
        std::string text, error;
    } cases[] = {
        {R"({"states":[""]})", "an entry of 'states' is not an object"},
        {R"({"states":[{"name":5}]})", "a state's 'name' is not a text"},
        {R"({"states":[{"name":"A","length":"long"}]})", "a state's 'length' is not a number"},
        {R"({"states":[{"name":"A","length":1e39}]})", "a state's 'length' is not a number"},
        {R"({"states":[{"name":"A","loop":1}]})", "a state's 'loop' is not true or false"},
        {R"({"states":[{"name":"A"}],"parameters":{}})", "'parameters' is not an array"},
        {R"({"states":[{"name":"A"}],"parameters":[{"name":"p","default":[]}]})",
         "a parameter's 'default' is not a number"},
        {R"({"states":[{"name":"A"}],"defaultState":7})", "'defaultState' is not a text"},
        {R"({"states":[{"name":"A"}],"transitions":[{"to":"A","conditions":[{"parameter":true}]}]})",
         "transition * -> A: a condition's 'parameter' is not a text"},
        {R"({"states":[{"name":"A"}],"transitions":[{"to":"A","exitTime":null}]})",
         "a transition's 'exitTime' is not a number"},
        {"{\"states\":[{\"name\":\"A\"}],\"x\":" + deep + "}", "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse("t", c.text, error), nullptr) << c.text;
        // Searching for the fragment lets the message carry further context around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }
    std::string error;
    const auto ok = AnimatorController::Parse(
        "t", R"({"states":[{"name":"A","length":2,"loop":false},{"name":"B"}],"parameters":[{"name":"go"}],
               "transitions":[{"from":"A","to":"B","conditions":[{"parameter":"go"}]}]})",
        error);
    ASSERT_NE(ok, nullptr) << error;
    // The asset names no defaultState, so the first state listed is expected to take that role.
    EXPECT_EQ(ok->defaultState, "A");
    EXPECT_EQ(ok->states[0].length, 2.0f);
    EXPECT_FALSE(ok->states[0].loop);
    ASSERT_EQ(ok->transitions.size(), 1u);
    EXPECT_EQ(ok->transitions[0].conditions.size(), 1u);
}

} // namespace
} // namespace dp
