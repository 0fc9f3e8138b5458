// Broken and hostile files, as a packager, a modder or an attacker would hand them to the game: it
// must never crash, hang or pass in silence, and a sound file must play exactly as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "level/line_characters.h"
#include "level/map_file.h"
#include "platform/headless/headless.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Quoted;
using testing_support::ReadAll;

// A scratch directory of its own for each case, empty however often the case runs in one process.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::path(testing_support::WriteTempFile("bad/" + name + "/.keep", "")).parent_path();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A copy of the game's assets to spoil.
fs::path AssetCopy(const std::string& name) {
    const fs::path copy = Scratch(name) / "assets";
    fs::copy(DRIFTLE_ASSET_DIR, copy, fs::copy_options::recursive);
    return copy;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Three plain levels: start bottom left, flag bottom right.
std::string SoundLevel() {
    std::string level = "################\n";
    for (int row = 0; row < 9; ++row) {
        level += "#              #\n";
    }
    return level + "# x          y #\n################\n";
}

// A PNG header of the given size and nothing to back it: 33 bytes of signature and IHDR, an IEND.
std::string HeaderOnlyPng(std::uint32_t width, std::uint32_t height) {
    std::string ihdr;
    png_fixture::detail::AppendBigEndian(ihdr, width);
    png_fixture::detail::AppendBigEndian(ihdr, height);
    ihdr += std::string{'\x08', '\x06', '\x00', '\x00', '\x00'};
    std::string png = "\x89PNG\r\n\x1a\n";
    png_fixture::detail::AppendChunk(png, "IHDR", ihdr);
    png_fixture::detail::AppendChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    png_fixture::detail::AppendChunk(png, "IEND", "");
    return png;
}

// A real, compressed, valid PNG of a size the game refuses, written by the game's own encoder.
std::string WriteLargePng(const fs::path& path, int side) {
    headless::Picture picture;
    picture.width = side;
    picture.height = side;
    picture.pixels.assign(static_cast<std::size_t>(side) * side, 0xFFC83232u);
    std::string error;
    EXPECT_TRUE(headless::SavePicturePng(picture, path.string(), error)) << error;
    return path.string();
}

// Places a fan and aims it, so a turned fan is drawn, then plays on for a second.
constexpr const char* kFanScript =
    "5 down ENTER\n8 up ENTER\n20 click 300 600\n21 click 300 500\n30 down D\n90 end\n";

struct Outcome {
    int status = -1;
    bool hung = false;
    std::string errors;
    std::string trace;
};

// The replay program on a case, cut off after 60 seconds: a hang is a failure, not a wait.
Outcome Replay(const fs::path& dir, const std::vector<std::string>& options, const std::string& script) {
    const std::string scriptPath = (dir / "script.txt").string();
    WriteFile(scriptPath, script);
    const std::string trace = (dir / "trace.csv").string();
    const std::string errors = (dir / "errors.txt").string();
    std::string command = "timeout -s KILL 60 " + Quoted(DRIFTLE_REPLAY_BIN);
    bool traced = false;
    for (const std::string& option : options) {
        command += " " + Quoted(option);
        traced = traced || option == "--trace";
    }
    if (!traced) {
        command += " --trace " + Quoted(trace);
    }
    command += " " + Quoted(scriptPath) + " >/dev/null 2>" + Quoted(errors);
    const int result = std::system(command.c_str());
    Outcome run;
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.hung = run.status == 124 || run.status == 137 || (WIFSIGNALED(result) && WTERMSIG(result) == SIGKILL);
    run.errors = ReadAll(errors);
    run.trace = ReadAll(trace);
    return run;
}

struct BadCase {
    const char* what;
    // Makes the case's files in dir and gives the options to run it with.
    std::function<std::vector<std::string>(const fs::path& dir)> make;
    int status;
    std::vector<std::string> says;  // each must stand in what the program wrote on standard error
    const char* script = "30 end\n";
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.what;
}

std::vector<std::string> Maps(const fs::path& path) {
    return {"--maps", path.string()};
}

std::vector<BadCase> Cases() {
    return {
        {"maps file that is a directory",
         [](const fs::path& dir) {
             fs::create_directory(dir / "maps.txt");
             return Maps(dir / "maps.txt");
         },
         1,
         {"maps.txt is not a regular file"}},
        {"maps file that is an endless device",
         [](const fs::path&) { return Maps("/dev/zero"); },
         1,
         {"/dev/zero is not a regular file"}},
        {"maps file that is a FIFO with no writer",
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
             return Maps(dir / "fifo");
         },
         1,
         {"fifo is not a regular file"}},
        {"missing maps file",
         [](const fs::path& dir) { return Maps(dir / "none.txt"); },
         1,
         {"none.txt cannot be read (No such file or directory)"}},
        {"empty maps file",
         [](const fs::path& dir) {
             WriteFile(dir / "maps.txt", "");
             return Maps(dir / "maps.txt");
         },
         1,
         {"maps.txt is empty"}},
        {"garbage maps file",
         [](const fs::path& dir) {
             std::string garbage;
             for (int i = 0; i < 4000; ++i) {
                 garbage.push_back(static_cast<char>((i * 37 + 11) % 256 == 'x' ? 0 : (i * 37 + 11) % 256));
             }
             WriteFile(dir / "maps.txt", garbage);
             return Maps(dir / "maps.txt");
         },
         0,
         // 17 lines: two levels, the second cut short.
         {"maps.txt: level 1: no start \"x\" in lines 1-12",
          "maps.txt: level 2: no start \"x\" in lines 13-24"}},
        {"maps file that ends inside the second level",
         [](const fs::path& dir) {
             WriteFile(dir / "maps.txt", SoundLevel() + "################\n");
             return Maps(dir / "maps.txt");
         },
         0,
         {"maps.txt: level 2: the file ends at line 13, inside the level (lines 13-24)",
          "maps.txt: level 2: no flag \"y\" in lines 13-24"}},
        {"level without its flag",
         [](const fs::path& dir) {
             std::string levels = SoundLevel() + SoundLevel() + SoundLevel();
             levels[levels.find('y', levels.size() / 2)] = ' ';
             WriteFile(dir / "maps.txt", levels);
             return Maps(dir / "maps.txt");
         },
         0,
         {"maps.txt: level 2: no flag \"y\" in lines 13-24"}},
        {"maps file of 40 MB",
         [](const fs::path& dir) {
             WriteFile(dir / "maps.txt",
                       SoundLevel() + SoundLevel() + SoundLevel() + std::string(40u << 20, '#'));
             return Maps(dir / "maps.txt");
         },
         0,
         {"maps.txt: the file is larger than the game reads, and is cut at 4194304 bytes"}},
        {"maps file with control bytes and a letter outside ASCII",
         [](const fs::path& dir) {
             std::string levels = SoundLevel();
             levels.replace(levels.find("#              #"), 3, std::string("#\0\x1B", 3));
             levels.replace(levels.find("#              #"), 3, "#\xC3\xA9");
             WriteFile(dir / "maps.txt", levels);
             return Maps(dir / "maps.txt");
         },
         0,
         {"maps.txt: level 1, line 2, column 2: \"\\x00\" is not a map letter",
          "; so is 1 more character of the line",
          "maps.txt: level 1, line 3, column 2: \"\xC3\xA9\" (U+00E9) is not a map letter",
          "maps.txt: level 1, line 3: has 15 characters, not 16"}},
        {"asset directory that is a file",
         [](const fs::path& dir) {
             WriteFile(dir / "assets", "not a directory");
             return std::vector<std::string>{"--assets", (dir / "assets").string()};
         },
         1,
         {"is not a directory"}},
        {"empty asset directory",
         [](const fs::path& dir) {
             fs::create_directory(dir / "assets");
             return std::vector<std::string>{"--assets", (dir / "assets").string()};
         },
         1,
         {"maps.txt cannot be read (No such file or directory)"}},
        {"missing fan image",
         [](const fs::path&) {
             const fs::path assets = AssetCopy("missing-fan");
             fs::remove(assets / "Fan.png");
             return std::vector<std::string>{"--assets", assets.string()};
         },
         0,
         {"Fan.png cannot be read (No such file or directory); it is not drawn"},
         kFanScript},
        {"corrupt tile image",
         [](const fs::path&) {
             const fs::path assets = AssetCopy("corrupt-tile");
             std::string png = ReadAll((assets / "tile.png").string());
             png.resize(png.size() / 2);
             WriteFile(assets / "tile.png", png);
             return std::vector<std::string>{"--assets", assets.string()};
         },
         0,
         {"tile.png is cut short (inside its IDAT chunk)"}},
        {"tile image that is not a PNG",
         [](const fs::path&) {
             const fs::path assets = AssetCopy("text-tile");
             WriteFile(assets / "tile.png", "GIF89a, or so it says");
             return std::vector<std::string>{"--assets", assets.string()};
         },
         0,
         {"tile.png is not a PNG image"}},
        {"tiny tile image claiming 65535 by 65535 pixels",
         [](const fs::path&) {
             const fs::path assets = AssetCopy("huge-header-tile");
             WriteFile(assets / "tile.png", HeaderOnlyPng(65535, 65535));
             return std::vector<std::string>{"--assets", assets.string()};
         },
         0,
         {"tile.png is 65535 by 65535 pixels, larger than the game draws"}},
        {"small tile image lying about its 2000 by 2000 pixels",
         [](const fs::path&) {
             const fs::path assets = AssetCopy("lying-tile");
             WriteFile(assets / "tile.png", HeaderOnlyPng(2000, 2000));
             return std::vector<std::string>{"--assets", assets.string()};
         },
         0,
         {"tile.png claims more pixels in its header than the file can hold"}},
        {"valid fan image of 3000 by 3000 pixels, drawn turned",
         [](const fs::path&) {
             const fs::path assets = AssetCopy("large-fan");
             WriteLargePng(assets / "Fan.png", 3000);
             return std::vector<std::string>{"--assets", assets.string()};
         },
         0,
         {"Fan.png is 3000 by 3000 pixels, larger than the game draws"},
         kFanScript},
        {"trace to a full disk",
         [](const fs::path&) {
             return std::vector<std::string>{"--trace", "/dev/full"};
         },
         1,
         {"cannot write the trace to /dev/full: No space left on device"}},
        {"screenshot to a full disk",
         [](const fs::path&) {
             return std::vector<std::string>{"--screenshot", "10=/dev/full"};
         },
         1,
         {"cannot save the screenshot /dev/full: No space left on device"}},
    };
}

