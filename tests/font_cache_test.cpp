// The file fontconfig matched a face with, kept in the player's cache folder and used again while
// it stands as it did: asked again when the file changed or went, and kept per face.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/common/font_match.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadAll;
using testing_support::ScopedVariable;
using testing_support::WriteFile;

class FontCache : public ::testing::Test {
protected:
    const fs::path folder =
        fs::path(testing_support::WriteTempFile("font_cache/" + Name() + "/.made", "")).parent_path();
    const ScopedVariable cacheHome{"XDG_CACHE_HOME", (folder / "cache").string()};
    const fs::path cache = folder / "cache" / "driftle" / "fonts";

    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    // A copy of file that a stamp of size and time cannot tell from it.
    fs::path StandIn(const std::string& file) {
        const fs::path copy = folder / "stand-in.ttf";
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        fs::last_write_time(copy, fs::last_write_time(file));
        return copy;
    }
    // The cache with every mention of from naming to instead.
    void Rename(const std::string& from, const std::string& to) {
        std::string text = ReadAll(cache.string());
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        WriteFile(cache, text);
    }
};

TEST_F(FontCache, TheMatchIsKeptAndUsedWhileItsFileStandsAsItWas) {
    const std::string matched = platform::MatchFontFile("Arial", true);
    ASSERT_FALSE(matched.empty());
    ASSERT_NE(ReadAll(cache.string()).find(matched), std::string::npos);
    // The cache named a file fontconfig would never give: it is what the next look-up takes.
    const fs::path standIn = StandIn(matched);
    Rename(matched, standIn.string());
    EXPECT_EQ(platform::MatchFontFile("Arial", true), standIn.string());
    // Changed since the cache was written, it is asked for again, and the answer kept instead.
    fs::last_write_time(standIn, fs::last_write_time(standIn) + std::chrono::seconds(1));
    EXPECT_EQ(platform::MatchFontFile("Arial", true), matched);
    EXPECT_EQ(ReadAll(cache.string()).find(standIn.string()), std::string::npos);
    EXPECT_NE(ReadAll(cache.string()).find(matched), std::string::npos);
    // Gone, the same.
    Rename(matched, standIn.string());
    fs::remove(standIn);
    EXPECT_EQ(platform::MatchFontFile("Arial", true), matched);
}

TEST_F(FontCache, EachFaceKeepsALineOfItsOwn) {
    const std::string bold = platform::MatchFontFile("Arial", true);
    const std::string regular = platform::MatchFontFile("Arial", false);
    ASSERT_FALSE(bold.empty());
    ASSERT_FALSE(regular.empty());
    ASSERT_NE(bold, regular);
    // The regular face's line names a stand-in: the bold one's is still fontconfig's.
    const fs::path standIn = StandIn(regular);
    Rename(regular, standIn.string());
    EXPECT_EQ(platform::MatchFontFile("Arial", false), standIn.string());
    EXPECT_EQ(platform::MatchFontFile("Arial", true), bold);
    const std::string kept = ReadAll(cache.string());
    EXPECT_NE(kept.find(bold), std::string::npos);
    EXPECT_NE(kept.find(standIn.string()), std::string::npos);
}

TEST_F(FontCache, ACacheNotOfTheGamesIsWrittenAnew) {
    const std::string matched = platform::MatchFontFile("Arial", true);
    for (const std::string& garbled :
         {std::string("Arial\tbold\n"), std::string("\t\t\t\t\n\n\x01"),
          std::string("Arial\tbold\t-\t-\tfont.ttf\n"), std::string(std::size_t{70} * 1024, 'x')}) {
        WriteFile(cache, garbled);
        EXPECT_EQ(platform::MatchFontFile("Arial", true), matched);
        const std::string kept = ReadAll(cache.string());
        EXPECT_NE(kept.find(matched), std::string::npos);
        EXPECT_LT(kept.size(), 1024u);
    }
}

// Without a cache folder to tell, the face is matched all the same, and nothing is written.
TEST_F(FontCache, NoFolderNoCache) {
    const std::string matched = platform::MatchFontFile("Arial", true);
    const ScopedVariable relative("XDG_CACHE_HOME", std::optional<std::string>("relative-cache"));
    const ScopedVariable home("HOME", std::nullopt);
    EXPECT_EQ(platform::MatchFontFile("Arial", true), matched);
    EXPECT_FALSE(fs::exists("relative-cache"));
}

}  // namespace
