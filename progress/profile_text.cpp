// profile.ini written line by line and read back through libinih, with every line looked at before
// the parser sees it: the parser alone passes over what this game never writes (a section header
// with words after it, a header with no keys under it, a NUL that ends its text early, a line too
// long for its buffer, indented lines it joins to the one above).
#include "progress/profile_text.h"

#include <ini.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr int kVersion = 1;
// In [driftle]: the player has done each step level 1's first-time hints show.
constexpr const char* kFirstHintsKey = "first-hints";
constexpr std::string_view kPackSection = "pack ";
constexpr std::string_view kLevelKey = "level";
// A clear under the mended rules is a key of its own in the pack's section: a game older than the
// choice passes over keys it does not know there (and writes its own file without them), while a
// section it does not know, or a figure it does not read on a level's line, would make it take the
// whole file for damaged and set it aside. Its levelN lines stay the 1030 bests it always read.
constexpr std::string_view kMendedPrefix = "mended-";
// The seal of a level's best run: a key of its own too, "run-" before the level's, which an older
// game passes over (and leaves out of what it writes: its runs are then taken as they are).
constexpr std::string_view kRunPrefix = "run-";
constexpr std::string_view kNoRun = "none";
// A level's best medal: "medal-" before the level's key, which an older game passes over too.
constexpr std::string_view kMedalPrefix = "medal-";
constexpr std::string_view kMedalWords[] = {"", "bronze", "silver", "gold"};  // by Medal
// The figures of a level made with an assist on: a key of its own too, "assisted-" before the
// level's, with the figures' names ("passes fans points medal", any of them), which an older game
// passes over.
constexpr std::string_view kAssistedPrefix = "assisted-";
constexpr std::string_view kFigureNames[] = {"passes", "fans", "points", "medal"};
// What a name's line may hold of it, escapes and all, with room for the two that may stand at its
// ends; well inside the parser's 200 bytes a line.
constexpr std::size_t kMostNameText = 160 - 6;

bool Hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Bytes the parser would take for something else, cut off or strip: the escape itself, comments
// and control characters; and a space at either end, which it strips.
bool Escaped(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == ';' || c == '\\';
}

std::size_t EscapedSize(unsigned char c) {
    return c == '\\' ? 2 : (Escaped(c) ? 4 : 1);
}