// The lines the game itself wrote: a sanitizer build adds its report.
std::string GameLines(const std::string& errors) {
    std::string said;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        said += line.starts_with("driftle") ? line + "\n" : "";
    }
    return said;
}

class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, ExitsWithItsStatusAndSaysWhatIsWrong) {
    const BadCase& c = GetParam();
    testing_support::OpenScreen();  // the large image is encoded by the platform
    const fs::path dir = Scratch(c.what);
    const Outcome run = Replay(dir, c.make(dir), c.script);
    ASSERT_FALSE(run.hung) << "the game hung";
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.status != 0) {
        EXPECT_FALSE(run.errors.empty()) << "a failure passed in silence";
    }
    for (const std::string& said : c.says) {
        EXPECT_NE(run.errors.find(said), std::string::npos) << "expected \"" << said << "\" in:\n"
                                                            << run.errors;
    }
    // No byte of a file is shown raw: what the game writes is whole UTF-8 characters, and the only
    // control bytes end its lines.
    const std::string said = GameLines(run.errors);
    for (std::size_t i = 0, size = 0; i < said.size(); i += size) {
        size = CharacterSize(said, i);
        const auto byte = static_cast<unsigned char>(said[i]);
        EXPECT_TRUE(size > 1 || byte == '\n' || (byte >= 0x20 && byte < 0x7F))
            << "byte " << static_cast<int>(byte) << " at " << i << " of:\n"
            << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Reading is bounded and checked, but a sound file still plays exactly as it did: the level
// solutions give their committed traces from a map file far larger than the levels.
TEST(BadInput, ASoundMapFileWithATailPlaysAsBefore) {
    const fs::path dir = Scratch("tail");
    WriteFile(dir / "maps.txt",
              ReadAll(std::string(DRIFTLE_ASSET_DIR) + "/maps.txt") + std::string(6u << 20, 'z'));
    const std::string script = ReadAll(std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/level1.txt");
    const Outcome run = Replay(dir, Maps(dir / "maps.txt"), script);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace, ReadAll(std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/level1.trace.csv"));
}

// Start-up warns of each problem the level checker finds, as the checker describes it: a file holding
// more levels than are played, and faults of the levels played, not of those past them.
TEST(BadInput, StartUpWarnsOfWhatTheCheckerFindsInTheLevelsPlayed) {
    const fs::path dir = Scratch("many_levels");
    std::string levels;
    for (int n = 0; n <= MAX_LEVELS; ++n) {
        std::string level = SoundLevel();
        if (n == 1) {
            level[level.find('y')] = ' ';
        } else if (n == MAX_LEVELS) {
            level[level.find('x')] = ' ';
        }
        levels += level;
    }
    WriteFile(dir / "maps.txt", levels);
    const Outcome run = Replay(dir, Maps(dir / "maps.txt"), "30 end\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string said = GameLines(run.errors);
    const std::string prefix = "driftle: warning: " + (dir / "maps.txt").string() + ": ";
    EXPECT_EQ(said, prefix + "the file holds 1001 levels; only the first 1000 are played\n" + prefix +
                        "level 2: no flag \"y\" in lines 13-24\n");
}

// A single line one character short is a problem the checker finds, and start-up says so as it
// says a missing start: each on its own line, naming the level and the line.
TEST(BadInput, StartUpWarnsOfALineOfTheWrongLengthAsOfAMissingStart) {
    const fs::path dir = Scratch("short_line");
    std::string first = SoundLevel();
    first.erase(first.find("#              #") + 1, 1);  // line 2, fifteen characters
    std::string second = SoundLevel();
    second[second.find('x')] = ' ';
    WriteFile(dir / "maps.txt", first + second);
    const Outcome run = Replay(dir, Maps(dir / "maps.txt"), "30 end\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string prefix = "driftle: warning: " + (dir / "maps.txt").string() + ": ";
    EXPECT_EQ(GameLines(run.errors), prefix + "level 1, line 2: has 15 characters, not 16\n" + prefix +
                                         "level 2: no start \"x\" in lines 13-24\n");
}

// Running as root reads every file, so an unreadable one can only be shown to others.
TEST(BadInput, UnreadableMapsFileStopsTheGame) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their mode";
    }
    const fs::path dir = Scratch("unreadable");
    WriteFile(dir / "maps.txt", SoundLevel());
    ::chmod((dir / "maps.txt").c_str(), 0);
    const Outcome run = Replay(dir, Maps(dir / "maps.txt"), "30 end\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("maps.txt cannot be read (Permission denied)"), std::string::npos)
        << run.errors;
}

// A script must be a regular file too; a bad one is a bad argument.
TEST(BadInput, ScriptThatIsNotARegularFileIsRefused) {
    const fs::path dir = Scratch("script");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const fs::path& script : {dir, dir / "fifo", fs::path("/dev/zero")}) {
        const std::string errors = (dir / "errors.txt").string();
        const std::string command = "timeout -s KILL 60 " + Quoted(DRIFTLE_REPLAY_BIN) + " " +
                                    Quoted(script.string()) + " >/dev/null 2>" + Quoted(errors);
        const int result = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(result)) << script;
        EXPECT_EQ(WEXITSTATUS(result), 2) << script;
        EXPECT_NE(ReadAll(errors).find(":0: is not a regular file"), std::string::npos) << ReadAll(errors);
    }
}

}  // namespace
