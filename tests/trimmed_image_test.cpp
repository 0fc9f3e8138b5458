// Images cut down to the part that shows: a trimmed file draws exactly as its whole picture, the
// header check reads where the part sits and refuses a placement that cannot hold, and the game's
// own trimmed files still cover the places the menus expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/png_header.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"

namespace {

using Pattern = std::function<std::uint32_t(int x, int y)>;

// The whole picture both patterns are painted on. A trimmed file holds fewer pixels but must still
// behave as an image of this size.
constexpr int kCanvasWidth = 64;
constexpr int kCanvasHeight = 48;

// Shows only in [10, 50) x [6, 40): opaque and half-clear pixels, with clear holes in that box.
std::uint32_t Blended(int x, int y) {
    // The last condition punches the holes: (10, 11) lies in the box, but 10 + 11 = 21 divides by
    // 7, so it is clear. A cut must keep such pixels clear and not take them for the edge of what
    // shows.
    if (x < 10 || x >= 50 || y < 6 || y >= 40 || (x + y) % 7 == 0) {
        return 0x00000000u;
    }
    // At (10, 6) the product 60 divides by 3, giving the half-clear 0x80; at (11, 7) it is 77,
    // giving the opaque 0xFF.
    const std::uint32_t alpha = (x * y) % 3 == 0 ? 0x80u : 0xFFu;
    // Red follows the column and green the row, so a part drawn even one pixel out of place gives
    // other colours. Inside the box the largest values are 49 * 5 = 245 and 39 * 6 = 234, so
    // neither spills into the next channel.
    return (alpha << 24) | (static_cast<std::uint32_t>(x * 5) << 16) |
           (static_cast<std::uint32_t>(y * 6) << 8) | 0x40u;
}

// Opaque in [10, 50) x [6, 40) and clear around it: the part is copied straight, not blended.
std::uint32_t Opaque(int x, int y) {
    // The same box as in Blended but without holes, so that a cut to 40 by 34 at (10, 6) leaves a
    // file with no clear pixel in it.
    if (x < 10 || x >= 50 || y < 6 || y >= 40) {
        return 0x00000000u;
    }
    return 0xFF000000u | (static_cast<std::uint32_t>(x * 5) << 16) | (static_cast<std::uint32_t>(y * 6) << 8);
}

// Returns a copy of the pixels, so the frame of the whole picture can be kept while the trimmed
// one is drawn.
std::vector<std::uint32_t> Drawn(const std::function<void()>& draw) {
    return testing_support::DrawFrame(draw).pixels;
}

// Compares with BLACK because that is what DrawFrame clears to: a pixel that differs was changed
// by the draw.
bool AnyShows(const std::vector<std::uint32_t>& pixels) {
    for (const std::uint32_t p : pixels) {
        if (p != BLACK) {
            return true;
        }
    }
    return false;
}

// The part must take in each pixel the pattern shows, or the trimmed file would lack something its
// whole picture has. For example x 7 and width 50 cover columns 7 to 56, around the shown columns
// 10 to 49.
struct Trim {
    const char* name;
    Pattern pattern;
    int x, y, width, height;  // the part of the canvas the trimmed file holds
};

// Writes each pattern twice, once whole and once cut, and runs the same draw on both. The frame of
// the whole picture is the expected result, so no colour or position has to be worked out by hand
// and the two frames must match in every pixel.
TEST(TrimmedImage, DrawsExactlyAsItsWholePicture) {
    const Trim trims[] = {
        {"blended, cut to what shows", Blended, 10, 6, 40, 34},
        {"blended, cut with a clear margin left", Blended, 7, 2, 50, 44},
        {"opaque, cut to what shows", Opaque, 10, 6, 40, 34},
    };
    // The turned cases catch a pivot taken from the part: its centre is (30, 23) when cut to what
    // shows, while the canvas has its centre at (32, 24). The draw between pixels does the same
    // for an offset that is rounded before the position is added.
    const struct {
        const char* name;
        std::function<void(const platform::Image&)> draw;
    } draws[] = {
        {"at a pixel corner", [](const platform::Image& i) { platform::DrawImage(i, Vector2(100, 80)); }},
        {"between pixels", [](const platform::Image& i) { platform::DrawImage(i, Vector2(100.5f, 80.25f)); }},
        {"see-through tint",
         [](const platform::Image& i) { platform::DrawImage(i, Vector2(3, 5), 0x80FF8040u); }},
        {"over another draw",
         [](const platform::Image& i) {
             // The shown boxes of the two draws overlap in [230, 250) x [216, 240), so half-clear
             // pixels are also blended over an earlier draw and not just over black.
             platform::DrawImage(i, Vector2(200, 200));
             platform::DrawImage(i, Vector2(220, 210));
         }},
        {"turned a little",
         [](const platform::Image& i) { platform::DrawImageTurned(i, Vector2(300, 300), 0.3f); }},
        {"turned a quarter",
         [](const platform::Image& i) { platform::DrawImageTurned(i, Vector2(300, 300), 1.5708f); }},
        {"turned back",
         [](const platform::Image& i) { platform::DrawImageTurned(i, Vector2(301, 299), -2.5f); }},
    };
    testing_support::OpenScreen();
    for (const Trim& trim : trims) {
        const std::string tag = std::string(trim.name);
        // The same two file names are written again for each trim, so each image has to be loaded
        // after its own write.
        const platform::Image whole = platform::LoadImage(
            png_fixture::WritePng("trim/whole.png", kCanvasWidth, kCanvasHeight, trim.pattern));
        const platform::Image trimmed = platform::LoadImage(
            png_fixture::WriteTrimmedPng("trim/part.png", kCanvasWidth, kCanvasHeight, trim.x, trim.y,
                                         trim.width, trim.height, trim.pattern));
        ASSERT_FALSE(whole.Empty()) << tag;
        ASSERT_FALSE(trimmed.Empty()) << tag;
        EXPECT_EQ(trimmed.Width(), kCanvasWidth)
            << tag << ": a trimmed image is as wide as its whole picture";
        EXPECT_EQ(trimmed.Height(), kCanvasHeight) << tag;
        for (const auto& d : draws) {
            const std::vector<std::uint32_t> expected = Drawn([&] { d.draw(whole); });
            // Two blank frames would be equal too, so the expected frame must show something
            // before the comparison means anything.
            ASSERT_TRUE(AnyShows(expected)) << tag << ", " << d.name;
            EXPECT_TRUE(Drawn([&] { d.draw(trimmed); }) == expected) << tag << ", " << d.name;
        }
    }
}

// Only the box of what shows is kept of any image: each pixel that shows, however alone in its row
// or column, must lie in it, whole picture or trimmed.
TEST(TrimmedImage, EveryPixelThatShowsIsKept) {
    // The first four pixels each hold one side of the box alone: top row 6, left column 10, right
    // column 49 and bottom row 39. A search for the box that is one off, or that skips a row or
    // column, loses one of them. The last, (11, 7), sits just inside the top left corner.
    const std::vector<std::pair<int, int>> lone{{30, 6}, {10, 25}, {49, 30}, {33, 39}, {11, 7}};
    // Serves both as the pattern written to the files and as the expected picture. The colour is
    // opaque, so it must arrive on the screen unchanged.
    const auto shows = [&](int x, int y) {
        return std::find(lone.begin(), lone.end(), std::make_pair(x, y)) != lone.end() ? 0xFF20C040u : 0u;
    };
    testing_support::OpenScreen();
    const platform::Image images[] = {
        platform::LoadImage(png_fixture::WritePng("trim/lone.png", kCanvasWidth, kCanvasHeight, shows)),
        platform::LoadImage(png_fixture::WriteTrimmedPng("trim/lone-part.png", kCanvasWidth, kCanvasHeight, 4,
                                                         3, 50, 40, shows)),
    };
    for (const platform::Image& image : images) {
        const headless::Picture& picture = testing_support::DrawFrame([&] {
            platform::DrawImage(image, {100, 200});
        });
        // Goes over the whole canvas and not just the lone pixels, so that a stray pixel in the
        // clear part fails as well.
        for (int y = 0; y < kCanvasHeight; ++y) {
            for (int x = 0; x < kCanvasWidth; ++x) {
                EXPECT_EQ(picture.At(100 + x, 200 + y), shows(x, y) != 0 ? shows(x, y) : BLACK)
                    << "at " << x << ", " << y;
            }
        }
    }
}

// The bytes of a small image with extra chunks after its header, and what the header check says.
std::string Problem(const std::string& extraChunks, platform::PngHeader& header, int width = 8,
                    int height = 4) {
    // With the default 8 by 4 pixels, a canvas of 64 by 48 has room for offsets up to (56, 44),
    // which the cases below rely on.
    const std::string path = png_fixture::WritePng(
        "trim/header.png", width, height, [](int, int) { return 0xFF102030u; }, extraChunks);
    const std::string bytes = testing_support::ReadAll(path);
    return platform::PngProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header);
}

