// The game's sound: our mixer, which change of the game makes which sound, and the whole run's mix
// that driftle-replay --audio writes, checked sample by sample where each event must start and where
// there must be silence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "game/game_screen.h"
#include "game/game_sounds.h"
#include "platform/common/sound_mix.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/sound.h"
#include "tests/shell_maps.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::AtHeadroom;
using platform::PassSound;
using platform::Samples;
using platform::SAMPLES_PER_PASS;
using platform::SoundCue;
using testing_support::Quoted;
using testing_support::ReadAll;

// Counts samples for one side only. Recordings interleave left and right, so a pass takes kPass *
// 2 entries, which is why the offsets into a recording below carry a factor of 2.
constexpr std::size_t kPass = SAMPLES_PER_PASS;

// The samples of pass p (left and right interleaved) of a stereo recording.
std::vector<std::int16_t> PassOf(const Samples& samples, long pass) {
    // With 735 samples a pass, pass 1 covers entries 1470 to 2939. A negative pass wraps round to
    // a huge number here, which is why the sign is tested before the offset is used.
    const std::size_t first = static_cast<std::size_t>(pass) * kPass * 2;
    // A pass outside the recording gives an empty vector. Silent calls that silent and Rms calls
    // it 0, but front() and back() must not be used on it, so tests that use them need the
    // recording to be long enough.
    if (pass < 0 || first >= samples.size()) {
        return {};
    }
    // A recording that stops in the middle of a pass gives only the part it has.
    const std::size_t last = std::min(samples.size(), first + kPass * 2);
    return {samples.begin() + static_cast<std::ptrdiff_t>(first),
            samples.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Root mean square over both sides together: a constant 300 gives 300, whatever its sign. The sum
// is kept in double because squares of 16-bit samples soon outgrow an int.
double Rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    // An empty pass counts as level 0 rather than dividing by zero, so a test that expects sound
    // fails on a pass that was not recorded.
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Exact zeros are required, not merely quiet samples. An empty vector also passes, so a check for
// silence says nothing about the length of the recording; that needs a check of its own.
bool Silent(const std::vector<std::int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

// Passes heard: an effect is well above this in the first pass it plays.
constexpr double kHeard = 300;

// ---------------------------------------------------------------------------------------------
// The mixer, on sounds of our own making: a sound of constant value shows where it starts and at
// what volume it is mixed. Under the ceiling the limiter is at rest: each sum comes out at the
// headroom (mix_peak_test.cpp has the limiter at work).

Samples Constant(std::int16_t value, std::size_t passes) {
    // Both sides get the same value, so front() (left) and back() (right) of a mixed pass can be
    // compared with the same sums.
    return Samples(passes * kPass * 2, value);
}

TEST(SoundMix, EachPassMixesItsSamplesWithEffectsFromItsFirstSample) {
    platform::SoundMix mix;
    mix.bank = {Constant(1000, 2), Constant(-4000, 1)};
    Samples out;
    mix.Pass(PassSound{}, true, out);
    ASSERT_EQ(out.size(), kPass * 2);
    EXPECT_TRUE(Silent(out)) << "nothing asked, nothing heard";
    PassSound pass;
    pass.effects = {SoundCue{0, 100}, SoundCue{1, 50}};
    mix.Pass(pass, true, out);
    mix.Pass(PassSound{}, true, out);
    mix.Pass(PassSound{}, true, out);
    ASSERT_EQ(out.size(), 4 * kPass * 2);
    EXPECT_EQ(PassOf(out, 1).front(), AtHeadroom(1000 - 2000))
        << "both, from the pass's first sample, the second at half";
    EXPECT_EQ(PassOf(out, 1).back(), AtHeadroom(-1000));
    EXPECT_EQ(PassOf(out, 2).front(), AtHeadroom(1000))
        << "the one-pass sound has ended; the two-pass one goes on";
    EXPECT_TRUE(Silent(PassOf(out, 3))) << "both ended";
}

TEST(SoundMix, VolumesMuteLoopsMusicAndAHiddenWindowAreMixedAsAsked) {
    struct Step {
        PassSound sound;
        bool heard = true;
        std::int16_t first;  // the pass's first sample
    };
    PassSound music;
    music.music = 0;
    PassSound quietMusic = music;
    quietMusic.musicVolume = 25;
    PassSound loopAndMusic = music;
    loopAndMusic.loops = {SoundCue{1, 100}};
    PassSound mutedLoop = loopAndMusic;
    mutedLoop.effectsVolume = 0;
    PassSound otherMusic;
    otherMusic.music = 2;
    PassSound tooLoud;
    tooLoud.effects = std::vector<SoundCue>(3, SoundCue{3, 100});
    platform::SoundMix mix;
    // Music: 1000 then 2000 (a pass each); the loop: 10; the other music: 7; a loud effect.
    Samples music0 = Constant(1000, 2);
    std::fill(music0.begin() + static_cast<std::ptrdiff_t>(kPass * 2), music0.end(), 2000);
    mix.bank = {music0, Constant(10, 1), Constant(7, 3), Constant(20000, 1)};
    const Step steps[] = {
        {music, true, AtHeadroom(1000)},         // starts from its start
        {quietMusic, true, AtHeadroom(500)},     // a quarter of 2000: the volume of this pass
        {music, true, AtHeadroom(1000)},         // round again, from its start
        {loopAndMusic, true, AtHeadroom(2010)},  // the loop joins it
        {mutedLoop, true, AtHeadroom(1000)},     // effects' volume 0: the loop unheard, the music goes on
        {loopAndMusic, false, 0},                // minimised: silence, and nothing moves on
        {loopAndMusic, true, AtHeadroom(2010)},  // back where they were
        {otherMusic, true, AtHeadroom(7)},  // another piece, from its start; the loop no longer listed stops
        {tooLoud, true, platform::MIX_CEILING},  // 60,000 held at the ceiling, not clipped nor wrapped round
    };
    Samples out;
    for (const Step& step : steps) {
        mix.Pass(step.sound, step.heard, out);
    }
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(PassOf(out, static_cast<long>(i)).front(), steps[i].first) << "pass " << i;
    }
}

TEST(SoundMix, AtMostElevenEffectsAndFourLoopsAtOnce) {
    platform::SoundMix mix;
    mix.bank = {Constant(1, 3)};
    PassSound crowd;
    crowd.effects = std::vector<SoundCue>(20, SoundCue{0, 100});
    crowd.loops = std::vector<SoundCue>(6, SoundCue{0, 100});
    Samples out;
    mix.Pass(crowd, true, out);
    EXPECT_EQ(mix.effects.size(), platform::MAX_EFFECTS);
    EXPECT_EQ(mix.loops.size(), platform::MAX_LOOPS);
    EXPECT_EQ(out.front(),
              AtHeadroom(static_cast<std::int32_t>(platform::MAX_EFFECTS + platform::MAX_LOOPS)));
    PassSound unknown;
    unknown.effects = {SoundCue{7, 100}, SoundCue{platform::NO_SOUND, 100}};
    unknown.music = 9;
    mix.Pass(unknown, true, out);
    EXPECT_EQ(mix.effects.size(), platform::MAX_EFFECTS) << "a sound the bank does not hold is not played";
    EXPECT_EQ(mix.music.sound, platform::NO_SOUND);
}

// Four samples of two bytes follow a header of 44 bytes, 52 in all. The values include negative
// ones and the lowest there is, to check how signs are stored.
TEST(SoundMix, AWavFileHoldsTheSamplesAfterItsHeader) {
    const std::string wav = platform::WavBytes(Samples{1, -2, 300, -32768});
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    // Reads a little-endian number by starting at its highest byte: the bytes FE FF give 0xFFFE.
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended and filling
    // the upper bits with ones.
    auto word = [&wav](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = (value << 8) | static_cast<unsigned char>(wav[at + static_cast<std::size_t>(i)]);
        }
        return value;
    };
    // The size field leaves out the eight bytes up to and including itself: 52 - 8 = 44.
    EXPECT_EQ(word(4, 4), 44u);  // the rest of the file
    EXPECT_EQ(word(22, 2), 2u);  // stereo
    EXPECT_EQ(word(24, 4), 44100u);
    EXPECT_EQ(word(34, 2), 16u);
    EXPECT_EQ(word(40, 4), 8u);
    EXPECT_EQ(word(44, 2), 1u);
    // word returns the bits unsigned, so -2 reads as 0xFFFE and, below, -32768 as 0x8000.
    EXPECT_EQ(word(46, 2), 0xFFFEu);
    EXPECT_EQ(word(50, 2), 0x8000u);
}

// ---------------------------------------------------------------------------------------------
// Which event of a pass makes which sound.

int Id(GameSound sound) {
    // SoundCue and PassSound hold sounds as plain ints, so the expected values must be converted
    // before they can be compared.
    return static_cast<int>(sound);
}

TEST(GameSounds, EachEventOfAPassMakesItsSoundAndNoOther) {
    auto in = [](GameState state) {
        SoundState now;
        now.state = state;
        return now;
    };
    auto with = [](auto change) {
        PassEvents events;
        change(events);
        return events;
    };
    const struct {
        const char* what;
        PassEvents events;
        SoundState now;
        int airPasses;
        std::vector<int> effects;
    } cases[] = {
        {"nothing happens", PassEvents{}, in(STATE_PLAYING), 0, {}},
        {"a jump starts",
         with([](PassEvents& e) { e.jumped = true; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::Jump)}},
        {"a landing after a fall",
         with([](PassEvents& e) { e.landed = true; }),
         in(STATE_PLAYING),
         20,
         {Id(GameSound::Land)}},
        {"a step down a seam", with([](PassEvents& e) { e.landed = true; }), in(STATE_PLAYING), 2, {}},
        {"a fan placed, even in the main menu",
         with([](PassEvents& e) { e.fanPlaced = true; }),
         in(STATE_MAIN_MENU),
         0,
         {Id(GameSound::FanPlaced)}},
        {"a fan aimed weakly",
         with([](PassEvents& e) { e.fanAimed = 10; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::FanAimedSoft)}},
        {"a fan aimed hard",
         with([](PassEvents& e) { e.fanAimed = 100; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::FanAimedStrong)}},
        {"a second of the last ten",
         with([](PassEvents& e) { e.tick = true; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::Tick)}},
        {"time out",
         with([](PassEvents& e) { e.timeOut = true; }),
         in(STATE_RESTART),
         0,
         {Id(GameSound::TimeOut)}},
        {"the level starts again",
         with([](PassEvents& e) { e.restarted = true; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::Restart)}},
        {"paused", with([](PassEvents& e) { e.paused = true; }), in(STATE_PAUSED), 0, {Id(GameSound::Pause)}},
        {"resumed with Escape",
         with([](PassEvents& e) { e.resumed = true; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::Resume)}},
        {"Resume chosen in the pause menu",
         with([](PassEvents& e) { e.resumed = e.menuConfirmed = true; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::Resume)}},
        {"restart chosen in the pause menu",
         with([](PassEvents& e) { e.menuConfirmed = true; }),
         in(STATE_RESTART),
         0,
         {Id(GameSound::MenuConfirm)}},
        {"the pause menu's selection moves",
         with([](PassEvents& e) { e.menuMoved = true; }),
         in(STATE_PAUSED),
         0,
         {Id(GameSound::MenuMove)}},
        {"a level cleared",
         with([](PassEvents& e) { e.cleared = LevelResult{}; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::LevelCleared)}},
        {"the last level cleared",
         with([](PassEvents& e) {
             e.cleared = LevelResult{};
             e.endScreenShown = true;
         }),
         in(STATE_END_SCREEN),
         0,
         {Id(GameSound::LevelCleared), Id(GameSound::EndScreen)}},
        {"the main menu's selection moves",
         with([](PassEvents& e) { e.menuMoved = true; }),
         in(STATE_MAIN_MENU),
         0,
         {Id(GameSound::MenuMove)}},
        {"Start chosen",
         with([](PassEvents& e) { e.menuConfirmed = true; }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::MenuConfirm)}},
        // A pass that leaves the level's play, or the level, keeps only the sounds of leaving it.
        {"a jump as the pass pauses",
         with([](PassEvents& e) { e.jumped = e.paused = true; }),
         in(STATE_PAUSED),
         0,
         {Id(GameSound::Pause)}},
        {"a landing as the time runs out",
         with([](PassEvents& e) { e.landed = e.timeOut = true; }),
         in(STATE_RESTART),
         20,
         {Id(GameSound::TimeOut)}},
        {"a tick as the flag is reached",
         with([](PassEvents& e) {
             e.tick = true;
             e.cleared = LevelResult{};
         }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::LevelCleared)}},
        {"a jump in the pass the level loads",
         with([](PassEvents& e) { e.jumped = e.levelLoaded = true; }),
         in(STATE_PLAYING),
         0,
         {}},
        {"a fan placed in the pass the level loads",
         with([](PassEvents& e) { e.fanPlaced = e.levelLoaded = true; }),
         in(STATE_MAIN_MENU),
         0,
         {}},
        {"a fan aimed as the level starts again",
         with([](PassEvents& e) {
             e.fanAimed = 50;
             e.restarted = true;
         }),
         in(STATE_PLAYING),
         0,
         {Id(GameSound::Restart)}},
        {"a fan placed as the end screen gives way to the main menu",
         with([](PassEvents& e) { e.fanPlaced = e.backToMainMenu = true; }),
         in(STATE_MAIN_MENU),
         0,
         {}},
    };
    for (const auto& c : cases) {
        const PassSound sound = PassSoundOf(c.events, c.now, c.airPasses, SoundSettings{});
        std::vector<int> effects;
        for (const SoundCue& cue : sound.effects) {
            effects.push_back(cue.sound);
        }
        EXPECT_EQ(effects, c.effects) << c.what;
    }
}

