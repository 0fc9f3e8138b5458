// The options the game, the editor and the replay program share: each read the same way, with the
// same words for a missing or a bad value, and only where a program takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Holds the outcome of one call by value, so a test can read it after the argument array built for
// that call is gone.
struct Taken {
    bool taken = false;
    std::string error;
    int next = 0;  // where the reading goes on
    SharedOptions options;
};

// Runs one call of TakeSharedOption on a made-up command line. The words come by value because the
// call needs writable char pointers into them. The default mask leaves out OPTION_SOUND, so the
// sound tests pass their own.
Taken Take(std::vector<std::string> words,
           unsigned accepted = OPTION_ASSETS | OPTION_MAPS | OPTION_LEVEL | OPTION_RENDERER) {
    // Index 0 belongs to the program name, so reading starts at 1. The insertion must come before
    // the pointers are gathered, as it can move the strings.
    words.insert(words.begin(), "program");
    std::vector<char*> argv;
    // By reference: data() of a copy would dangle once its turn of the loop ended.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    Taken out;
    int i = 1;
    out.taken =
        TakeSharedOption(static_cast<int>(argv.size()), argv.data(), i, accepted, out.options, out.error);
    // Adds the step a caller's loop would make. For "--maps p.txt --fly" the call moves i from 1
    // to 2, the value, so next is 3, the index of "--fly".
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
    // The numbers cover no digits at all, digits with a tail, an empty word and a value too large
    // for an int.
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
        // A bad value still counts as taken: the option was recognised, so a caller has to look at
        // error as well as at the result.
        EXPECT_TRUE(taken.taken) << c.error;
        EXPECT_EQ(taken.error, c.error);
    }
}

TEST(SharedOptions, OtherWordsAndOptionsAProgramDoesNotTakeAreLeftToIt) {
    // The last case shows that a value joined on with "=" is not read as the option.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"--fly"}, {"script.txt"}, {"--maps=p.txt"}}) {
        const Taken taken = Take(words);
        EXPECT_FALSE(taken.taken) << words[0];
        EXPECT_TRUE(taken.error.empty());
    }
    // The mask lacks OPTION_RENDERER, so even a valid value leaves the renderer at Automatic.
    const Taken renderer = Take({"--renderer", "software"}, OPTION_ASSETS | OPTION_MAPS | OPTION_LEVEL);
    EXPECT_FALSE(renderer.taken) << "the replay program draws headless only";
    EXPECT_EQ(renderer.options.renderer, RendererChoice::Automatic);
}

TEST(SharedOptions, SoundOptionsTakeAVolumeFrom0To100AndMuteTakesNone) {
    constexpr unsigned kSound = OPTION_SOUND;
    const Taken mute = Take({"--mute", "script.txt"}, kSound);
    EXPECT_TRUE(mute.taken);
    EXPECT_TRUE(mute.options.sound.muted);
    EXPECT_EQ(mute.next, 2) << "--mute takes no value: the next word is left to the program";
    EXPECT_EQ(Take({"--music-volume", "0"}, kSound).options.sound.musicVolume, 0);
    EXPECT_EQ(Take({"--effects-volume", "100"}, kSound).options.sound.effectsVolume, 100);
    const SoundSettings untouched = Take({"--music-volume", "35"}, kSound).options.sound;
    EXPECT_EQ(untouched.musicVolume, 35);
    EXPECT_EQ(untouched.effectsVolume, SoundSettings{}.effectsVolume) << "one volume leaves the other";
    EXPECT_FALSE(untouched.muted);
    // 101 and -1 lie just outside the range. "-1" is also read as the value despite its leading
    // dash, not as another option.
    const struct {
        std::vector<std::string> words;
        std::string error;
    } bad[] = {
        {{"--music-volume"}, "--music-volume needs a value"},
        {{"--music-volume", "101"}, "--music-volume takes a volume from 0 to 100, not \"101\""},
        {{"--effects-volume", "-1"}, "--effects-volume takes a volume from 0 to 100, not \"-1\""},
        {{"--effects-volume", "loud"}, "--effects-volume takes a volume from 0 to 100, not \"loud\""},
        {{"--music-volume", "5%"}, "--music-volume takes a volume from 0 to 100, not \"5%\""},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(Take(c.words, kSound).error, c.error);
    }
    // Here the default mask applies, without OPTION_SOUND.
    EXPECT_FALSE(Take({"--mute"}).taken) << "only a program that plays sound takes it";
}

// --rules names a set; without it each program plays its own.
TEST(SharedOptions, RulesTakeOneOfTheTwoSets) {
    EXPECT_EQ(Take({"--rules", "1030"}, OPTION_RULES).options.rules, RuleSet::Rules1030);
    EXPECT_EQ(Take({"--rules", "mended"}, OPTION_RULES).options.rules, RuleSet::Mended);
    EXPECT_FALSE(Take({"--level", "2"}).options.rules.has_value());
    for (const std::string value : {"Mended", "1031", ""}) {
        EXPECT_EQ(Take({"--rules", value}, OPTION_RULES).error,
                  "--rules takes 1030 or mended, not \"" + value + "\"");
    }
    EXPECT_EQ(Take({"--rules"}, OPTION_RULES).error, "--rules needs a value");
    EXPECT_FALSE(Take({"--rules", "mended"}).taken) << "only where a program takes it";
}

}  // namespace
