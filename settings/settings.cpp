// The settings' text: written by SettingsText, read back with libinih.
#include "settings/settings.h"
#include "platform/language.h"
#include "platform/translate.h"
#include "ui/shown_text.h"

#include <ini.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr const char* kRenderers[] = {"automatic", "accelerated", "software"};
constexpr RendererChoice kRendererChoices[] = {RendererChoice::Automatic, RendererChoice::Accelerated,
                                               RendererChoice::Software};

constexpr const char* kPadNames[] = {"south", "east", "west",          "north",
                                     "start", "back", "left shoulder", "right shoulder"};

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// What the reading has got to, handed to libinih's callbacks.
struct Reading {
    std::string_view text;
    std::size_t at = 0;
    int line = 0;  // of the line handed out last
    int tooLong = 0;
    int nulLine = 0;  // the first line a NUL byte cuts short, 0 for none
    Settings settings;
    std::set<std::string> seen;
    int errorLine = 0;
    std::string error;
    std::array<int, ACTION_COUNT> keyLines{};  // where each action's keys were given, 0 for nowhere
    int padLine = 0;                           // where the last of the pad's buttons was given

    bool Fail(const std::string& why) {
        if (errorLine == 0) {
            errorLine = line;
            error = why;
        }
        return false;
    }
};

// One line at a time, as fgets would, counting them; a line too long for libinih is kept as damage
// rather than read in pieces.
char* NextLine(char* buffer, int size, void* stream) {
    Reading& reading = *static_cast<Reading*>(stream);
    if (reading.at >= reading.text.size()) {
        return nullptr;
    }
    const std::size_t end = reading.text.find('\n', reading.at);
    const std::size_t stop = end == std::string_view::npos ? reading.text.size() : end + 1;
    std::size_t length = stop - reading.at;
    ++reading.line;
    if (length + 1 > static_cast<std::size_t>(size)) {
        if (reading.tooLong == 0) {
            reading.tooLong = reading.line;
        }
        length = 0;  // an empty line in its place
    }
    std::memcpy(buffer, reading.text.data() + reading.at, length);
    buffer[length] = '\0';
    // libinih reads a line as a C string: past a NUL it sees nothing. Said, not silently taken.
    if (reading.nulLine == 0 && std::memchr(buffer, '\0', length) != nullptr) {
        reading.nulLine = reading.line;
    }
    reading.at = stop;
    return buffer;
}

bool ReadYesNo(const std::string& value, bool& out) {
    if (value != "yes" && value != "no") {
        return false;
    }
    out = value == "yes";
    return true;
}

bool ReadPercent(const std::string& value, int& out) {
    int number = 0;
    const char* last = value.data() + value.size();
    const auto [end, status] = std::from_chars(value.data(), last, number);
    if (value.empty() || status != std::errc() || end != last || number < 0 || number > 100) {
        return false;
    }
    out = number;
    return true;
}

// A whole int of text from at, up to the first character that is none of its; false when there is
// none there, or it is out of range.
bool ReadInt(std::string_view text, std::size_t& at, int& out) {
    const char* first = text.data() + at;
    const auto [end, status] = std::from_chars(first, text.data() + text.size(), out);
    if (status != std::errc() || end == first) {
        return false;
    }
    at += static_cast<std::size_t>(end - first);
    return true;
}

bool ReadWord(std::string_view text, std::size_t& at, std::string_view word) {
    if (text.substr(at, word.size()) != word) {
        return false;
    }
    at += word.size();
    return true;
}

// "A, Left" into the action's keys.
bool ReadKeys(Reading& reading, Action action, const std::string& value) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        names.push_back(Trimmed(std::string_view(value).substr(start, comma - start)));
        start = comma + 1;
    }
    if (names.size() > KEYS_PER_ACTION) {
        return reading.Fail("an action takes one or two keys, not " + std::to_string(names.size()));
    }
    Settings& settings = reading.settings;
    settings.KeysOf(action).clear();
    for (const std::string& name : names) {
        if (name.empty()) {
            return reading.Fail("a key is missing (keys are given as \"A, Left\")");
        }
        if (!platform::IsKeyName(name)) {
            return reading.Fail("\"" + ShownText(name) + "\" is not the name of a key");
        }
        const auto& own = settings.KeysOf(action);
        if (std::string why = ReservedKey(action, name);
            !why.empty() || std::find(own.begin(), own.end(), name) != own.end()) {
            return reading.Fail(why.empty() ? name + " is given twice" : why);
        }
        settings.KeysOf(action).push_back(name);
    }
    reading.keyLines[static_cast<std::size_t>(action)] = reading.line;
    return true;
}