TEST(GameSounds, MusicFollowsTheStateQuieterWhilePausedAndMuteSilencesAll) {
    SoundState menu;
    SoundState playing;
    playing.state = STATE_PLAYING;
    SoundState paused;
    paused.state = STATE_PAUSED;
    SoundState end;
    end.state = STATE_END_SCREEN;
    SoundState pushed = playing;
    pushed.airPush = 3;
    const SoundSettings settings{false, 80, 90};
    const SoundSettings muted{true, 80, 90};
    const struct {
        const char* what;
        SoundState state;
        SoundSettings settings;
        int music;
        int musicVolume;
        int effectsVolume;
        bool air;
    } cases[] = {
        {"main menu", menu, settings, Id(GameSound::MenuTheme), 80, 90, false},
        {"playing", playing, settings, Id(GameSound::LevelTheme), 80, 90, false},
        {"paused", paused, settings, Id(GameSound::LevelTheme), 80 * PAUSED_MUSIC_PERCENT / 100, 90, false},
        {"end screen", end, settings, platform::NO_SOUND, 80, 90, false},
        {"in a fan's air", pushed, settings, Id(GameSound::LevelTheme), 80, 90, true},
        {"muted", pushed, muted, Id(GameSound::LevelTheme), 0, 0, true},
    };
    for (const auto& c : cases) {
        const PassSound sound = PassSoundOf(PassEvents{}, c.state, 0, c.settings);
        EXPECT_EQ(sound.music, c.music) << c.what;
        EXPECT_EQ(sound.musicVolume, c.musicVolume) << c.what;
        EXPECT_EQ(sound.effectsVolume, c.effectsVolume) << c.what;
        EXPECT_EQ(!sound.loops.empty() && sound.loops[0].sound == Id(GameSound::FanAir), c.air) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// The whole run's mix, as driftle-replay --audio writes it.

using shell_maps::kWalkLevel;

// What one run of driftle-replay leaves behind. status stays -1 unless the program exits normally,
// and trace[i] is the row of pass i.
struct AudioRun {
    int status = -1;
    std::string errors;
    Samples samples;
    std::vector<std::vector<std::string>> trace;  // by pass, its fields
};

// Accepts only the layout the mixer's own writer makes, with the data at byte 44. A bad file is
// reported with ADD_FAILURE, since gtest's ASSERT macros cannot be used in a function that returns
// a value; the caller goes on with no samples.
Samples ReadWav(const std::string& path) {
    const std::string bytes = ReadAll(path);
    Samples samples;
    if (bytes.size() < 44 || bytes.substr(0, 4) != "RIFF" || bytes.substr(36, 4) != "data") {
        ADD_FAILURE() << path << " is no WAV file of ours";
        return samples;
    }
    // Stops before an odd last byte, so both bytes of a sample exist whenever they are read.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        // Low byte first: FE FF becomes 0xFFFE, which as a signed 16-bit value is -2.
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8))));
    }
    return samples;
}

