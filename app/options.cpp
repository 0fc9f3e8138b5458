// Reading the shared command-line options.
#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "game/asset_directory.h"
#include "game/game_screen.h"
#include "platform/language.h"
#include "platform/translate.h"

namespace {

constexpr struct {
    const char* name;
    SharedOption option;
} kOptions[] = {{"--assets", OPTION_ASSETS},        {"--maps", OPTION_MAPS},
                {"--level", OPTION_LEVEL},          {"--renderer", OPTION_RENDERER},
                {"--mute", OPTION_SOUND},           {"--music-volume", OPTION_SOUND},
                {"--effects-volume", OPTION_SOUND}, {"--profile", OPTION_PROFILE},
                {"--rules", OPTION_RULES},          {"--code", OPTION_CODE},
                {"--language", OPTION_LANGUAGE}};

// A volume from 0 to 100 into volume; false for anything else.
bool ReadVolume(const std::string& value, int& volume) {
    int number = 0;
    const char* last = value.data() + value.size();
    const auto [end, status] = std::from_chars(value.data(), last, number);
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
        error = platform::Fill(platform::Tr("{1} needs a value"), {word});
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
                error = platform::Tr("--profile needs a folder");
            }
            options.profile = value;
            break;
        case OPTION_LEVEL: {
            long number = 0;
            const char* last = value.data() + value.size();
            const auto [end, status] = std::from_chars(value.data(), last, number);
            if (value.empty() || status != std::errc() || end != last) {
                error = platform::Fill(platform::Tr("--level takes a level number, not \"{1}\""), {value});
            } else {
                options.level = number;
            }
            break;
        }
        case OPTION_RULES:
            options.rules = RuleSetNamed(value);
            if (!options.rules) {
                error = platform::Fill(platform::Tr("--rules takes 1030 or mended, not \"{1}\""), {value});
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
                error = platform::Fill(platform::Tr("--renderer takes software or accelerated, not \"{1}\""),
                                       {value});
            }
            break;
        case OPTION_SOUND:
            if (!ReadVolume(value, word == "--music-volume" ? options.sound.musicVolume
                                                            : options.sound.effectsVolume)) {
                error = platform::Fill(platform::Tr("{1} takes a volume from 0 to 100, not \"{2}\""),
                                       {word, value});
            }
            (word == "--music-volume" ? options.musicVolumeGiven : options.effectsVolumeGiven) = true;
            break;
        case OPTION_LANGUAGE:
            if (!platform::LanguageKnown(value)) {
                error = platform::Fill(platform::Tr("--language takes en, fr or de, not \"{1}\""), {value});
            }
            options.language = value;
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

std::string CatalogueFolderOf(const std::string& assets) {
    return (std::filesystem::path(assets) / ".." / "locale").lexically_normal().string();
}

void SpeakLanguage(const char* program, const std::string& given, const std::string& chosen,
                   bool machineAsked, const std::string& assets) {
    const std::string code = !given.empty()    ? given
                             : !chosen.empty() ? chosen
                             : machineAsked    ? platform::LanguageAsked()
                                               : "en";
    // Beside the assets read, else beside those the program would find itself (--assets may name a
    // folder of images only).
    if (!platform::UseLanguage(code, CatalogueFolderOf(assets)) &&
        !platform::UseLanguage(code, CatalogueFolderOf(FindAssetDirectory()))) {
        std::fprintf(stderr, "%s: warning: no catalogue of the language \"%s\" in %s: English it is\n",
                     program, code.c_str(), CatalogueFolderOf(assets).c_str());
    }
}
