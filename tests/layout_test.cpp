// The shape of the tree: includes run one way, down the layers, so no layer leans on one above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder may include its own headers and those of folders of a lower rank; folders of one rank
// know nothing of each other.
const std::map<std::string, int> kRank = {
    {"platform", 0}, {"gameplay", 1}, {"ui", 1}, {"level", 2}, {"app", 3}};

TEST(Layout, IncludesRunDownTheLayers) {
    const std::regex include("^\\s*#\\s*include\\s*\"([a-z_]+)/[^\"]+\"");
    int files = 0;
    for (const auto& [folder, rank] : kRank) {
        for (const auto& entry : fs::directory_iterator(fs::path(DRIFTLE_SOURCE_DIR) / folder)) {
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const std::string target = match[1];
                const auto found = kRank.find(target);
                ASSERT_NE(found, kRank.end()) << entry.path() << ":" << number << " includes from " << target;
                EXPECT_TRUE(target == folder || found->second < rank)
                    << entry.path() << ":" << number << " reaches up or across into " << target << "/";
            }
            ++files;
        }
    }
    EXPECT_GT(files, 20) << "the source folders were not found";
}

}  // namespace