// Runs the real program on a script and collects its recording, trace and error output. name keeps
// the files of one run apart from those of another, so two runs in a test need different names.
AudioRun RunAudio(const std::string& name, const std::string& script,
                  const std::vector<std::string>& options) {
    AudioRun run;
    const std::string scriptPath = testing_support::WriteTempFile("audio/" + name + ".txt", script);
    const std::string maps = testing_support::WriteTempFile("audio/walk.txt", kWalkLevel);
    const fs::path folder = fs::path(scriptPath).parent_path();
    const std::string wav = (folder / (name + ".wav")).string();
    const std::string trace = (folder / (name + ".csv")).string();
    const std::string errors = (folder / (name + ".err")).string();
    std::string command = Quoted(DRIFTLE_REPLAY_BIN) + " --maps " + Quoted(maps) + " --audio " + Quoted(wav) +
                          " --trace " + Quoted(trace);
    for (const std::string& option : options) {
        command += " " + Quoted(option);
    }
    command += " " + Quoted(scriptPath) + " 2>" + Quoted(errors);
    // std::system returns a wait status and not the exit code. The code is taken out only after a
    // normal exit; otherwise -1 makes the callers' check for 0 fail.
    const int result = std::system(command.c_str());
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.errors = ReadAll(errors);
    run.samples = ReadWav(wav);
    std::ifstream in(trace);
    std::string line;
    // Drops the line of column names, so that the index of a row is the number of its pass.
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Starts with one empty field and adds one at each comma, so empty columns are kept and
        // the column numbers below stay right.
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back().push_back(c);
            }
        }
        run.trace.push_back(fields);
    }
    return run;
}