// The chunk with its checksum wrong.
std::string Damaged(std::string chunk) {
    chunk.back() = static_cast<char>(chunk.back() ^ 1);
    return chunk;
}

TEST(TrimmedImage, TheHeaderCheckReadsThePlacementAndRefusesOneThatCannotHold) {
    using png_fixture::CanvasChunk;
    using png_fixture::OffsetChunk;
    std::string badCrc = CanvasChunk(64, 48);
    badCrc.back() = static_cast<char>(badCrc.back() ^ 1);
    const struct {
        const char* name;
        std::string chunks;
        const char* problem;  // empty: accepted, with this canvas and offset
        std::uint32_t canvasWidth = 0, canvasHeight = 0, x = 0, y = 0;
    } cases[] = {
        {"no chunks: its own canvas", "", "", 8, 4, 0, 0},
        {"canvas and offset", CanvasChunk(64, 48) + OffsetChunk(56, 44), "", 64, 48, 56, 44},
        {"offset first, then canvas", OffsetChunk(3, 2) + CanvasChunk(64, 48), "", 64, 48, 3, 2},
        {"canvas without offset: at the corner", CanvasChunk(64, 48), "", 64, 48, 0, 0},
        {"other chunks around them",
         png_fixture::Chunk("tEXt", std::string("Comment\0hi", 10)) + CanvasChunk(64, 48) +
             png_fixture::Chunk("gAMA", std::string("\0\0\xB1\x8F", 4)) + OffsetChunk(1, 1),
         "", 64, 48, 1, 1},
        // A player's image may hold an editor's layer offset: without our canvas it means nothing.
        {"offset without canvas is left alone", OffsetChunk(500, -7, 1), "", 8, 4, 0, 0},
        {"canvas the size of the pixels", CanvasChunk(8, 4), "", 8, 4, 0, 0},
        {"damaged canvas checksum", badCrc + OffsetChunk(0, 0), "has a damaged canvas chunk (cnVS)"},
        {"canvas of the wrong length", png_fixture::Chunk("cnVS", std::string(7, '\x10')),
         "has a damaged canvas chunk (cnVS)"},
        {"two canvases", CanvasChunk(64, 48) + CanvasChunk(64, 48), "has a damaged canvas chunk (cnVS)"},
        {"empty canvas", CanvasChunk(0, 48), "has a damaged canvas chunk (cnVS)"},
        {"offset in micrometres", CanvasChunk(64, 48) + OffsetChunk(0, 0, 1),
         "has a damaged offset on its canvas (oFFs)"},
        {"offset of the wrong length", CanvasChunk(64, 48) + png_fixture::Chunk("oFFs", std::string(8, '\0')),
         "has a damaged offset on its canvas (oFFs)"},
        {"pixels past the right edge", CanvasChunk(64, 48) + OffsetChunk(57, 0),
         "has pixels outside its canvas (8 by 4 at (57, 0) on 64 by 48)"},
        {"pixels above the top", CanvasChunk(64, 48) + OffsetChunk(0, -1),
         "has pixels outside its canvas (8 by 4 at (0, -1) on 64 by 48)"},
        {"canvas smaller than the pixels", CanvasChunk(4, 4), "has pixels outside its canvas"},
        {"canvas larger than the game draws", CanvasChunk(4096, 48) + OffsetChunk(0, 0),
         "is 4096 by 48 pixels, larger than the game draws"},
        // A chunk the decoder would only warn of, again and again, is refused before it decodes.
        {"a damaged checksum on a chunk the game does not read", Damaged(png_fixture::Chunk("tRNS", "\x10")),
         "has a damaged chunk (tRNS)"},
        {"a damaged checksum on a text chunk", Damaged(png_fixture::Chunk("tEXt", std::string("a\0b", 3))),
         "has a damaged chunk (tEXt)"},
    };
    for (const auto& c : cases) {
        platform::PngHeader header;
        const std::string problem = Problem(c.chunks, header);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.name;
            EXPECT_EQ(header.width, 8u) << c.name;
            EXPECT_EQ(header.canvasWidth, c.canvasWidth) << c.name;
            EXPECT_EQ(header.canvasHeight, c.canvasHeight) << c.name;
            EXPECT_EQ(header.offsetX, c.x) << c.name;
            EXPECT_EQ(header.offsetY, c.y) << c.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
    }
}

