// A pack's names file: a first line "# title: NAME by AUTHOR" names the pack, and every file without
// one reads as it always has, a level's name a line, whatever its first line holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/pack_names.h"
#include "tests/test_support.h"

namespace {

using Names = std::vector<std::string>;

TEST(PackNames, TheFirstLineNamesThePackOnlyWhenItIsATitleLine) {
    const struct {
        const char* label;
        std::string bytes;
        std::string title;
        std::string author;
        Names levels;
    } cases[] = {
        {"an old file", "First breeze\nOver the wall\n", "", "", {"First breeze", "Over the wall"}},
        {"an old file with an empty line", "\nSecond\r\n", "", "", {"", "Second"}},
        {"an old file whose first level begins with #", "# 1: Warm-up\n#2\n", "", "", {"# 1: Warm-up", "#2"}},
        {"an old file whose first level is called a title, without the colon",
         "# title of the run\n",
         "",
         "",
         {"# title of the run"}},
        {"a title with its author", "# title: Windy Ways by Ana\nFirst\n", "Windy Ways", "Ana", {"First"}},
        {"a title without an author",
         "# title: Windy Ways\nFirst\nSecond",
         "Windy Ways",
         "",
         {"First", "Second"}},
        {"odd spacing, tabs and a capital",
         "  #\tTitle  :   Windy   Ways \t by   Ana  Bell  \r\nFirst\r\n",
         "Windy Ways",
         "Ana Bell",
         {"First"}},
        {"no blanks at all", "#title:Windy\nFirst\n", "Windy", "", {"First"}},
        {"a by of the title's own, then the author's",
         "# title: Stand by Me by Ana\n",
         "Stand by Me",
         "Ana",
         {}},
        {"a by that ends the title", "# title: Passer by\n", "Passer by", "", {}},
        {"By with a capital is the title's", "# title: Stand By Me\n", "Stand By Me", "", {}},
        {"an author and no title", "# title: by Ana\nFirst\n", "", "Ana", {"First"}},
        {"only the title line, with no line end", "# title: Windy Ways by Ana", "Windy Ways", "Ana", {}},
        {"a byte order mark before it",
         "\xEF\xBB\xBF# title: Windy Ways\nFirst\n",
         "Windy Ways",
         "",
         {"First"}},
        {"a title line later is a level's name",
         "First\n# title: Windy Ways\n",
         "",
         "",
         {"First", "# title: Windy Ways"}},
        // How an old file keeps a first level of that name: an empty title line before it.
        {"an empty title line keeps a level called like a title",
         "# title:\n# title: the first one\nSecond\n",
         "",
         "",
         {"# title: the first one", "Second"}},
        {"a title cut to what a screen shows",
         "# title: " + std::string(60, 'W') + " by " + std::string(60, 'a') + "\n",
         std::string(48, 'W'),
         std::string(48, 'a'),
         {}},
        {"control characters dropped", "# title: Windy\x01 Ways by A\x7Fna\n", "Windy Ways", "Ana", {}},
        {"an empty file", "", "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const PackNames names = ParsePackNames(c.bytes);
        EXPECT_EQ(names.title, c.title);
        EXPECT_EQ(names.author, c.author);
        EXPECT_EQ(names.levels, c.levels);
    }
}

// The level select names a pack before it reads it whole: from the start of the file alone, the same
// title as a whole reading gives, and none from a file that has no title line or is not there.
TEST(PackNames, TheTitleIsReadFromTheStartOfTheFileAlone) {
    const std::string names = "# title: Windy Ways by Ana\n" + std::string(1 << 20, 'x') + "\n";
    const std::string pack = testing_support::WriteTempFile("pack_names/windy.txt", "");
    testing_support::WriteFile(PackNamesPath(pack), names);
    const PackNames title = ReadPackTitle(pack);
    EXPECT_EQ(title.title, "Windy Ways");
    EXPECT_EQ(title.author, "Ana");
    EXPECT_EQ(title.levels, Names{});
    const PackNames whole = ReadPackNames(pack);
    EXPECT_EQ(whole.title, title.title);
    EXPECT_EQ(whole.author, title.author);
    EXPECT_EQ(whole.levels.size(), 1u);

    const std::string old = testing_support::WriteTempFile("pack_names/old.txt", "");
    testing_support::WriteFile(PackNamesPath(old), "First\n");
    EXPECT_EQ(ReadPackTitle(old).title, "");
    EXPECT_EQ(ReadPackNames(old).levels, Names{"First"});
    const std::string none = testing_support::WriteTempFile("pack_names/none.txt", "");
    EXPECT_EQ(ReadPackTitle(none).title, "");
    EXPECT_EQ(ReadPackNames(none).levels, Names{});
}

}  // namespace
