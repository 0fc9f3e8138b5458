// The options the game, the editor and the replay program share: each read the same way, with the
// same words for a missing or a bad value, and only where a program takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

struct Taken {
    bool taken = false;
    std::string error;
    int next = 0;  // where the reading goes on
    SharedOptions options;
};

Taken Take(std::vector<std::string> words,
           unsigned accepted = OPTION_ASSETS | OPTION_MAPS | OPTION_LEVEL | OPTION_RENDERER) {
    words.insert(words.begin(), "program");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    Taken out;
    int i = 1;
    out.taken =
        TakeSharedOption(static_cast<int>(argv.size()), argv.data(), i, accepted, out.options, out.error);
    out.next = i + 1;
    return out;
}

TEST(SharedOptions, EachIsReadWithItsValue) {
    EXPECT_EQ(Take({"--assets", "/a"}).options.assets, "/a");
    EXPECT_EQ(Take({"--maps", "p.txt"}).options.maps, "p.txt");
    EXPECT_EQ(Take({"--level", "12"}).options.level, 12);
    EXPECT_EQ(Take({"--level", "0"}).options.level, 0) << "which numbers count is each program's to say";
    EXPECT_EQ(Take({"--renderer", "software"}).options.renderer, RendererChoice::Software);
    EXPECT_EQ(Take({"--renderer", "accelerated"}).options.renderer, RendererChoice::Accelerated);
    const Taken maps = Take({"--maps", "p.txt", "--fly"});
    EXPECT_TRUE(maps.taken);
    EXPECT_EQ(maps.next, 3) << "the value is used up, the next word is the next option";
}

TEST(SharedOptions, MissingAndBadValuesSayWhatIsWrong) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--maps"}, "--maps needs a value"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "two"}, "--level takes a level number, not \"two\""},
        {{"--level", "3x"}, "--level takes a level number, not \"3x\""},
        {{"--level", ""}, "--level takes a level number, not \"\""},
        {{"--level", "99999999999999999999"}, "--level takes a level number, not \"99999999999999999999\""},
        {{"--renderer", "fast"}, "--renderer takes software or accelerated, not \"fast\""},
    };
    for (const auto& c : cases) {
        const Taken taken = Take(c.words);
        EXPECT_TRUE(taken.taken) << c.error;
        EXPECT_EQ(taken.error, c.error);
    }
}

TEST(SharedOptions, OtherWordsAndOptionsAProgramDoesNotTakeAreLeftToIt) {
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"--fly"}, {"script.txt"}, {"--maps=p.txt"}}) {
        const Taken taken = Take(words);
        EXPECT_FALSE(taken.taken) << words[0];
        EXPECT_TRUE(taken.error.empty());
    }
    const Taken renderer = Take({"--renderer", "software"}, OPTION_ASSETS | OPTION_MAPS | OPTION_LEVEL);
    EXPECT_FALSE(renderer.taken) << "the replay program draws headless only";
    EXPECT_EQ(renderer.options.renderer, RendererChoice::Automatic);
}

}  // namespace
