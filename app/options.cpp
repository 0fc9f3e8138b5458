// Reading the shared command-line options.
#include "app/options.h"

#include <charconv>
#include <utility>

#include "game/game_screen.h"
#include "platform/translate.h"

namespace {

constexpr struct {
    const char* name;
    SharedOption option;
} kOptions[] = {{"--assets", OPTION_ASSETS},        {"--maps", OPTION_MAPS},
                {"--level", OPTION_LEVEL},          {"--renderer", OPTION_RENDERER},
                {"--mute", OPTION_SOUND},           {"--music-volume", OPTION_SOUND},
                {"--effects-volume", OPTION_SOUND}, {"--profile", OPTION_PROFILE},
                {"--rules", OPTION_RULES},          {"--code", OPTION_CODE}};

// A volume from 0 to 100 into volume; false for anything else.
bool ReadVolume(const std::string& value, int& volume) {
    int number = 0;
    const char* last = value.data() + value.size();
    const auto [end, status] = std::from_chars(value.data(), last, number);
    // The end check refuses trailing text: "50%" stops at the percent sign. A number too big for
    // int comes back as a failed status. volume is written only after every check, so a refused
    // value leaves it as it was.
    if (value.empty() || status != std::errc() || end != last || number < 0 || number > 100) {
        return false;
    }
    volume = number;
    return true;
}

}  // namespace

bool TakeSharedOption(int argc, char** argv, int& i, unsigned accepted, SharedOptions& options,
                      std::string& error) {
    const std::string word = argv[i];
    SharedOption option{};
    bool known = false;
    for (const auto& entry : kOptions) {
        if (word == entry.name && (accepted & entry.option) != 0) {
            option = entry.option;
            known = true;
        }
    }
    if (!known) {
        return false;
    }
    if (word == "--mute") {
        options.sound.muted = true;
        options.muteGiven = true;
        return true;
    }
    if (i + 1 >= argc) {
        error = word + " needs a value";
        return true;
    }
    const std::string value = argv[++i];
    switch (option) {
        case OPTION_ASSETS:
            options.assets = value;
            break;
        case OPTION_MAPS:
            options.maps = value;
            break;
        case OPTION_PROFILE:
            if (value.empty()) {
                error = "--profile needs a folder";
            }
            options.profile = value;
            break;
        case OPTION_LEVEL: {
            long number = 0;
            const char* last = value.data() + value.size();
            const auto [end, status] = std::from_chars(value.data(), last, number);
            if (value.empty() || status != std::errc() || end != last) {
                error = "--level takes a level number, not \"" + value + "\"";
            } else {
                options.level = number;
            }
            break;
        }
        case OPTION_RULES:
            options.rules = RuleSetNamed(value);
            if (!options.rules) {
                error = "--rules takes 1030 or mended, not \"" + value + "\"";
            }
            break;
        case OPTION_CODE: {
            CodedLevel level;
            if (!LevelOfCode(value, level, error)) {
                error = "--code: " + error;
            } else {
                options.code = std::move(level);
                options.codeText = value;
            }
            break;
        }
        case OPTION_RENDERER:
            if (value == "software" || value == "accelerated") {
                options.renderer =
                    value == "software" ? RendererChoice::Software : RendererChoice::Accelerated;
                options.rendererGiven = true;
            } else {
                error = "--renderer takes software or accelerated, not \"" + value + "\"";
            }
            break;
        case OPTION_SOUND:
            if (!ReadVolume(value, word == "--music-volume" ? options.sound.musicVolume
                                                            : options.sound.effectsVolume)) {
                error = word + " takes a volume from 0 to 100, not \"" + value + "\"";
            }
            (word == "--music-volume" ? options.musicVolumeGiven : options.effectsVolumeGiven) = true;
            break;
    }
    return true;
}

Settings WithCommandLine(Settings settings, const SharedOptions& shared, const WindowOptions& window) {
    settings.fullscreen = settings.fullscreen || window.fullscreen;
    settings.integerScale = settings.integerScale || window.integerScale;
    if (shared.rendererGiven) {
        settings.renderer = shared.renderer;
    }
    if (shared.muteGiven) {
        settings.sound.muted = true;
    }
    if (shared.musicVolumeGiven) {
        settings.sound.musicVolume = shared.sound.musicVolume;
    }
    if (shared.effectsVolumeGiven) {
        settings.sound.effectsVolume = shared.sound.effectsVolume;
    }
    if (shared.rules) {
        settings.rules = *shared.rules;
    }
    return settings;
}

std::string ChooseLevels(Game& game, const SharedOptions& shared) {
    if (!shared.code) {
        return ChooseFirstLevel(game, shared.level);
    }
    if (!shared.maps.empty()) {
        return platform::Tr("--code plays the level of its code: it takes no --maps");
    }
    if (shared.level != 1) {
        return "--level " + std::to_string(shared.level) + ": " +
               platform::Tr("a level code holds one level");
    }
    game.UseOneLevel(LevelTextOf(*shared.code));
    game.firstLevel = 0;
    return {};
}