// A file that ends inside a chunk, or before its last, sends the decoder reading past its end; for
// some it warns without end. Each is refused before it decodes; bytes after the end are left alone.
TEST(TrimmedImage, TheHeaderCheckRefusesAFileCutShort) {
    const std::string text = png_fixture::Chunk("tRNS", std::string(6, '\x10'));
    const std::string path = png_fixture::WritePng(
        "trim/whole.png", 8, 4, [](int, int) { return 0xFF102030u; }, text);
    const std::string whole = testing_support::ReadAll(path);
    constexpr std::size_t kHeaderEnd = 33;  // signature and IHDR
    constexpr std::size_t kIendBytes = 12;
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;  // empty: accepted
    } cases[] = {
        {"whole", whole, ""},
        {"with bytes after its end", whole + "trailing", ""},
        {"with an offset cut short after its end", whole + std::string("\0\0\0\x03oFFs@", 9), ""},
        {"inside a chunk after the header", whole.substr(0, kHeaderEnd + 10),
         "is cut short (inside its tRNS chunk)"},
        {"inside the image data", whole.substr(0, whole.size() - kIendBytes - 5),
         "is cut short (inside its IDAT chunk)"},
        {"between two chunks", whole.substr(0, whole.size() - kIendBytes),
         "is cut short (before its IEND chunk)"},
        {"inside the last chunk", whole.substr(0, whole.size() - 3), "is cut short (inside its IEND chunk)"},
        // What the fuzzer found hanging the decoder: a chunk claiming more than the file holds.
        {"a chunk longer than the file", whole.substr(0, kHeaderEnd) + std::string("\0\0\0\x1EtRNS", 8),
         "is cut short (inside its tRNS chunk)"},
    };
    for (const auto& c : cases) {
        platform::PngHeader header;
        const std::string problem = platform::PngProblem(
            reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), header);
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

