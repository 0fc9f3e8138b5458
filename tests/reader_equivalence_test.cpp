// For the change of reader only: the reader and checker built on the level pack against the stream
// reader and the line checker they replace, on every committed fuzz input and on many made ones.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/level_pack.h"
#include "level/map_file.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Both sides of a comparison take their textures from this one array, so a differing tile texture
// comes from the reading and not from the images.
const std::array<platform::Image, 4> kImages{};

bool SameLevels(const Level& a, const Level& b) {
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const Tile& x = (*a.grid)[r][c];
            const Tile& y = (*b.grid)[r][c];
            if (!(x.solid == y.solid && x.hidden == y.hidden && x.texture == y.texture &&
                  x.color.ToArgb() == y.color.ToArgb() && x.position == y.position && x.rect == y.rect)) {
                return false;
            }
        }
    }
    // Compared byte for byte, which is stricter than ==: for floating-point members, 0.0 and -0.0
    // would count as different.
    return std::memcmp(&a.playerStart, &b.playerStart, sizeof a.playerStart) == 0 &&
           std::memcmp(&a.flagPosition, &b.flagPosition, sizeof a.flagPosition) == 0 &&
           a.player.GetPosition() == b.player.GetPosition() && a.player.GetRect() == b.player.GetRect();
}

// Order counts: the same problems listed in another order are a mismatch. The size check comes
// first so that b[i] stays in range.
bool SameProblems(const std::vector<LevelProblem>& a, const std::vector<LevelProblem>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].level != b[i].level || a[i].line != b[i].line || a[i].what != b[i].what) {
            return false;
        }
    }
    return true;
}

Level Built(const LevelRows& cells) {
    Level level;
    level.SetTextures(kImages);
    level.LoadCells(cells);
    return level;
}

// Every way in: the bytes as text (LoadMapText) and as a file (LoadMap), each level near the start,
// around the end and past it.
void ExpectSameReading(const std::string& bytes, const std::string& name) {
    SCOPED_TRACE(name);
    const LevelPack asText = LevelPack::FromText(bytes);
    const std::string path = testing_support::WriteTempFile("equal/map.txt", bytes);
    LevelPack asFile;
    std::string error;
    ASSERT_TRUE(ReadLevelPack(path, asFile, error));
    std::string text;
    ASSERT_TRUE(ReadMapFile(path, text, error));
    // The file side is held to text, as ReadMapFile returned it, and not to bytes, so both file
    // readers start from the same file on disk.
    EXPECT_EQ(asFile.Text(), text);

    EXPECT_EQ(asText.Count(), CountLevels(bytes));
    EXPECT_EQ(asFile.Count(), CountLevels(text));
    EXPECT_TRUE(SameProblems(CheckLevels(asText), CheckLevels(bytes)));
    EXPECT_TRUE(SameProblems(CheckLevels(asFile), CheckLevels(text)));

    const int lines = static_cast<int>(asText.lines.size());
    // With 2 * GRID_ROWS + 3 lines the three computed indices are 1, 2 and 3; with fewer than
    // GRID_ROWS lines they are -1, 0 and 1. Repeats only test a level twice.
    std::vector<int> indices = {
        -1, 0, 1, 2, 3, lines / GRID_ROWS - 1, lines / GRID_ROWS, lines / GRID_ROWS + 1, MAX_LEVELS};
    for (int index : indices) {
        Level oldText;
        oldText.SetTextures(kImages);
        // Only the level left behind is compared, so for an index out of range both readers must
        // also leave the same state.
        oldText.LoadMapText(bytes, index);
        EXPECT_TRUE(SameLevels(oldText, Built(LevelCells(asText, index)))) << "text, level " << index;
        Level oldFile;
        oldFile.SetTextures(kImages);
        oldFile.LoadMap(path, index);
        EXPECT_TRUE(SameLevels(oldFile, Built(LevelCells(asFile, index)))) << "file, level " << index;
    }
}

TEST(ReaderEquivalence, EveryCommittedFuzzInput) {
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(DRIFTLE_SOURCE_DIR "/fuzz/corpus/maps")) {
        ExpectSameReading(testing_support::ReadAll(entry.path().string()), entry.path().filename().string());
        ++inputs;
    }
    // Without this, an empty or nearly empty corpus folder would pass with little or nothing
    // compared.
    EXPECT_GT(inputs, 300);
}

// Lines of lengths around sixteen, every kind of line end, carriage returns, NUL bytes and any byte.
TEST(ReaderEquivalence, MadeFiles) {
    // The fixed seed makes the same files on each run. It carries on from file to file, so
    // remaking a given file means generating all those before it.
    std::uint32_t seed = 2024;
    auto next = [&seed](std::uint32_t below) {
        // Unsigned overflow wraps, as the generator needs. The low eight bits are dropped because
        // they repeat soonest: the lowest just alternates. The result runs from 0 to below - 1, so
        // below must not be zero.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const char* const ends[] = {"\n", "\r\n", "\r\r\n", "\r", "", "\n\n", "\r\n\r\n"};
    const int lengths[] = {0, 1, 15, 16, 16, 16, 16, 17, 18, 33};
    for (int file = 0; file < 6000; ++file) {
        std::string bytes;
        const std::uint32_t lineCount = next(4) == 0 ? next(80) : next(40);
        for (std::uint32_t line = 0; line < lineCount; ++line) {
            const int length = next(5) == 0 ? static_cast<int>(next(40)) : lengths[next(10)];
            for (int i = 0; i < length; ++i) {
                const std::uint32_t pick = next(20);
                // Of twenty picks, 0 to 11 give a map-like character, 12 and 13 a carriage return,
                // 14 a NUL, 15 a newline and 16 to 19 any byte. A newline here splits the line, so
                // a file can hold more than lineCount lines.
                bytes.push_back(pick < 12   ? " #xyz"[next(5)]
                                : pick < 14 ? '\r'
                                : pick < 15 ? '\0'
                                : pick < 16 ? '\n'
                                            : static_cast<char>(next(256)));
            }
            // Three times in four this is a plain newline. The empty end joins two lines, so 16
            // and 16 characters can become one line of 32.
            bytes += ends[next(4) == 0 ? next(7) : 0];
        }
        ExpectSameReading(bytes, "made file " + std::to_string(file));
        // A failed ASSERT leaves only ExpectSameReading, so the loop has to stop itself; otherwise
        // one fault could be reported for thousands of files.
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
