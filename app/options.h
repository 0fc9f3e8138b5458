// The command-line options the game, the level editor and the replay program share, read in one
// place so that each means the same everywhere.
#pragma once

#include <optional>
#include <string>

#include "game/game.h"
#include "game/rule_set.h"
#include "game/setup.h"
#include "game/sound_settings.h"
#include "level/level_code.h"
#include "settings/settings.h"

struct SharedOptions {
    std::string assets;  // --assets DIR; empty: the folder found beside the executable
    std::string maps;    // --maps FILE; empty: the asset folder's "maps.txt"
    long level = 1;      // --level N, from 1; each program says which numbers it takes
    RendererChoice renderer = RendererChoice::Automatic;  // --renderer software|accelerated
    SoundSettings sound;                                  // --mute, --music-volume N, --effects-volume N
    std::string profile;                                  // --profile DIR; empty: the program's own choice
    std::optional<RuleSet> rules;                         // --rules 1030|mended; none: the program's own
    // --code CODE: the one level it holds, checked, played instead of a pack; none: a pack is played.
    std::optional<CodedLevel> code;
    std::string codeText;  // the code as given
    // Which of the player's settings the command line gave, to stand over the saved ones for the run.
    bool rendererGiven = false;
    bool muteGiven = false;
    bool musicVolumeGiven = false;
    bool effectsVolumeGiven = false;
};

// The shared options a program takes, as bits.
enum SharedOption : unsigned {
    OPTION_ASSETS = 1u << 0,
    OPTION_MAPS = 1u << 1,
    OPTION_LEVEL = 1u << 2,
    OPTION_RENDERER = 1u << 3,
    OPTION_SOUND = 1u << 4,  // --mute (no value), --music-volume, --effects-volume
    OPTION_PROFILE = 1u << 5,
    OPTION_RULES = 1u << 6,
    OPTION_CODE = 1u << 7,
};

// When argv[i] is one of the shared options in accepted: takes it with its value (i moves on to the
// value) and returns true, or returns true with error set when the value is missing or not one the
// option takes. False, error untouched, for any other word.
bool TakeSharedOption(int argc, char** argv, int& i, unsigned accepted, SharedOptions& options,
                      std::string& error);

// The settings for this run: the saved ones, with what the command line gave standing over them.
Settings WithCommandLine(Settings settings, const SharedOptions& shared, const WindowOptions& window);

// The levels the game plays: the one level of --code, as a pack of one level played from the main
// menu as a pack is, else --maps (or the game's own, when mapsPath is empty) from --level. Empty,
// or what is wrong with the options.
std::string ChooseLevels(Game& game, const SharedOptions& shared);