std::string EscapedName(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '\\') {
            text += "\\\\";
        } else if (Escaped(c) || (c == ' ' && (i == 0 || i + 1 == name.size()))) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            text += escape;
        } else {
            text += name[i];
        }
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ReadName(std::string_view text, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            name += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            name += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0 &&
                   HexValue(text[i + 3]) >= 0) {
            name += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// The whole of text as a count: decimal digits only, no sign, no leading zero, in range.
template <typename Number>
bool ReadCount(std::string_view text, Number& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos ||
        (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// label and 16 lowercase hexadecimal digits, as AppendHash writes them.
bool ReadHash(std::string_view word, std::string_view label, std::uint64_t& value) {
    if (word.substr(0, label.size()) != label || word.size() != label.size() + 16) {
        return false;
    }
    value = 0;
    for (const char c : word.substr(label.size())) {
        if (!Hex(c)) {
            return false;
        }
        value = value * 16 + static_cast<std::uint64_t>(HexValue(c));
    }
    return true;
}

// A save writes two of these for each level: without a format to parse each time.
void AppendHash(std::string& text, std::uint64_t hash) {
    char digits[16];
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        digits[i] = "0123456789abcdef"[hash & 0xf];
    }
    text.append(digits, sizeof digits);
}

template <typename Number>
bool ReadFigure(std::string_view word, std::string_view label, Number& value) {
    return word.substr(0, label.size()) == label && ReadCount(word.substr(label.size()), value);
}

// A key a later game may add to a section, and this one passes over: a lowercase word.
bool IsKey(std::string_view name) {
    return !name.empty() && name[0] >= 'a' && name[0] <= 'z' &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") == std::string_view::npos;
}

// "level" and a number, even a bad one, is a level's key; "levels", say, is another key.
bool IsLevelKey(std::string_view name) {
    return name.size() > kLevelKey.size() && name.substr(0, kLevelKey.size()) == kLevelKey &&
           std::string_view("0123456789+-").find(name[kLevelKey.size()]) != std::string_view::npos;
}

// The file as it is read: the line the parser was last given, and the first thing found wrong.
struct Reading {
    std::string_view text;
    std::size_t at = 0;
    int line = 0;
    std::string error;
    int errorLine = 0;
    std::set<std::string> sections;
    std::set<std::string> keys;  // section, a line feed, name
    bool versioned = false;
    bool firstHintsDone = false;
    std::map<std::string, PackRecord> packs;
    RunSeals seals;
    std::map<LevelSlot, Medal> medals;
    std::map<LevelSlot, std::array<bool, std::size(kFigureNames)>> assisted;  // by kFigureNames

    // Keeps the first thing wrong: the parser goes on a line or so after it.
    int Fail(const std::string& why) {
        if (error.empty()) {
            error = why;
            errorLine = line;
        }
        return 0;
    }

    bool Section(std::string_view name) {
        if (name != "driftle" && (name.substr(0, kPackSection.size()) != kPackSection ||
                                  !IsPackKey(name.substr(kPackSection.size())))) {
            Fail(name.empty() ? std::string("a section has no name")
                              : "[" + std::string(name) + "] is not a section of this file");
            return false;
        }
        if (!sections.emplace(name).second) {
            Fail("[" + std::string(name) + "] comes twice");
            return false;
        }
        if (name != "driftle") {
            packs[std::string(name.substr(kPackSection.size()))];  // even with nothing under it
        }
        return true;
    }

    // What the parser itself would take in its stride, and this file never holds.
    bool Line(std::string_view text) {
        if (line == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3);  // a byte-order mark, as some editors leave
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c < 0x20 && c != '\t' && !(c == '\r' && i + 1 == text.size())) || c == 0x7f) {
                Fail("it holds a control character (byte " + std::to_string(c) + ")");
                return false;
            }
        }
        const std::size_t start = text.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) {
            return true;
        }
        const std::string_view trimmed = text.substr(start, text.find_last_not_of(" \t\r") + 1 - start);
        if (trimmed[0] == ';' || trimmed[0] == '#') {
            return true;
        }
        if (start > 0) {
            Fail("it is indented, which would join it to the line above");
            return false;
        }
        if (trimmed[0] == '[') {
            if (trimmed.back() != ']') {
                Fail("a section's name is not closed by ] at the end of its line");
                return false;
            }
            return Section(trimmed.substr(1, trimmed.size() - 2));
        }
        return true;
    }

    // name is the whole key, levelKey its "levelN".
    int Level(std::string_view name, std::string_view levelKey, std::string_view value,
              std::vector<LevelRecord>& levels) {
        int number = 0;
        if (!ReadCount(levelKey.substr(kLevelKey.size()), number) || number < 1 ||
            number > MAX_PROFILE_LEVELS) {
            const std::string prefix(name.substr(0, name.size() - levelKey.size()));
            return Fail(std::string(name) + " is not a level from " + prefix + "level1 to " + prefix +
                        "level" + std::to_string(MAX_PROFILE_LEVELS));
        }
        const std::vector<std::string_view> words = Words(value);
        LevelRecord record;
        record.cleared = true;
        if (words.size() != 4 || words[0] != "cleared" ||
            !ReadFigure(words[1], "passes=", record.bestPasses) ||
            !ReadFigure(words[2], "fans=", record.fewestFans) ||
            !ReadFigure(words[3], "points=", record.bestPoints)) {
            return Fail(std::string(name) + " is \"" + std::string(value) +
                        "\", not \"cleared passes=N fans=N points=N\" with whole numbers of 0 or more");
        }
        if (levels.size() < static_cast<std::size_t>(number)) {
            levels.resize(static_cast<std::size_t>(number));
        }
        levels[static_cast<std::size_t>(number - 1)] = record;
        return 1;
    }

    // name is the whole key, level what follows "run-": "level3" or "mended-level3".
    int Seal(const std::string& key, std::string_view name, std::string_view level, std::string_view value) {
        LevelSlot slot{key, RuleSet::Rules1030, 0};
        if (level.substr(0, kMendedPrefix.size()) == kMendedPrefix) {
            slot.rules = RuleSet::Mended;
            level.remove_prefix(kMendedPrefix.size());
        }
        if (!IsLevelKey(level)) {
            return 1;  // a later game's, passed over
        }
        int number = 0;
        if (!ReadCount(level.substr(kLevelKey.size()), number) || number < 1 || number > MAX_PROFILE_LEVELS) {
            return Fail(std::string(name) + " is not the run of a level from 1 to " +
                        std::to_string(MAX_PROFILE_LEVELS));
        }
        slot.index = number - 1;
        const std::vector<std::string_view> words = Words(value);
        RunSeal seal;
        if (!(words.size() == 1 && words[0] == kNoRun) &&
            (words.size() != 2 || !ReadHash(words[0], "script=", seal.script) ||
             !ReadHash(words[1], "ghost=", seal.ghost) || seal.None())) {
            return Fail(std::string(name) + " is \"" + std::string(value) +
                        "\", not \"none\" nor \"script=HASH ghost=HASH\" with 16 hexadecimal digits each");
        }
        seals[slot] = seal;
        return 1;
    }

    // The level a per-level key names after its own word ("level3" or "mended-level3"), what being
    // what the key must name ("a level", "the medal of a level"). None, with done set to what the line
    // gives the reader, when the key is a later game's (passed over) or names no level.
    std::optional<LevelSlot> SlotOf(const std::string& key, std::string_view name, std::string_view level,
                                    const char* what, int& done) {
        LevelSlot slot{key, RuleSet::Rules1030, 0};
        if (level.substr(0, kMendedPrefix.size()) == kMendedPrefix) {
            slot.rules = RuleSet::Mended;
            level.remove_prefix(kMendedPrefix.size());
        }
        if (!IsLevelKey(level)) {
            done = 1;  // a later game's, passed over
            return std::nullopt;
        }
        int number = 0;
        if (!ReadCount(level.substr(kLevelKey.size()), number) || number < 1 || number > MAX_PROFILE_LEVELS) {
            done = Fail(std::string(name) + " is not " + what + " from 1 to " +
                        std::to_string(MAX_PROFILE_LEVELS));
            return std::nullopt;
        }
        slot.index = number - 1;
        return slot;
    }

    // name is the whole key, level what follows "medal-": "level3" or "mended-level3".
    int MedalLine(const std::string& key, std::string_view name, std::string_view level,
                  std::string_view value) {
        int done = 1;
        const std::optional<LevelSlot> found = SlotOf(key, name, level, "the medal of a level", done);
        if (!found) {
            return done;
        }
        const LevelSlot& slot = *found;
        for (std::size_t medal = 1; medal < std::size(kMedalWords); ++medal) {
            if (value == kMedalWords[medal]) {
                medals[slot] = static_cast<Medal>(medal);
                return 1;
            }
        }
        return Fail(std::string(name) + " is \"" + std::string(value) + "\", not bronze, silver nor gold");
    }

    // name is the whole key, level what follows "assisted-": "level3" or "mended-level3".
    int Assisted(const std::string& key, std::string_view name, std::string_view level,
                 std::string_view value) {
        int done = 1;
        const std::optional<LevelSlot> found = SlotOf(key, name, level, "a level", done);
        if (!found) {
            return done;
        }
        const LevelSlot& slot = *found;
        std::array<bool, std::size(kFigureNames)> figures{};
        const std::vector<std::string_view> words = Words(value);
        for (const std::string_view word : words) {
            const auto* const figure = std::find(std::begin(kFigureNames), std::end(kFigureNames), word);
            const auto at = static_cast<std::size_t>(figure - std::begin(kFigureNames));
            if (figure == std::end(kFigureNames) || figures[at]) {
                return Fail(std::string(name) + " is \"" + std::string(value) +
                            "\", not one or more of \"passes fans points medal\", each once");
            }
            figures[at] = true;
        }
        if (words.empty()) {
            return Fail(std::string(name) + " names no figure (passes, fans, points or medal)");
        }
        assisted[slot] = figures;
        return 1;
    }

    int Value(std::string_view section, std::string_view name, std::string_view value) {
        if (section.empty()) {
            return Fail(std::string(name) + " stands before any section");
        }
        if (!IsKey(name)) {
            return Fail("\"" + std::string(name) + "\" is not a key");
        }
        if (!keys.insert(std::string(section) + '\n' + std::string(name)).second) {
            return Fail(std::string(name) + " comes twice in [" + std::string(section) + "]");
        }
        if (section == "driftle") {
            if (name == "version" && value != std::to_string(kVersion)) {
                return Fail("version " + std::string(value) + " is not one this game reads (it reads " +
                            std::to_string(kVersion) + ")");
            }
            versioned = versioned || name == "version";
            // Any other word there is a later game's, passed over as the key would be.
            firstHintsDone = firstHintsDone || (name == kFirstHintsKey && value == "done");
            return 1;  // another key: a later game's, passed over
        }
        // The lines let no other section through.
        PackRecord& pack = packs[std::string(section.substr(kPackSection.size()))];
        if (name == "name") {
            return ReadName(value, pack.name)
                       ? 1
                       : Fail(
                             "the name holds a \\ that is neither \\\\ nor \\x and two "
                             "hexadecimal digits");
        }
        if (name.substr(0, kAssistedPrefix.size()) == kAssistedPrefix) {
            return Assisted(std::string(section.substr(kPackSection.size())), name,
                            name.substr(kAssistedPrefix.size()), value);
        }
        if (name.substr(0, kRunPrefix.size()) == kRunPrefix) {
            return Seal(std::string(section.substr(kPackSection.size())), name,
                        name.substr(kRunPrefix.size()), value);
        }
        if (name.substr(0, kMedalPrefix.size()) == kMedalPrefix) {
            return MedalLine(std::string(section.substr(kPackSection.size())), name,
                             name.substr(kMedalPrefix.size()), value);
        }
        if (IsLevelKey(name)) {
            return Level(name, name, value, pack.levels);
        }
        if (name.substr(0, kMendedPrefix.size()) == kMendedPrefix &&
            IsLevelKey(name.substr(kMendedPrefix.size()))) {
            return Level(name, name.substr(kMendedPrefix.size()), value, pack.mendedLevels);
        }
        return 1;  // a later game's, passed over
    }
};

