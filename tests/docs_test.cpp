// The README and the manual in docs/: every relative link leads to a file of the tree (and to a
// heading of it, where it names one), every page of the manual is linked from the README, and the
// README stays short enough to read in two minutes.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = DRIFTLE_SOURCE_DIR;

std::vector<std::string> LinesOf(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

bool Fence(const std::string& line) {
    return line.rfind("```", 0) == 0;
}

// The anchor a heading gets where the pages are shown: lower case, blanks as hyphens, every mark
// but hyphens and underscores left out.
std::string Anchor(const std::string& heading) {
    std::string anchor;
    for (const char c : heading) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(byte));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

// The anchors of a page's headings, outside its code blocks.
std::set<std::string> AnchorsOf(const fs::path& page) {
    static const std::regex heading(R"(^#{1,6}\s+(.*\S)\s*$)");
    std::set<std::string> anchors;
    bool code = false;
    for (const std::string& line : LinesOf(page)) {
        if (Fence(line)) {
            code = !code;
        }
        std::smatch match;
        if (!code && std::regex_match(line, match, heading)) {
            anchors.insert(Anchor(match[1].str()));
        }
    }
    return anchors;
}

// Each relative link of the page, outside its code blocks, whose file does not exist or whose
// anchor is no heading of it, as "page:line: target".
std::vector<std::string> BrokenLinks(const fs::path& page) {
    static const std::regex link(R"(\]\(([^)\s]+)\))");
    static const std::regex external(R"(^[a-z][a-z0-9+.-]*:)");
    std::vector<std::string> broken;
    bool code = false;
    int number = 0;
    for (const std::string& line : LinesOf(page)) {
        ++number;
        if (Fence(line)) {
            code = !code;
        }
        if (code) {
            continue;
        }
        for (auto it = std::sregex_iterator(line.begin(), line.end(), link); it != std::sregex_iterator();
             ++it) {
            const std::string target = (*it)[1].str();
            if (std::regex_search(target, external)) {
                continue;
            }
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path path = file.empty() ? page : page.parent_path() / file;
            const bool found = fs::exists(path) && (hash == std::string::npos ||
                                                    AnchorsOf(path).count(target.substr(hash + 1)) == 1);
            if (!found) {
                broken.push_back(page.filename().string() + ":" + std::to_string(number) + ": " + target);
            }
        }
    }
    return broken;
}

std::vector<fs::path> ManualPages() {
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
        if (entry.path().extension() == ".md") {
            pages.push_back(entry.path());
        }
    }
    return pages;
}

TEST(Docs, EveryRelativeLinkLeadsToAFileAndHeadingThatExist) {
    std::vector<fs::path> pages = ManualPages();
    pages.push_back(kSource / "README.md");
    pages.push_back(kSource / "CONTRIBUTING.md");
    for (const fs::path& page : pages) {
        ASSERT_TRUE(fs::exists(page)) << page;
        for (const std::string& broken : BrokenLinks(page)) {
            ADD_FAILURE() << "a link to nothing: " << broken;
        }
    }
}

// The check itself, on a small page: it finds a missing file and a missing heading, and passes over
// the addresses of other sites and what a code block shows.
TEST(Docs, TheLinkCheckFindsMissingFilesAndHeadingsOnly) {
    const fs::path page =
        testing_support::WriteTempFile("docs/docs/page.md",
                                       "# A page\n\n"
                                       "## The part: two words\n\n"
                                       "[ok](page.md) [ok](#the-part-two-words) [ok](other.md#there)\n"
                                       "[away](https://example.invalid/x.md) [mail](mailto:a@b)\n"
                                       "[gone](missing.md)\n"
                                       "[no heading](other.md#nowhere) ![picture](gone.png)\n"
                                       "```\n[in code](missing.md)\n```\n");
    testing_support::WriteFile(page.parent_path() / "other.md", "# There\n");
    const std::vector<std::string> want = {"page.md:7: missing.md", "page.md:8: other.md#nowhere",
                                           "page.md:8: gone.png"};
    EXPECT_EQ(BrokenLinks(page), want);
}

TEST(Docs, TheReadmeLinksEveryPageOfTheManualAndIsShort) {
    std::ostringstream readme;
    readme << std::ifstream(kSource / "README.md").rdbuf();
    const std::vector<fs::path> pages = ManualPages();
    EXPECT_GE(pages.size(), 4U) << "the manual in docs/ has too few pages";
    for (const fs::path& page : pages) {
        EXPECT_NE(readme.str().find("](docs/" + page.filename().string()), std::string::npos)
            << "README.md does not link " << page.filename();
    }
    EXPECT_LE(LinesOf(kSource / "README.md").size(), 150U);
}

}  // namespace