int TakeSetting(void* user, const char* sectionText, const char* nameText, const char* valueText) {
    Reading& reading = *static_cast<Reading*>(user);
    const std::string section = sectionText;
    const std::string name = nameText;
    const std::string value = valueText;
    if (!reading.seen.insert(section + "/" + name).second) {
        return reading.Fail("\"" + ShownText(name) + "\" is given twice");
    }
    Settings& s = reading.settings;
    const std::string bad = "\"" + ShownText(value) + "\" is not a value of \"" + ShownText(name) + "\"";
    if (section == "sound") {
        if (name == "music volume" || name == "effects volume") {
            return ReadPercent(value, name == "music volume" ? s.sound.musicVolume : s.sound.effectsVolume)
                       ? 1
                       : reading.Fail(bad + " (0 to 100)");
        }
        if (name == "muted") {
            return ReadYesNo(value, s.sound.muted) ? 1 : reading.Fail(bad + " (yes or no)");
        }
    } else if (section == "screen") {
        if (name == "fullscreen" || name == "integer scaling") {
            return ReadYesNo(value, name == "fullscreen" ? s.fullscreen : s.integerScale)
                       ? 1
                       : reading.Fail(bad + " (yes or no)");
        }
        if (name == "language") {
            if (value == "automatic" || platform::LanguageKnown(value)) {
                s.language = value == "automatic" ? "" : value;
                return 1;
            }
            return reading.Fail(bad + " (automatic, en, fr or de)");
        }
        if (name == "window") {
            s.window = ReadWindowPlace(value);
            return s.window ? 1 : reading.Fail(bad + " (its size and place, as \"1280x1024 at 100,0\")");
        }
        if (name == "renderer") {
            for (std::size_t i = 0; i < std::size(kRenderers); ++i) {
                if (value == kRenderers[i]) {
                    s.renderer = kRendererChoices[i];
                    return 1;
                }
            }
            return reading.Fail(bad + " (automatic, accelerated or software)");
        }
    } else if (section == "play") {
        if (name == "ghost shown" || name == "frame counter" || name == "first-time hints") {
            return ReadYesNo(value, name == "ghost shown"     ? s.ghostShown
                                    : name == "frame counter" ? s.frameCounter
                                                              : s.firstHints)
                       ? 1
                       : reading.Fail(bad + " (yes or no)");
        }
        if (name == "speed") {
            int percent = 0;
            if (!ReadPercent(value, percent) || !platform::IsSpeed(percent)) {
                return reading.Fail(bad + " (50, 60, 70, 80, 90 or 100)");
            }
            s.speed = percent;
            return 1;
        }
        if (name == "passable walls shown") {
            return ReadYesNo(value, s.passableShown) ? 1 : reading.Fail(bad + " (yes or no)");
        }
        if (name == "rules") {
            const std::optional<RuleSet> rules = RuleSetNamed(value);
            s.rules = rules.value_or(s.rules);
            return rules ? 1 : reading.Fail(bad + " (mended or 1030)");
        }
    } else if (section == "pad") {
        PadControl* const button = name == "jump"      ? &s.padJump
                                   : name == "pause"   ? &s.padPause
                                   : name == "confirm" ? &s.padConfirm
                                   : name == "click"   ? &s.padClick
                                   : name == "pointer" ? &s.padSteer
                                                       : nullptr;
        if (button != nullptr) {
            for (std::size_t i = 0; i < std::size(PAD_BUTTONS); ++i) {
                if (value == kPadNames[i]) {
                    *button = PAD_BUTTONS[i];
                    reading.padLine = reading.line;
                    return 1;
                }
            }
            return reading.Fail(bad +
                                " (south, east, west, north, start, back, left shoulder or right shoulder)");
        }
    } else if (section == "keys") {
        for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
            if (name == ACTIONS[i].fileName) {
                return ReadKeys(reading, static_cast<Action>(i), value) ? 1 : 0;
            }
        }
    }
    return reading.Fail("no setting \"" + ShownText(name) + "\"" +
                        (section.empty() ? "" : " in [" + ShownText(section) + "]"));
}

