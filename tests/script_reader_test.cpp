// A replay script read a piece at a time, as it comes from its file, reads exactly as the whole text
// does, wherever the pieces break; a line too long is refused as soon as it is seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/replay_script.h"

namespace {

struct Read {
    bool ok = false;
    std::vector<std::string> events;  // "frame kind key x y"
    std::int64_t lastFrame = -1;
    std::string error;
    bool operator==(const Read&) const = default;
};

Read Summary(const std::optional<replay::Script>& script, const std::string& error) {
    Read read;
    read.ok = script.has_value();
    read.error = error;
    if (script) {
        for (const replay::Event& e : script->events) {
            read.events.push_back(std::to_string(e.frame) + " " + std::to_string(static_cast<int>(e.kind)) +
                                  " " + std::to_string(e.key) + " " + std::to_string(e.x) + " " +
                                  std::to_string(e.y));
        }
        read.lastFrame = script->lastFrame;
    }
    return read;
}

Read InPieces(const std::string& text, std::size_t size) {
    replay::ScriptReader reader("s.txt");
    for (std::size_t at = 0; at < text.size(); at += size) {
        if (!reader.Take(std::string_view(text).substr(at, size))) {
            break;
        }
    }
    const auto script = reader.Finish();
    return Summary(script, reader.Error());
}

TEST(ScriptReader, PiecesOfAnySizeReadAsTheWholeText) {
    const std::string scripts[] = {
        "# a run\n10 down ENTER\n14 up ENTER\n20 click 300 600\n20 click 1 2\n400 end\n",
        "5 down D\r\n6 up D\r\n7 end",  // CRLF, and no line feed at the end
        "\n\n   \n# only comments\n",
        "3 down Q\n",                                          // refused on line 1
        "1 down D\n\n2 up D\n1 down A\n",                      // refused on line 4
        "1 down D\n" + std::string(5000, 'x') + "\n2 up D\n",  // a line too long, refused on line 2
        "5 end\n6 down D\n",
    };
    for (const std::string& text : scripts) {
        std::string error;
        const auto whole = replay::ParseScript(text, "s.txt", error);
        const Read expected = Summary(whole, error);
        for (const std::size_t size :
             {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, std::size_t{65536}}) {
            EXPECT_EQ(InPieces(text, size), expected) << "pieces of " << size << " of:\n" << text;
        }
    }
}

TEST(ScriptReader, ALineTooLongIsRefusedAtItsLineHoweverLongItRuns) {
    replay::ScriptReader reader("s.txt");
    ASSERT_TRUE(reader.Take("1 down D\n2 up D\n"));
    const std::string piece(65536, 'x');
    bool refused = false;
    // Sixty megabytes of one line: refused within its first pieces, nothing more of it kept.
    for (int i = 0; i < 1000 && !refused; ++i) {
        refused = !reader.Take(piece);
        EXPECT_LT(i, 1) << "read on past the line's limit";
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(reader.Finish().has_value());
    EXPECT_EQ(reader.Error(), "s.txt:3: the line is longer than 4096 characters");
}

// A script names its rules before its first event, or plays those of every older run.
TEST(ScriptReader, TheRulesLineComesFirstAndNamesOneOfTheTwoSets) {
    const struct {
        const char* text;
        std::optional<RuleSet> rules;  // none: refused with error
        const char* error;
    } cases[] = {
        {"0 down D\n9 end\n", RuleSet::Rules1030, ""},
        {"rules 1030\n0 down D\n", RuleSet::Rules1030, ""},
        {"# a run\n\nrules mended\r\n0 down D\n", RuleSet::Mended, ""},
        {"rules mended\n", RuleSet::Mended, ""},
        {"0 down D\nrules mended\n", std::nullopt, "s.txt:2: \"rules\" comes once, before the first event"},
        {"rules 1030\nrules mended\n", std::nullopt, "s.txt:2: \"rules\" comes once, before the first event"},
        {"rules classic\n", std::nullopt, "s.txt:1: \"rules\" takes one name: 1030 or mended"},
        {"rules\n", std::nullopt, "s.txt:1: \"rules\" takes one name: 1030 or mended"},
        {"rules mended 1030\n", std::nullopt, "s.txt:1: \"rules\" takes one name: 1030 or mended"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<replay::Script> script = replay::ParseScript(c.text, "s.txt", error);
        EXPECT_EQ(script.has_value(), c.rules.has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (script && c.rules) {
            EXPECT_EQ(script->rules, *c.rules) << c.text;
        }
    }
}

}  // namespace
