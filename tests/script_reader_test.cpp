// A replay script read a piece at a time, as it comes from its file, reads exactly as the whole text
// does, wherever the pieces break; a line too long is refused as soon as it is seen. Played as it is
// read, it is read no further than the passes need.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "replay/replay_script.h"
#include "replay/script_feed.h"

namespace {

struct Read {
    bool ok = false;
    std::vector<std::string> events;  // "frame kind key x y"
    std::int64_t lastFrame = -1;
    RuleSet rules = RuleSet::Rules1030;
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
        read.rules = script->rules;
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

const std::string kScripts[] = {
    "# a run\n10 down ENTER\n14 up ENTER\n20 click 300 600\n20 click 1 2\n400 end\n",
    "5 down D\r\n6 up D\r\n7 end",  // CRLF, and no line feed at the end
    "\n\n   \n# only comments\n",
    "rules mended\n0 down D\n3 up D\n3 down A\n",
    "3 down Q\n",                                          // refused on line 1
    "1 down D\n\n2 up D\n1 down A\n",                      // refused on line 4
    "1 down D\n" + std::string(5000, 'x') + "\n2 up D\n",  // a line too long, refused on line 2
    "0 down D\nrules mended\n",                            // rules too late, refused on line 2
    "5 end\n6 down D\n",                                   // refused on line 2, after its end
};
const std::size_t kPieceSizes[] = {1, 2, 7, 4096, 65536};

// A source handing out text in pieces of size, counting the bytes it gave.
replay::ScriptFeed::Source PiecesOf(const std::string& text, std::size_t size, std::size_t* given = nullptr) {
    return [text, size, given, at = std::size_t{0}](std::string_view& piece, std::string&) mutable {
        piece = std::string_view(text).substr(std::min(at, text.size()), size);
        at += piece.size();
        if (given != nullptr) {
            *given += piece.size();
        }
        return true;
    };
}

// The script as a feed reads it: every event, its rules, and its last frame, or the error.
Read Fed(replay::ScriptFeed& feed) {
    Read read;
    std::optional<replay::Script> script(std::in_place);
    script->rules = feed.Rules();
    for (const replay::Event* event = feed.Next(); event != nullptr; event = feed.Next()) {
        script->events.push_back(*event);
        script->lastFrame = event->frame;
        feed.Take();
    }
    if (feed.Refused()) {
        script.reset();
    }
    return Summary(script, feed.Error());
}

TEST(ScriptReader, PiecesOfAnySizeReadAsTheWholeText) {
    for (const std::string& text : kScripts) {
        std::string error;
        const auto whole = replay::ParseScript(text, "s.txt", error);
        const Read expected = Summary(whole, error);
        for (const std::size_t size : kPieceSizes) {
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

// Checking a script keeps none of its events: what is left is what the run needs before its first
// pass, its rules and its last frame, and the same refusals.
TEST(ScriptReader, KeepingNothingChecksAsKeepingEverything) {
    for (const std::string& text : kScripts) {
        std::string error;
        const auto whole = replay::ParseScript(text, "s.txt", error);
        replay::ScriptReader checker("s.txt", replay::ScriptReader::Keep::Nothing);
        checker.Take(text);
        const auto checked = checker.Finish();
        ASSERT_EQ(checked.has_value(), whole.has_value()) << text;
        EXPECT_EQ(checker.Error(), error) << text;
        if (checked) {
            EXPECT_TRUE(checked->events.empty()) << text;
            EXPECT_EQ(checked->lastFrame, whole->lastFrame) << text;
            EXPECT_EQ(checked->rules, whole->rules) << text;
        }
    }
}

// Played as it is read, in pieces of any size, a script gives the events, rules and refusals it gives
// read whole; but what follows its "end" is never read, so a line there is never refused.
TEST(ScriptFeed, ReadsAsTheWholeTextButForWhatFollowsTheEnd) {
    for (const std::string& text : kScripts) {
        std::string error;
        const auto whole = replay::ParseScript(text, "s.txt", error);
        Read expected = Summary(whole, error);
        if (text.starts_with("5 end\n")) {
            expected = Summary(replay::ParseScript("5 end\n", "s.txt", error), error);
        }
        for (const std::size_t size : kPieceSizes) {
            replay::ScriptFeed feed("s.txt", PiecesOf(text, size));
            EXPECT_EQ(Fed(feed), expected) << "pieces of " << size << " of:\n" << text;
        }
    }
}

// Pass by pass: the events of each pass handed over before it, and the passes those of ScriptReader's
// last frame: up to "end", else up to the last event; a bad line stops them where it is read.
TEST(ScriptFeed, GivesEachPassItsEventsAndEndsAtTheScriptsLastPass) {
    const struct {
        const char* text;
        std::vector<std::string> passes;  // for each pass run, its events' frames and kinds
    } cases[] = {
        {"1 down D\n1 up D\n3 click 4 5\n", {"", "1:0 1:1", "", "3:2"}},
        {"0 down D\n4 end\n", {"0:0", "", "", "", "4:3"}},
        {"# nothing\n", {}},
        {"2 end\n", {"", "", "2:3"}},
        {"0 down D\n2 up D\n3 jump\n", {"0:0", ""}},  // pass 2 waits on line 3, which is refused
    };
    for (const auto& c : cases) {
        for (const std::size_t size : kPieceSizes) {
            replay::ScriptFeed feed("s.txt", PiecesOf(c.text, size));
            std::vector<std::string> passes;
            for (std::int64_t frame = 0; frame < 100; ++frame) {
                std::string events;
                const bool runs = feed.Pass(frame, [&events](const replay::Event& e) {
                    events += (events.empty() ? "" : " ") + std::to_string(e.frame) + ":" +
                              std::to_string(static_cast<int>(e.kind));
                });
                if (!runs) {
                    break;
                }
                passes.push_back(events);
            }
            EXPECT_EQ(passes, c.passes) << "pieces of " << size << " of:\n" << c.text;
        }
    }
}

// A script that never ends, played for a few passes, is read no further than the event after the
// last pass's: a piece or so, whatever lies beyond; after "end", not at all.
TEST(ScriptFeed, ReadsNoFurtherThanThePassesNeed) {
    std::int64_t frame = 0;
    std::size_t given = 0;
    replay::ScriptFeed endless("s.txt", [&frame, &given](std::string_view& piece, std::string&) {
        static std::string lines;
        lines = std::to_string(frame) + " down D\n" + std::to_string(frame) + " up D\n";
        ++frame;
        piece = lines;
        given += piece.size();
        return true;
    });
    for (std::int64_t pass = 0; pass < 600; ++pass) {
        std::size_t events = 0;
        ASSERT_TRUE(endless.Pass(pass, [&events](const replay::Event&) { ++events; })) << pass;
        EXPECT_EQ(events, 2u) << pass;
    }
    EXPECT_EQ(frame, 601) << "read as far as the event after pass 599's";

    bool readPastTheEnd = false;
    const std::string head = "0 down D\n3 end\n";
    replay::ScriptFeed ended(
        "s.txt", [&head, &readPastTheEnd, calls = 0](std::string_view& piece, std::string&) mutable {
            readPastTheEnd = readPastTheEnd || calls > 0;
            piece = calls++ == 0 ? std::string_view(head) : std::string_view("9 down Q\n");
            return true;
        });
    std::int64_t passes = 0;
    while (ended.Pass(passes, [](const replay::Event&) {})) {
        ++passes;
    }
    EXPECT_EQ(passes, 4);
    EXPECT_FALSE(ended.Refused()) << ended.Error();
    EXPECT_FALSE(readPastTheEnd);
}

// A script that cannot be read on the way is refused where it stands, naming the file.
TEST(ScriptFeed, AFailedReadRefusesTheScript) {
    replay::ScriptFeed feed("s.txt", [calls = 0](std::string_view& piece, std::string& error) mutable {
        if (calls++ == 0) {
            piece = "0 down D\n";
            return true;
        }
        error = "cannot be read (Input/output error)";
        return false;
    });
    EXPECT_FALSE(feed.Pass(0, [](const replay::Event&) {}));
    EXPECT_TRUE(feed.Refused());
    EXPECT_EQ(feed.Error(), "s.txt:0: cannot be read (Input/output error)");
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