// The parser's fgets: one line of the text at a time, each looked at first; none once one is wrong.
char* NextLine(char* buffer, int size, void* stream) {
    Reading& reading = *static_cast<Reading*>(stream);
    if (!reading.error.empty() || reading.at >= reading.text.size()) {
        return nullptr;
    }
    ++reading.line;
    const std::size_t end = reading.text.find('\n', reading.at);
    if (end == std::string_view::npos) {
        reading.Fail("the file ends inside this line: it was cut short");
        return nullptr;
    }
    const std::string_view line = reading.text.substr(reading.at, end - reading.at);
    reading.at = end + 1;
    if (line.size() + 2 > static_cast<std::size_t>(size)) {
        reading.Fail("it is longer than " + std::to_string(size - 2) + " bytes");
        return nullptr;
    }
    if (!reading.Line(line)) {
        return nullptr;
    }
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\n';
    buffer[line.size() + 1] = '\0';
    return buffer;
}

int OnValue(void* user, const char* section, const char* name, const char* value) {
    return static_cast<Reading*>(user)->Value(section, name, value);
}

void AppendNumber(std::string& text, std::int64_t number) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, written.ptr);
}

// A line for each level cleared, its key after prefix, and one for its run's seal after it. The
// seals of a pack's levels under one set lie together, by level: they are walked beside the levels,
// not looked up one by one.
bool LevelLines(const std::string& key, RuleSet rules, const std::vector<LevelRecord>& levels,
                const RunSeals& seals, std::string& text, std::string& error) {
    const std::string_view prefix = rules == RuleSet::Mended ? kMendedPrefix : std::string_view();
    auto seal = seals.lower_bound(LevelSlot{key, rules, 0});
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const LevelRecord& level = levels[index];
        if (!level.cleared) {
            continue;
        }
        if (index >= static_cast<std::size_t>(MAX_PROFILE_LEVELS) || level.bestPasses < 0 ||
            level.fewestFans < 0 || level.bestPoints < 0) {
            error = "level " + std::to_string(index + 1) + " of pack " + key + " cannot be kept (level " +
                    std::to_string(MAX_PROFILE_LEVELS) + " is the last, and no figure is below 0)";
            return false;
        }
        const auto line = [&](std::string_view before) {
            text += before;
            text += prefix;
            text += kLevelKey;
            AppendNumber(text, static_cast<std::int64_t>(index + 1));
        };
        line({});
        text += " = cleared passes=";
        AppendNumber(text, level.bestPasses);
        text += " fans=";
        AppendNumber(text, level.fewestFans);
        text += " points=";
        AppendNumber(text, level.bestPoints);
        text += '\n';
        const auto medal = static_cast<std::size_t>(level.bestMedal);
        if (medal > 0 && medal < std::size(kMedalWords)) {
            line(kMedalPrefix);
            text += " = ";
            text += kMedalWords[medal];
            text += '\n';
        }
        const LevelSlot slot{key, rules, static_cast<int>(index)};
        while (seal != seals.end() && seal->first < slot) {
            ++seal;
        }
        if (seal != seals.end() && seal->first == slot) {
            line(kRunPrefix);
            text += " = ";
            if (seal->second.None()) {
                text += kNoRun;
            } else {
                text += "script=";
                AppendHash(text, seal->second.script);
                text += " ghost=";
                AppendHash(text, seal->second.ghost);
            }
            text += '\n';
        }
        const bool marks[] = {level.passesAssisted, level.fansAssisted, level.pointsAssisted,
                              level.medalAssisted && level.bestMedal != Medal::None};
        if (std::find(std::begin(marks), std::end(marks), true) != std::end(marks)) {
            line(kAssistedPrefix);
            text += " =";
            for (std::size_t figure = 0; figure < std::size(marks); ++figure) {
                if (marks[figure]) {
                    text += ' ';
                    text += kFigureNames[figure];
                }
            }
            text += '\n';
        }
    }
    return true;
}

}  // namespace

