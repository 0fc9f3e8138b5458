// A line's characters as a player sees them: whole UTF-8 letters count once, and so does every byte
// that is not valid UTF-8; and how a message shows each.
#include "level/line_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LineCharacters, CountsWholeLettersAndEachStrayByte) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> shown;  // each character, as a message shows it
    } cases[] = {
        {"ASCII", "#x y", {"\"#\"", "\"x\"", "\" \"", "\"y\""}},
        {"nothing", "", {}},
        {"two bytes", "\xC3\xA9!", {"\"\xC3\xA9\" (U+00E9)", "\"!\""}},
        {"three bytes", "\xE2\x96\x88", {"\"\xE2\x96\x88\" (U+2588)"}},
        {"four bytes", "\xF0\x9F\x99\x82", {"\"\xF0\x9F\x99\x82\" (U+1F642)"}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {"\"\xF4\x8F\xBF\xBF\" (U+10FFFF)"}},
        {"control bytes",
         std::string("\0\t\r\x1B\x7F", 5),
         {"\"\\x00\"", "\"\\x09\"", "\"\\x0D\"", "\"\\x1B\"", "\"\\x7F\""}},
        {"a quote and a backslash", "\"\\", {"\"\\x22\"", "\"\\x5C\""}},
        {"a byte that starts nothing", "\x80\xBF", {"\"\\x80\"", "\"\\xBF\""}},
        {"a letter cut short", "\xE2\x96#", {"\"\\xE2\"", "\"\\x96\"", "\"#\""}},
        {"a letter cut by the end", "#\xF0\x9F\x99", {"\"#\"", "\"\\xF0\"", "\"\\x9F\"", "\"\\x99\""}},
        {"an overlong slash", "\xC0\xAF", {"\"\\xC0\"", "\"\\xAF\""}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {"\"\\xE0\"", "\"\\x80\"", "\"\\xAF\""}},
        {"a surrogate", "\xED\xA0\x80", {"\"\\xED\"", "\"\\xA0\"", "\"\\x80\""}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {"\"\\xF4\"", "\"\\x90\"", "\"\\x80\"", "\"\\x80\""}},
        {"a byte no letter starts", "\xFF\xFE", {"\"\\xFF\"", "\"\\xFE\""}},
        // Shown by code point alone: these show as nothing, or change the text around them.
        {"a C1 control", "\xC2\x85", {"U+0085"}},
        {"a no-break space", "\xC2\xA0", {"\"\xC2\xA0\" (U+00A0)"}},
        {"a zero-width space", "\xE2\x80\x8B", {"U+200B"}},
        {"a right-to-left override", "\xE2\x80\xAE", {"U+202E"}},
        {"a byte order mark", "\xEF\xBB\xBF#", {"U+FEFF", "\"#\""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> shown;
        for (std::size_t i = 0, size = 0; i < c.text.size(); i += size) {
            size = CharacterSize(c.text, i);
            ASSERT_GE(size, 1u) << c.name;
            shown.push_back(ShownCharacter(std::string_view(c.text).substr(i, size)));
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(CountCharacters(c.text), c.shown.size()) << c.name;
    }
}

}  // namespace