// The trace's columns this file reads.
constexpr std::size_t kState = 1;
// These numbers count from 0 and follow the order of columns in the trace the program writes. The
// fields are text, so they are compared with strings such as "0".
constexpr std::size_t kJumpCounter = 8;
constexpr std::size_t kOnGround = 7;
constexpr std::size_t kSeconds = 9;

// The first pass after `after` whose row makes condition(before, row) true; -1 when none.
long FirstChange(
    const AudioRun& run, long after,
    const std::function<bool(const std::vector<std::string>&, const std::vector<std::string>&)>& condition) {
    // Row 0 has no row before it and is never reported. If an earlier search gave -1 and that is
    // passed in as after, the search starts from the beginning again; the missing event is still
    // caught by ExpectHeardExactlyAt.
    for (std::size_t i = static_cast<std::size_t>(after + 1); i < run.trace.size(); ++i) {
        if (i > 0 && condition(run.trace[i - 1], run.trace[i])) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// An event covers the passes from pass up to, but not including, pass + passes: one at pass 5 with
// the usual 60 covers 5 to 64.
struct Heard {
    const char* what;
    long pass;
    long passes = 60;  // how long it may last: a second, but the end screen's tune
};

// Each event is heard from the first samples of its pass, with silence in the pass before it; and
// no pass is heard but those of an event and the time it may last.
void ExpectHeardExactlyAt(const AudioRun& run, const std::vector<Heard>& events) {
    // ASSERT_GT below leaves only this function, and with it the checks of the later events.
    const long passes = static_cast<long>(run.samples.size() / (kPass * 2));
    for (const Heard& event : events) {
        // Catches the -1 of a search that found nothing, and also pass 0, which has no pass before
        // it to be silent.
        ASSERT_GT(event.pass, 0) << event.what << ": not found in the trace";
        const std::vector<std::int16_t> at = PassOf(run.samples, event.pass);
        // This makes demands on the script too: each sound must have died away before the next
        // event, so events need enough room between them.
        EXPECT_TRUE(Silent(PassOf(run.samples, event.pass - 1)))
            << event.what << ": sound in the pass before " << event.pass;
        EXPECT_GT(Rms(at), kHeard) << event.what << ": not heard in pass " << event.pass;
        // Counts interleaved entries, so 100 means 50 samples a side, little more than a
        // thousandth of a second at 44100 a second.
        const auto first = std::find_if(at.begin(), at.end(), [](std::int16_t s) { return s != 0; });
        EXPECT_LT(first - at.begin(), 100) << event.what << ": starts late in pass " << event.pass;
    }
    // The other direction: the loop above finds missing or late sounds, this one finds sounds that
    // belong to no event.
    for (long pass = 0; pass < passes; ++pass) {
        const bool expected = std::any_of(events.begin(), events.end(), [pass](const Heard& e) {
            return pass >= e.pass && pass < e.pass + e.passes;
        });
        if (!expected) {
            EXPECT_TRUE(Silent(PassOf(run.samples, pass))) << "sound in pass " << pass << ", of no event";
        }
    }
}

// Three tests use this script. Its end at 640 gives 641 passes, counted from 0, so moving the end
// or an event means changing the numbers those tests expect.
const char* const kEventsScript =
    "# the main menu's selection moves down and back, Start\n"
    "5 down S\n6 up S\n40 down W\n41 up W\n80 down ENTER\n81 up ENTER\n"
    "# a fan high above the floor, aimed at full strength to the right: its air never reaches the player\n"
    "120 click 500 100\n160 click 700 100\n"
    "# a jump, held, and its landing\n"
    "200 down W\n220 up W\n"
    "# pause and resume\n"
    "300 down ESCAPE\n301 up ESCAPE\n340 down ESCAPE\n341 up ESCAPE\n"
    "# walk to the flag\n"
    "400 down D\n"
    "640 end\n";

TEST(ReplayAudio, EveryEventIsHeardFromThePassItHappensInAndNothingElse) {
    // The music is turned off because it would fill the silences between the effects that the
    // check relies on.
    const AudioRun run = RunAudio("events", kEventsScript, {"--music-volume", "0"});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.trace.size(), 641u);
    ASSERT_EQ(run.samples.size(), 641u * kPass * 2) << "735 samples a pass, left and right";
    // Starting after pass 199 lets pass 200, where the key goes down, be the first one looked at.
    // The landing is then searched for from the jump onwards, so that no earlier change of the
    // ground column is taken for it.
    const long jump =
        FirstChange(run, 199, [](const auto&, const auto& row) { return row[kJumpCounter] != "0"; });
    EXPECT_EQ(jump, 200);
    const long land = FirstChange(run, jump, [](const auto& before, const auto& row) {
        return before[kOnGround] == "0" && row[kOnGround] == "1";
    });
    // The map has a single level, so reaching its flag leads straight to the end screen. Its tune
    // is why this event is given 200 passes and not 60.
    const long cleared =
        FirstChange(run, 400, [](const auto&, const auto& row) { return row[kState] == "5"; });
    ExpectHeardExactlyAt(run, {{"menu move", 5},
                               {"menu move back", 40},
                               {"Start", 80},
                               {"fan placed", 120},
                               {"fan aimed", 160},
                               {"jump", jump},
                               {"landing", land},
                               {"pause", 300},
                               {"resume", 340},
                               {"level cleared, and the end screen's tune", cleared, 200}});
}

// Runs the same script with and without --mute. Equal traces show that muting leaves the game
// itself alone, and equal lengths that the silent passes are still written.
TEST(ReplayAudio, MutedTheRunIsSilentAndAsLongAndItsTraceTheSame) {
    const AudioRun heard = RunAudio("heard", kEventsScript, {});
    const AudioRun muted = RunAudio("muted", kEventsScript, {"--mute"});
    ASSERT_EQ(heard.status, 0) << heard.errors;
    ASSERT_EQ(muted.status, 0) << muted.errors;
    EXPECT_GT(Rms(heard.samples), kHeard / 3) << "the music plays under it all";
    EXPECT_EQ(muted.samples.size(), heard.samples.size());
    EXPECT_TRUE(Silent(muted.samples));
    EXPECT_EQ(muted.trace, heard.trace);
}

TEST(ReplayAudio, TheLastTenSecondsTickAndTimeOutSoundsAsTheLevelRestarts) {
    const AudioRun run =
        RunAudio("countdown", "5 down ENTER\n8 up ENTER\n18100 end\n", {"--music-volume", "0"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<Heard> events{{"Start", 5}};
    long pass = 0;
    // Each search starts at the tick before it, so the ticks must come in falling order. The state
    // is checked as well, so that a row showing the same seconds outside play is not taken for a
    // tick.
    for (int seconds = 10; seconds >= 1; --seconds) {
        pass = FirstChange(run, pass, [seconds](const auto&, const auto& row) {
            return row[kSeconds] == std::to_string(seconds) && row[kState] == "1";
        });
        events.push_back({"tick", pass});
    }
    const long timeOut =
        FirstChange(run, pass, [](const auto&, const auto& row) { return row[kState] == "4"; });
    events.push_back({"time out", timeOut});
    // Start, ten ticks and the time out. With Start at index 0, events[1] is the tick at ten
    // seconds and events[2] the one at nine.
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events[2].pass - events[1].pass, 60) << "a tick a second";
    ExpectHeardExactlyAt(run, events);
}

TEST(ReplayAudio, TheMenuThemeLoopsWithoutAClick) {
    // The menu's theme is 19.2 seconds, 1152 passes: its end meets its start in pass 1152.
    const AudioRun run = RunAudio("theme", "1200 end\n", {"--music-volume", "100"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::size_t seam = 1152 * kPass * 2;
    // Makes sure that the whole of pass 1152, 1470 entries, was recorded before the samples at the
    // join are read.
    ASSERT_GT(run.samples.size(), seam + 2000);
    int largest = 0;  // the largest step from one sample to the next on the same side, but at the seam
    // Compares entries two apart because the one just before belongs to the other side. The join
    // is left out, so a click there cannot raise the limit it is measured against.
    for (std::size_t i = 2; i < seam; ++i) {
        largest = std::max(largest, std::abs(run.samples[i] - run.samples[i - 2]));
    }
    EXPECT_GT(largest, 0);
    // The first left and the first right sample after the join, each against the last of its side
    // before it. A step of up to half the theme's own largest is accepted.
    for (const std::size_t i : {seam, seam + 1}) {
        EXPECT_LE(std::abs(run.samples[i] - run.samples[i - 2]), largest / 2)
            << "a click where the loop joins";
    }
    EXPECT_GT(Rms(PassOf(run.samples, 1152)), kHeard / 3) << "and it plays on";
}

// The sound goes to its file as the run goes, a second or so at a time, its sizes written in at the
// end: the file is byte for byte the one the run's whole recording, kept in memory and saved at its
// end, makes of the same mix. The hashes are of those files, for two committed runs (the whole
// game's is many writes long and ends part-way through one); the folder holds nothing else
// afterwards.
TEST(ReplayAudio, WrittenAsTheRunGoesTheFileIsTheOneSavedWholeBefore) {
    const struct {
        const char* script;
        std::uint64_t passes;
        std::uint64_t hash;
    } cases[] = {{"level1.txt", 283, 0x143c2e720e157e3eu}, {"whole_game.txt", 1651, 0x033b680e925472a2u}};
    for (const auto& c : cases) {
        const fs::path folder =
            fs::path(testing_support::WriteTempFile(std::string("streamed/") + c.script + "/.keep", ""))
                .parent_path();
        fs::remove(folder / ".keep");
        const fs::path wav = folder / "run.wav";
        const std::string command = Quoted(DRIFTLE_REPLAY_BIN) + " --audio " + Quoted(wav.string()) + " " +
                                    Quoted(std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/" + c.script);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string bytes = ReadAll(wav.string());
        const std::uint64_t data = c.passes * kPass * 4;
        ASSERT_EQ(bytes.size(), 44 + data) << c.script;
        auto word = [&bytes](std::size_t at) {
            std::uint32_t value = 0;
            for (int i = 3; i >= 0; --i) {
                value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
            }
            return value;
        };
        EXPECT_EQ(word(4), 36 + data) << c.script << ": the RIFF size";
        EXPECT_EQ(word(40), data) << c.script << ": the data size";
        EXPECT_EQ(platform::ContentHash(bytes), c.hash) << c.script;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{"run.wav"}) << c.script;
    }
}

TEST(ReplayAudio, WithoutItsSoundsTheRunSaysSoOnceAndIsRecordedInSilence) {
    // Writing an empty file is how the test gets a temporary directory: the folder made for .keep
    // becomes the asset directory.
    const fs::path assets = fs::path(testing_support::WriteTempFile("no-sounds/.keep", "")).parent_path();
    // Copies all assets first and removes only the sounds, so the rest of the game loads as usual.
    // Overwriting lets the test run again over the files of an earlier run.
    fs::copy(DRIFTLE_ASSET_DIR, assets, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(assets / "sounds");
    const AudioRun run = RunAudio("no-sounds", kEventsScript, {"--assets", assets.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::size_t warning = run.errors.find("driftle: warning: ");
    ASSERT_NE(warning, std::string::npos) << run.errors;
    // The search starts one character past the first message, so it can only find a second one.
    EXPECT_EQ(run.errors.find("driftle: ", warning + 1), std::string::npos)
        << "more than one: " << run.errors;
    EXPECT_NE(run.errors.find("jump.ogg cannot be read"), std::string::npos) << run.errors;
    EXPECT_EQ(run.samples.size(), 641u * kPass * 2);
    EXPECT_TRUE(Silent(run.samples));
}

// ---------------------------------------------------------------------------------------------
// M and a minimised window, in the game's own passes.

class HeardGame : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        headless::RecordSound(true);
        ASSERT_TRUE(platform::OpenSound(GameSoundFiles()));
        game.UseOneLevel(kWalkLevel);
        game.mapsPath = "walk.txt";
        game.LoadGame();
        sounds.emplace(SoundSettings{});
    }
    void TearDown() override {
        platform::CloseSound();
        headless::RecordSound(false);
        headless::SetShown(true);
    }
    // One pass of the game and its sound, the keyboard keys named pressed in it.
    void Pass(const std::vector<std::string>& keys = {}) {
        const platform::PassInput input = testing_support::Pressing(keys);
        const PassEvents events = game.Pass(input);
        sounds->Pass(game, StartingBindings().Count(input, Act::Mute), events);
    }
    Game game;
    std::optional<GameSounds> sounds;
};

TEST_F(HeardGame, MTurnsEverySoundOffFromItsPassAndOnAgain) {
    for (int pass = 0; pass < 90; ++pass) {
        std::vector<std::string> keys;
        if (pass == 30 || pass == 60) {
            keys.push_back("M");
        }
        if (pass == 45) {
            keys.push_back("S");  // a menu move while muted
        }
        Pass(keys);
    }
    const Samples& samples = headless::RecordedSound();
    ASSERT_EQ(samples.size(), 90 * kPass * 2);
    for (long pass = 0; pass < 90; ++pass) {
        const bool muted = pass >= 30 && pass < 60;
        if (muted) {
            EXPECT_TRUE(Silent(PassOf(samples, pass))) << "pass " << pass;
        } else {
            EXPECT_GT(Rms(PassOf(samples, pass)), 50) << "the menu's music in pass " << pass;
        }
    }
    EXPECT_FALSE(sounds->settings.muted);
    EXPECT_EQ(game.MainMenu().selectedIndex, 1)
        << "M changes nothing of the game: S still moved the selection";
}

TEST_F(HeardGame, AMinimisedWindowIsSilentUntilItIsShownAgain) {
    for (int pass = 0; pass < 60; ++pass) {
        // Set before the pass runs, so that passes 20 to 39 are hidden from the first to the last.
        headless::SetShown(pass < 20 || pass >= 40);
        Pass();
    }
    const Samples& samples = headless::RecordedSound();
    for (long pass = 20; pass < 40; ++pass) {
        EXPECT_TRUE(Silent(PassOf(samples, pass))) << "pass " << pass;
    }
    // This also shows that the hidden passes were recorded as silence and not left out: a
    // recording 20 passes shorter would have nothing here, and Rms would be 0.
    for (long pass = 40; pass < 60; ++pass) {
        EXPECT_GT(Rms(PassOf(samples, pass)), 50) << "the music again in pass " << pass;
    }
}

// The mute notice is drawn over a still menu while it shows, and once more as it goes: the menu is
// otherwise not drawn again while nothing on it changes.
TEST_F(HeardGame, TheMuteNoticeRedrawsAStillMenuOnlyWhileItShows) {
    const SoundSettings chosen;
    GameScreen screen(game, &chosen);
    ScreenStack screens;
    const auto pass = [&](const std::vector<std::string>& keys) {
        RunPass(screen, testing_support::Pressing(keys), screens);
    };
    for (int i = 0; i < 5; ++i) {
        pass({});
    }
    const std::vector<std::uint32_t> menu = headless::PresentedPicture().pixels;
    const int settled = headless::PresentCount();
    for (int i = 0; i < 30; ++i) {
        pass({});
    }
    EXPECT_EQ(headless::PresentCount(), settled) << "the still menu was drawn again";
    pass({"M"});
    pass({});
    EXPECT_NE(headless::PresentedPicture().pixels, menu) << "no notice over the menu";
    for (int i = 0; i < MUTE_NOTICE_PASSES + 2; ++i) {
        pass({});
    }
    EXPECT_EQ(headless::PresentedPicture().pixels, menu) << "the notice outstayed its time";
    const int gone = headless::PresentCount();
    for (int i = 0; i < 30; ++i) {
        pass({});
    }
    EXPECT_EQ(headless::PresentCount(), gone) << "the menu is drawn again after the notice went";
}

}  // namespace