// A key that two actions of two keys of the game share, on the later of their lines.
void FindSharedKeys(Reading& reading) {
    const Settings& settings = reading.settings;
    for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
        for (std::size_t j = i + 1; j < ACTION_COUNT; ++j) {
            if (ACTIONS[i].key == ACTIONS[j].key) {
                continue;
            }
            for (const std::string& name : settings.keys[i]) {
                const auto& other = settings.keys[j];
                if (std::find(other.begin(), other.end(), name) != other.end()) {
                    reading.line = std::max(reading.keyLines[i], reading.keyLines[j]);
                    reading.Fail(name + " is bound to both " + ACTIONS[i].fileName + " and " +
                                 ACTIONS[j].fileName);
                }
            }
        }
    }
}

}  // namespace

const char* PadButtonName(PadControl button) {
    for (std::size_t i = 0; i < std::size(PAD_BUTTONS); ++i) {
        if (PAD_BUTTONS[i] == button) {
            return kPadNames[i];
        }
    }
    return "";
}

std::string PadProblem(const Settings& settings) {
    if (settings.padPause == settings.padJump) {
        return platform::Fill(platform::Tr("the pad's {1} button cannot both pause and jump"),
                              {PadButtonName(settings.padPause)});
    }
    if (settings.padPause == settings.padConfirm) {
        return platform::Fill(platform::Tr("the pad's {1} button cannot both pause and confirm"),
                              {PadButtonName(settings.padPause)});
    }
    // The pointer's two buttons do nothing else: a click must never also jump or pause.
    const std::pair<PadControl, const char*> others[] = {
        {settings.padJump, "jump"}, {settings.padPause, "pause"}, {settings.padConfirm, "confirm"}};
    for (const auto& [button, does] : others) {
        for (const auto& [own, doesToo] :
             {std::pair{settings.padClick, "click"}, std::pair{settings.padSteer, "move the pointer"}}) {
            if (own == button) {
                return std::string("the pad's ") + PadButtonName(button) + " button cannot both " + doesToo +
                       " and " + does;
            }
        }
    }
    if (settings.padClick == settings.padSteer) {
        return std::string("the pad's ") + PadButtonName(settings.padClick) +
               " button cannot both click and move the pointer";
    }
    return {};
}

PadButtons PadButtonsOf(const Settings& settings) {
    return PadButtons{settings.padJump, settings.padPause, settings.padConfirm, settings.padClick,
                      settings.padSteer};
}

std::string ReservedKey(Action action, std::string_view key) {
    if (key == "M") {
        return platform::Tr("M turns the sound off and on");
    }
    if (key == "G") {
        return platform::Tr("G shows and hides the ghost");
    }
    // Walking is not read in the menus, where L and O open their screens.
    if (action == Action::WalkLeft || action == Action::WalkRight) {
        return {};
    }
    if (key == "L") {
        return platform::Tr("L opens the level select");
    }
    if (key == "O") {
        return platform::Tr("O opens the settings");
    }
    return {};
}

std::string BindingProblem(const Settings& settings, Action action, std::string_view key) {
    if (std::string why = ReservedKey(action, key); !why.empty()) {
        return why;
    }
    const ActionInfo& info = ACTIONS[static_cast<std::size_t>(action)];
    for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
        const auto& keys = settings.keys[i];
        if (ACTIONS[i].key != info.key && std::find(keys.begin(), keys.end(), key) != keys.end()) {
            return platform::Fill(platform::Tr("{1} already does {2}"),
                                  {key, platform::Tr(ACTIONS[i].shown)});
        }
    }
    const auto& own = settings.KeysOf(action);
    if (std::find(own.begin(), own.end(), key) != own.end()) {
        return platform::Fill(platform::Tr("{1} already does {2}"), {key, platform::Tr(info.shown)});
    }
    return {};
}

KeyBindings KeyBindingsOf(const Settings& settings) {
    KeyBindings bindings;
    for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
        auto found = std::find_if(bindings.begin(), bindings.end(),
                                  [&](const KeyBinding& b) { return b.key == ACTIONS[i].key; });
        if (found == bindings.end()) {
            bindings.push_back(KeyBinding{ACTIONS[i].key, {}});
            found = bindings.end() - 1;
        }
        for (const std::string& name : settings.keys[i]) {
            if (std::find(found->names.begin(), found->names.end(), name) == found->names.end()) {
                found->names.push_back(name);
            }
        }
    }
    return bindings;
}