bool IsPackKey(std::string_view key) {
    return key.size() == 16 && std::all_of(key.begin(), key.end(), Hex);
}

std::string KeptPackName(std::string_view name) {
    std::size_t size = 0;
    std::size_t kept = 0;
    while (kept < name.size() &&
           size + EscapedSize(static_cast<unsigned char>(name[kept])) <= kMostNameText) {
        size += EscapedSize(static_cast<unsigned char>(name[kept]));
        ++kept;
    }
    // Cut inside a character: the rest of it goes too.
    while (kept < name.size() && kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    return std::string(name.substr(0, kept));
}

bool ProfileText(const std::map<std::string, PackRecord>& packs, const RunSeals& seals, std::string& text,
                 std::string& error, bool firstHintsDone) {
    text = "; Driftle's progress: written by the game, read back at start.\n[driftle]\nversion = " +
           std::to_string(kVersion) + "\n";
    if (firstHintsDone) {
        text += std::string(kFirstHintsKey) + " = done\n";
    }
    for (const auto& [key, pack] : packs) {
        if (!IsPackKey(key)) {
            error = "the pack key \"" + key + "\" is not 16 hexadecimal digits";
            return false;
        }
        text += "\n[pack " + key + "]\nname = " + EscapedName(KeptPackName(pack.name)) + "\n";
        if (!LevelLines(key, RuleSet::Rules1030, pack.levels, seals, text, error) ||
            !LevelLines(key, RuleSet::Mended, pack.mendedLevels, seals, text, error)) {
            return false;
        }
    }
    return true;
}

bool ReadProfileText(std::string_view text, std::map<std::string, PackRecord>& packs, std::string& error) {
    RunSeals seals;
    return ReadProfileText(text, packs, seals, error);
}

bool ReadProfileText(std::string_view text, std::map<std::string, PackRecord>& packs, RunSeals& seals,
                     std::string& error, bool* firstHintsDone) {
    if (text.empty()) {
        error = "it is empty";
        return false;
    }
    Reading reading;
    reading.text = text;
    const int result = ini_parse_stream(NextLine, &reading, OnValue, &reading);
    if (result > 0 && (reading.error.empty() || result < reading.errorLine)) {
        error = "line " + std::to_string(result) + ": it is not a section, a key = value or a comment";
        return false;
    }
    if (!reading.error.empty()) {
        error = "line " + std::to_string(reading.errorLine) + ": " + reading.error;
        return false;
    }
    if (result != 0) {
        error = "it could not be parsed (out of memory)";
        return false;
    }
    if (!reading.versioned) {
        error = "it has no [driftle] version";
        return false;
    }
    // A seal vouches for the run of a clear: one with no clear beside it vouches for nothing.
    std::erase_if(reading.seals, [&reading](const auto& entry) {
        const LevelSlot& slot = entry.first;
        const auto pack = reading.packs.find(slot.key);
        if (pack == reading.packs.end()) {
            return true;
        }
        const std::vector<LevelRecord>& levels = pack->second.LevelsUnder(slot.rules);
        return static_cast<std::size_t>(slot.index) >= levels.size() ||
               !levels[static_cast<std::size_t>(slot.index)].cleared;
    });
    // A medal goes with a clear: one of a level not cleared is passed over.
    for (const auto& [slot, medal] : reading.medals) {
        const auto pack = reading.packs.find(slot.key);
        if (pack == reading.packs.end()) {
            continue;
        }
        std::vector<LevelRecord>& levels = pack->second.LevelsUnder(slot.rules);
        if (static_cast<std::size_t>(slot.index) < levels.size() &&
            levels[static_cast<std::size_t>(slot.index)].cleared) {
            levels[static_cast<std::size_t>(slot.index)].bestMedal = medal;
        }
    }
    // The marks of the figures of a clear; one with no clear beside it marks nothing.
    for (const auto& [slot, figures] : reading.assisted) {
        const auto pack = reading.packs.find(slot.key);
        if (pack == reading.packs.end()) {
            continue;
        }
        std::vector<LevelRecord>& levels = pack->second.LevelsUnder(slot.rules);
        if (static_cast<std::size_t>(slot.index) < levels.size() &&
            levels[static_cast<std::size_t>(slot.index)].cleared) {
            LevelRecord& level = levels[static_cast<std::size_t>(slot.index)];
            level.passesAssisted = figures[0];
            level.fansAssisted = figures[1];
            level.pointsAssisted = figures[2];
            level.medalAssisted = figures[3];
        }
    }
    packs = std::move(reading.packs);
    seals = std::move(reading.seals);
    if (firstHintsDone != nullptr) {
        *firstHintsDone = reading.firstHintsDone;
    }
    return true;
}
