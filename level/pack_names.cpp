// A pack's own name and its level names, read beside it.
#include "level/pack_names.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "level/level_pack.h"
#include "platform/files.h"

namespace {

// Enough for any pack's names; a longer file is a mistake, and what fits is used.
constexpr std::size_t NAMES_FILE_LIMIT = 256u << 10;
// A title line is short: the start of a names file is enough to find it.
constexpr std::size_t TITLE_LINE_LIMIT = 4096;

std::string WithoutTxt(const std::string& path) {
    constexpr std::string_view txt = ".txt";
    // The size must be strictly greater, so a path that is just ".txt" keeps its name; the match
    // is case-sensitive.
    if (path.size() > txt.size() && path.compare(path.size() - txt.size(), txt.size(), txt) == 0) {
        return path.substr(0, path.size() - txt.size());
    }
    return path;
}

}  // namespace

// The name as a screen can show it: whole UTF-8 characters only, none below a space, cut to a length.
std::string CleanName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 0x6, so 2 bytes. A
        // continuation byte such as 0xA9 fits no case and gives 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The bounds test comes first, so the loop below never reads past the end of text.
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!whole) {
            // Only one byte is skipped, so a valid character right after a broken sequence is
            // still kept.
            ++i;  // a stray byte
            continue;
        }
        if ((lead >= 0x20 && lead != 0x7F) || length > 1) {
            // Stops before a character that would not fit whole: at 47 bytes a two-byte letter
            // ends the name there.
            if (name.size() + length > NAME_LENGTH) {
                break;
            }
            name.append(text.substr(i, length));
        }
        i += length;
    }
    return name;
}

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// Where the first character from at on that is no blank stands.
std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && Blank(text[at])) {
        ++at;
    }
    return at;
}

// Whether line is a title line, "# title: NAME by AUTHOR"; if so, the pack's title and author in
// names. The last "by" with a word after it parts the two, so a title may hold one of its own when
// an author follows ("By" is a word of the title); runs of blanks are one space.
bool ReadTitleLine(std::string_view line, PackNames& names) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";  // a byte order mark an editor may have put first
    if (line.substr(0, mark.size()) == mark) {
        line.remove_prefix(mark.size());
    }
    std::size_t at = SkipBlanks(line, 0);
    if (at >= line.size() || line[at] != '#') {
        return false;
    }
    at = SkipBlanks(line, at + 1);
    constexpr std::string_view word = "title";
    for (std::size_t i = 0; i < word.size(); ++i, ++at) {
        if (at >= line.size() || (line[at] | 0x20) != word[i]) {
            return false;
        }
    }
    at = SkipBlanks(line, at);
    if (at >= line.size() || line[at] != ':') {
        return false;
    }
    std::vector<std::string_view> words;
    for (at = SkipBlanks(line, at + 1); at < line.size(); at = SkipBlanks(line, at)) {
        std::size_t end = at;
        while (end < line.size() && !Blank(line[end])) {
            ++end;
        }
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    std::size_t by = words.size();
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        by = words[i] == "by" ? i : by;
    }
    auto joined = [&words](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) {
            text += (text.empty() ? "" : " ") + std::string(words[i]);
        }
        return CleanName(text);
    };
    names.title = joined(0, std::min(by, words.size()));
    names.author = by < words.size() ? joined(by + 1, words.size()) : std::string();
    return true;
}

// A level's line: its name, and its medal targets after the last " | " when it has one.
void ReadLevelLine(std::string_view line, int number, PackNames& names) {
    constexpr std::string_view mark = " | ";
    const std::size_t bar = line.rfind(mark);
    MedalTargets targets;
    if (bar != std::string_view::npos) {
        std::string error;
        if (!ReadMedalTargets(line.substr(bar + mark.size()), targets, error)) {
            names.problems.push_back("line " + std::to_string(number) + ": " + error);
        }
        line = line.substr(0, bar);
        while (!line.empty() && Blank(line.back())) {
            line.remove_suffix(1);
        }
    }
    names.levels.push_back(CleanName(line));
    names.targets.push_back(targets);
}

}  // namespace

std::string PackNamesPath(const std::string& packPath) {
    return WithoutTxt(packPath) + ".names";
}

std::string PackLockPath(const std::string& packPath) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(packPath, error);
    return (error ? packPath : real.string()) + ".lock";
}

PackNames ParsePackNames(std::string_view bytes) {
    PackNames names;
    bool first = true;
    int number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const LineSpan line = LineAt(bytes, at, true);
        ++number;
        if (!first || !ReadTitleLine(line.text, names)) {
            ReadLevelLine(line.text, number, names);
        }
        first = false;
        at = static_cast<std::size_t>(line.text.data() - bytes.data()) + line.text.size() + line.end.size();
        if (line.end.empty()) {
            break;
        }
    }
    return names;
}

PackNames ReadPackNames(const std::string& packPath) {
    std::string bytes;
    std::string error;
    if (!platform::ReadRegularFile(PackNamesPath(packPath), NAMES_FILE_LIMIT, bytes, error)) {
        return {};
    }
    return ParsePackNames(bytes);
}

PackNames ReadPackTitle(const std::string& packPath) {
    std::string bytes;
    std::string error;
    bool cut = false;
    PackNames names;
    if (platform::ReadRegularFile(PackNamesPath(packPath), TITLE_LINE_LIMIT, bytes, error, cut)) {
        ReadTitleLine(LineAt(bytes, 0, true).text, names);
    }
    return names;
}

std::string PackTitle(const std::string& packPath) {
    const std::string stem = WithoutTxt(packPath);
    const std::size_t slash = stem.find_last_of('/');
    return slash == std::string::npos ? stem : stem.substr(slash + 1);
}