std::string WindowPlaceText(const platform::WindowPlace& place) {
    return std::to_string(place.width) + "x" + std::to_string(place.height) + " at " +
           std::to_string(place.x) + "," + std::to_string(place.y);
}

std::optional<platform::WindowPlace> ReadWindowPlace(std::string_view text) {
    platform::WindowPlace place;
    std::size_t at = 0;
    if (ReadInt(text, at, place.width) && ReadWord(text, at, "x") && ReadInt(text, at, place.height) &&
        ReadWord(text, at, " at ") && ReadInt(text, at, place.x) && ReadWord(text, at, ",") &&
        ReadInt(text, at, place.y) && at == text.size() && place.width > 0 && place.height > 0) {
        return place;
    }
    return std::nullopt;
}

std::string SettingsText(const Settings& settings) {
    std::string text =
        "# Driftle's settings, as the settings screen (O in the main menu) keeps them.\n"
        "# Keys go by their place on the keyboard; one or two to an action.\n\n";
    text += "[sound]\nmusic volume = " + std::to_string(settings.sound.musicVolume) +
            "\neffects volume = " + std::to_string(settings.sound.effectsVolume) +
            "\nmuted = " + YesNo(settings.sound.muted) + "\n\n";
    std::string renderer;
    for (std::size_t i = 0; i < std::size(kRenderers); ++i) {
        if (kRendererChoices[i] == settings.renderer) {
            renderer = kRenderers[i];
        }
    }
    text += std::string("[screen]\nfullscreen = ") + YesNo(settings.fullscreen) +
            "\ninteger scaling = " + YesNo(settings.integerScale) + "\nrenderer = " + renderer + "\n" +
            (settings.window ? "window = " + WindowPlaceText(*settings.window) + "\n" : "") +
            (settings.language.empty() ? "" : "language = " + settings.language + "\n") + "\n";
    text += std::string("[play]\nghost shown = ") + YesNo(settings.ghostShown) +
            "\nframe counter = " + YesNo(settings.frameCounter) +
            "\nfirst-time hints = " + YesNo(settings.firstHints) +
            "\nrules = " + RuleSetName(settings.rules) + "\nspeed = " + std::to_string(settings.speed) +
            "\npassable walls shown = " + YesNo(settings.passableShown) + "\n\n[keys]\n";
    for (std::size_t i = 0; i < ACTION_COUNT; ++i) {
        text += std::string(ACTIONS[i].fileName) + " = " + Joined(settings.keys[i]) + "\n";
    }
    text += std::string("\n[pad]\njump = ") + PadButtonName(settings.padJump) +
            "\npause = " + PadButtonName(settings.padPause) +
            "\nconfirm = " + PadButtonName(settings.padConfirm) +
            "\nclick = " + PadButtonName(settings.padClick) +
            "\npointer = " + PadButtonName(settings.padSteer) + "\n";
    return text;
}

bool ReadSettings(const std::string& text, Settings& settings, std::string& error, std::string* warning) {
    Reading reading;
    reading.text = text;
    const int failedLine = ini_parse_stream(NextLine, &reading, TakeSetting, &reading);
    if (reading.errorLine == 0) {
        FindSharedKeys(reading);
    }
    if (const std::string why = PadProblem(reading.settings); reading.errorLine == 0 && !why.empty()) {
        reading.line = reading.padLine;
        reading.Fail(why);
    }
    // The first fault of the file, whichever kind it is.
    int line = 0;
    std::string why;
    if (reading.errorLine > 0) {
        line = reading.errorLine;
        why = reading.error;
    }
    if (failedLine > 0 && (line == 0 || failedLine < line)) {
        line = failedLine;
        why = "neither \"name = value\" nor a [section]";
    }
    if (reading.tooLong > 0 && (line == 0 || reading.tooLong < line)) {
        line = reading.tooLong;
        why = "too long a line";
    }
    if (failedLine < 0) {
        why = "cannot be read";
    }
    if (line > 0 || failedLine < 0) {
        error = "line " + std::to_string(line) + ": " + why;
        settings = Settings();
        return false;
    }
    settings = reading.settings;
    if (warning != nullptr && reading.nulLine > 0) {
        *warning = "line " + std::to_string(reading.nulLine) +
                   ": a NUL byte cuts the line short; what follows it is not read";
    }
    return true;
}
