// The level editor's names of levels, kept in step with the levels and saved beside them, and its
// level codes.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "level/level_code.h"
#include "level/pack_names.h"
#include "platform/files.h"
#include "platform/translate.h"

namespace {

// What parts a level's name from what a names file adds after it on its line (its medal targets).
constexpr std::string_view NAME_END = " | ";

// Whether line, alone at the top of a names file, would be read as its title line.
bool ReadAsTitle(const std::string& line) {
    return ParsePackNames(line + "\n").levels.empty();
}

// The names file beside the pack at path, empty when there is none.
bool ReadNamesFile(const std::string& path, std::string& bytes) {
    std::string error;
    // Far more than the names of the most levels the game plays.
    if (!platform::ReadRegularFile(PackNamesPath(path), 1u << 20, bytes, error)) {
        bytes.clear();
        return false;
    }
    return true;
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

}  // namespace

void Editor::ReadNames() {
    titleLine.clear();
    nameLines.clear();
    namesLineEnd = "\n";
    std::string bytes;
    if (ReadNamesFile(path, bytes)) {
        for (std::size_t at = 0; at < bytes.size();) {
            const LineSpan line = LineAt(bytes, at, true);
            if (at == 0) {
                namesLineEnd = line.end.empty() ? "\n" : std::string(line.end);
            }
            if (at == 0 && ReadAsTitle(std::string(line.text))) {
                titleLine = line.text;
            } else {
                nameLines.emplace_back(line.text);
            }
            at += line.text.size() + line.end.size();
        }
    }
    namesSaved = NamesText();
    namesOnDisk = bytes;
}

std::string Editor::NamesText() const {
    std::size_t count = nameLines.size();
    while (count > 0 && nameLines[count - 1].empty()) {
        --count;  // unnamed levels at the end need no lines
    }
    std::string text;
    if (!titleLine.empty()) {
        text = titleLine + namesLineEnd;
    } else if (count > 0 && ReadAsTitle(nameLines[0])) {
        // Level 1's name would read as a title: an empty title line first keeps it a name.
        text = "# title:" + namesLineEnd;
    }
    for (std::size_t i = 0; i < count; ++i) {
        text += nameLines[i] + namesLineEnd;
    }
    return text;
}

std::string Editor::LevelName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= nameLines.size()) {
        return {};
    }
    // The name as the names file is read: what stands before the last " | ", blanks after it left out.
    const std::string& line = nameLines[static_cast<std::size_t>(index)];
    std::string name = line.substr(0, line.rfind(NAME_END));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
        name.pop_back();
    }
    return CleanName(name);
}

EditHistory::NamesStep Editor::ReplaceNames(std::size_t at, std::size_t count, std::vector<std::string> in) {
    EditHistory::NamesStep step;
    if (at > nameLines.size()) {
        in.insert(in.begin(), at - nameLines.size(), std::string());
        at = nameLines.size();
    }
    count = std::min(count, nameLines.size() - at);
    const auto first = nameLines.begin() + static_cast<std::ptrdiff_t>(at);
    step.at = at;
    step.lines.assign(first, first + static_cast<std::ptrdiff_t>(count));
    step.inPack = in.size();
    nameLines.erase(first, first + static_cast<std::ptrdiff_t>(count));
    nameLines.insert(nameLines.begin() + static_cast<std::ptrdiff_t>(at), in.begin(), in.end());
    return step;
}

bool Editor::NameLevel(const std::string& name) {
    Commit();
    std::string typed = name;
    typed.erase(std::remove(typed.begin(), typed.end(), '|'), typed.end());
    const std::string clean = CleanName(typed);
    const std::string number = std::to_string(level + 1);
    if (clean == LevelName(level)) {
        message = std::string(platform::Tr("Not named: level")) + " " + number + " " +
                  platform::Tr("is called that already");
        return false;
    }
    const auto index = static_cast<std::size_t>(level);
    const std::string old = index < nameLines.size() ? nameLines[index] : std::string();
    const std::size_t end = old.rfind(NAME_END);
    const std::string line = clean + (end == std::string::npos ? std::string() : old.substr(end));
    RecordStep(level, level, platform::Tr("naming level") + (" " + number),
               ReplaceNames(index, index < nameLines.size() ? 1 : 0, {line}));
    CompareWithFile();
    warned = {};
    message = clean.empty()
                  ? std::string(platform::Tr("Level")) + " " + number + " " + platform::Tr("is unnamed")
                  : std::string(platform::Tr("Named level")) + " " + number + " " + Quoted(clean);
    return true;
}

bool Editor::CopyCode(std::string& code) {
    Commit();
    std::string error;
    if (!LevelCodeOf(pack, level, LevelName(level), code, error)) {
        message = std::string(platform::Tr("Not copied:")) + " " + error;
        return false;
    }
    message =
        std::string(platform::Tr("Copied the code of level")) + " " + std::to_string(level + 1) + ": " + code;
    return true;
}

bool Editor::AddCodedLevel(std::string_view text) {
    Commit();
    // A link to the browser's page holds the code after its mark; blanks around a pasted code go.
    constexpr std::string_view mark = "#level=";
    if (const std::size_t at = text.find(mark); at != std::string_view::npos) {
        text.remove_prefix(at + mark.size());
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    CodedLevel coded;
    std::string error;
    if (!LevelOfCode(text, coded, error)) {
        message = std::string(platform::Tr("Not added:")) + " " + error;
        return false;
    }
    const int before = level;
    level = pack.Count();
    rows = coded.rows;
    history.TouchLevel(pack, level);
    pack.SetLevel(level, rows);
    edited.insert(level);
    unsaved = true;
    warned = {};
    const auto index = static_cast<std::size_t>(level);
    EditHistory::NamesStep names;
    if (!coded.name.empty() || index < nameLines.size()) {
        names = ReplaceNames(index, 0, {coded.name});
    }
    const std::string number = std::to_string(level + 1);
    RecordStep(before, level,
               platform::Tr("adding level") + (" " + number + " ") + platform::Tr("from a code"),
               std::move(names));
    message = std::string(platform::Tr("Added level")) + " " + number +
              (coded.name.empty() ? std::string() : " " + Quoted(coded.name)) + " " +
              platform::Tr("from the code: Ctrl+Z takes it back");
    return true;
}

bool Editor::SaveNames(bool overwrite, std::string& error) {
    const std::string text = NamesText();
    if (text == namesSaved) {
        return true;
    }
    // Another program's names are not written over unseen: the first save says so.
    std::string now;
    ReadNamesFile(path, now);
    if (now != namesOnDisk && !overwrite) {
        warned.namesChanged = true;
        error = PackNamesPath(path) + " " +
                platform::Tr("changed on disk since it was read: F2 again writes over it");
        return false;
    }
    if (!platform::WriteFileAtomically(PackNamesPath(path), text, error)) {
        return false;
    }
    namesSaved = text;
    namesOnDisk = text;
    return true;
}
