/*
 * Checks that byte strings are repaired into valid UTF-8, that prefix lengths never split a
 * character, and that a text input applies its limit in characters. The first two are plain
 * functions tested directly; the text input needs an engine for its game object.
 */
#include "platform/engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/ui/Controls.h"

namespace {

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
        const char* why;
    };
    // Each byte of a rejected sequence gets its own replacement character: the two bytes left of a
    // cut-off euro sign yield two, not one.
    const std::vector<Case> cases = {
        {"Ana", "Ana", "plain"},
        {"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x9A\x97", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x9A\x97",
         "2-, 3-, 4-byte"},
        {std::string("a\0b", 3), std::string("a\0b", 3), "a NUL is a character"},
        {"a\xFF"
         "b",
         "a" + fffd + "b", "a byte no sequence starts with"},
        {"\x80", fffd, "a stray continuation byte"},
        {"\xC0\xAF", fffd + fffd, "an overlong form"},
        {"\xE0\x80\xAF", fffd + fffd + fffd, "an overlong 3-byte form"},
        {"\xED\xA0\x80", fffd + fffd + fffd, "a surrogate"},
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, "past U+10FFFF"},
        {"ok\xE2\x82", "ok" + fffd + fffd, "cut short at the end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dp::ValidUtf8(c.in), c.out) << c.why;
}

TEST(Utf8Test, PrefixesEndOnCharacterBoundaries) {
    const std::string text = "a\xC3\xAB\xE2\x82\xAC\xF0\x9F\x9A\x97z"; // a, e-diaeresis, euro, car, z
    // Indexed by character count: the characters take 1, 2, 3, 4 and 1 bytes, giving the running
    // sums 1, 3, 6, 10 and 11. Asking for a sixth stays at 11, the end of the text.
    const std::vector<size_t> bytes = {0, 1, 3, 6, 10, 11, 11};
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(dp::Utf8PrefixLength(text, n), bytes[n]) << n << " characters";
    EXPECT_EQ(dp::Utf8PrefixLength("\xFF\xFF"
                                   "a",
                                   2),
              2u)
        << "a stray byte counts as one";
}

class TextInputTest : public dptest::EngineTest {};

TEST_F(TextInputTest, TheCharacterLimitCountsCharactersNotBytes) {
    auto* input = dp::GameObject::Create("Name")->AddComponent<dp::TextInput>();
    input->characterLimit = 3;
    input->SetText("\xC3\xA9t\xC3\xA9s"); // "etes" with accents: 4 characters, 6 bytes
    EXPECT_EQ(input->text, "\xC3\xA9t\xC3\xA9");
    // Four characters of 4 bytes each are cut to three, which keeps 12 bytes.
    input->SetText("\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97");
    EXPECT_EQ(input->text, "\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97\xF0\x9F\x9A\x97");
    // Zero switches the limit off instead of emptying the text.
    input->characterLimit = 0;
    input->SetText("no limit at all");
    EXPECT_EQ(input->text, "no limit at all");
}

} // namespace