TEST(TrimmedImage, AFileWithABadPlacementIsNotDrawn) {
    testing_support::OpenScreen();
    // The 8 pixels from x 12 end at 20, past the canvas width of 16. The file is otherwise well
    // formed, so the placement is the reason for the refusal.
    const std::string path = png_fixture::WritePng(
        "trim/outside.png", 8, 4, [](int, int) { return 0xFFFFFFFFu; },
        png_fixture::CanvasChunk(16, 16) + png_fixture::OffsetChunk(12, 0));
    const platform::Image image = platform::LoadImage(path);
    // The refusal shows as an empty image of width 0, which is what a caller of LoadImage has to
    // check for.
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 0);
}

// The game's own button files hold only their button; drawn at the corner, as the menus draw
// them, each covers its place on the 1024 by 875 picture and nothing else.
TEST(TrimmedImage, TheGamesButtonsStillCoverTheirPlaces) {
    // The top is the button's first row on the full picture. The checks below take each button to
    // be 60 rows high and to fill columns 412 to 611.
    const struct {
        const char* file;
        int top;
    } buttons[] = {
        {"Start_Unselected.png", 400},
        {"Red_Start_Selected.png", 400},
        {"Exit_Unselected.png", 480},
        {"Exit_Selected.png", 480},
        {"PauseMenu/Resume_Selected.png", 300},
        {"PauseMenu/Resume_Unselected.png", 300},
        {"PauseMenu/Restart_Selected.png", 380},
        {"PauseMenu/Restart_Unselected.png", 380},
        {"PauseMenu/Exit_Selected.png", 460},
        {"PauseMenu/Exit_Unselected.png", 460},
    };
    testing_support::OpenScreen();
    for (const auto& b : buttons) {
        const std::string path = std::string(DRIFTLE_ASSET_DIR) + "/" + b.file;
        const std::string bytes = testing_support::ReadAll(path);
        platform::PngHeader header;
        // An empty problem means the header was accepted. The assertion ends the whole test at the
        // first bad file, so the buttons after it go unchecked.
        ASSERT_EQ(
            platform::PngProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header),
            "")
            << b.file;
        // Here width and height are those of the stored pixels, not of the canvas. The limit is
        // 896000 / 50 = 17920 pixels: a button of 200 by 60 takes 12000 and leaves room for a
        // small margin, while an untrimmed file is far above it.
        EXPECT_LT(header.width * header.height, 1024u * 875u / 50) << b.file << " holds more than its button";
        const platform::Image image = platform::LoadImage(path);
        // Menus draw these at (0, 0) and rely on the file's offset for the place, so the image
        // must report the full picture's size.
        ASSERT_EQ(image.Width(), 1024) << b.file;
        ASSERT_EQ(image.Height(), 875) << b.file;
        const headless::Picture& picture = testing_support::DrawFrame([&] {
            platform::DrawImage(image, {0, 0});
        });
        // Halfway down the button: row 430 for a top of 400.
        const int middle = b.top + 30;
        EXPECT_NE(picture.At(424, middle), BLACK) << b.file << ": the button's fill beside its label";
        // Columns 411 and 612 are the first ones outside the button to the left and right, so a
        // shift of one pixel either way lights one of them.
        EXPECT_EQ(picture.At(411, middle), BLACK) << b.file;
        EXPECT_EQ(picture.At(612, middle), BLACK) << b.file;
        // The same check upwards and downwards, in the middle column: for a top of 400, rows 399
        // and 460 must stay black.
        EXPECT_EQ(picture.At(512, b.top - 1), BLACK) << b.file;
        EXPECT_EQ(picture.At(512, b.top + 60), BLACK) << b.file;
    }
}

}  // namespace
