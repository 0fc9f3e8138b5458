// No mix ever reaches full scale: every sound at once over the music, and the time running out, at
// every volume; under the ceiling a sum comes out at the headroom alone, and the loudest effect over
// the loudest music stays there; after a loud burst the limiter lets go smoothly and wholly; and the
// sound device's feed plays the recording's mix however the device cuts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "game/game_sounds.h"
#include "platform/common/sound_feed.h"
#include "platform/common/sound_files.h"
#include "platform/common/sound_mix.h"
#include "platform/headless/headless.h"
#include "platform/sound.h"
#include "tests/game_probe.h"
#include "tests/shell_maps.h"
#include "tests/test_support.h"

namespace {

using platform::AtHeadroom;
using platform::HEADROOM_GAIN;
using platform::MIX_CEILING;
using platform::PassSound;
using platform::Samples;
using platform::SoundCue;

constexpr std::size_t kPass = platform::SAMPLES_PER_PASS;
constexpr int kFramesASecond = platform::SOUND_RATE;

int Peak(const Samples& samples) {
    int peak = 0;
    for (const std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

double Rms(const Samples& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// The game's own sounds, decoded once, as the mixer's bank.
const std::vector<Samples>& GameBank() {
    static const std::vector<Samples> bank = [] {
        std::vector<Samples> decoded;
        std::string error;
        if (!UseAssetDirectory(DRIFTLE_ASSET_DIR) || !platform::OpenMixer("dummy", error)) {
            ADD_FAILURE() << "no mixer to decode with: " << error;
            return decoded;
        }
        if (!platform::DecodeFiles(GameSoundFiles(), decoded, error)) {
            ADD_FAILURE() << error;
        }
        platform::CloseMixer();
        return decoded;
    }();
    return bank;
}

SoundCue Cue(GameSound sound, int volume = 100) {
    return SoundCue{static_cast<platform::SoundId>(sound), volume};
}

// Every sound the game plays once: the effects, not the air's loop or the music.
std::vector<GameSound> Effects() {
    std::vector<GameSound> effects;
    for (int i = 0; i < static_cast<int>(GameSound::MenuTheme); ++i) {
        if (static_cast<GameSound>(i) != GameSound::FanAir) {
            effects.push_back(static_cast<GameSound>(i));
        }
    }
    return effects;
}

// ---------------------------------------------------------------------------------------------
// The limiter alone.

// A sine of amplitude amp at 440 Hz, frames long, as the mixer's sums (left and right the same).
std::vector<std::int32_t> Sine(double amp, int frames, int from = 0) {
    std::vector<std::int32_t> sums;
    for (int i = from; i < from + frames; ++i) {
        const auto value = static_cast<std::int32_t>(
            std::lround(amp * std::sin(i * 2 * std::numbers::pi * 440 / kFramesASecond)));
        sums.push_back(value);
        sums.push_back(value);
    }
    return sums;
}

Samples AtRest(const std::vector<std::int32_t>& sums) {
    Samples out;
    for (const std::int32_t sum : sums) {
        out.push_back(AtHeadroom(sum));
    }
    return out;
}

TEST(Limiter, UnderTheCeilingEverySumComesOutAtTheHeadroomAlone) {
    EXPECT_EQ(AtHeadroom(1000), 750) << "the headroom is a quarter, 2.5 dB";
    EXPECT_EQ(AtHeadroom(1), 1) << "the quietest sample is not lost";
    EXPECT_EQ(AtHeadroom(-1), -1);
    EXPECT_EQ(AtHeadroom(0), 0);
    // 38,937 at the headroom is 29,202.75, the ceiling once rounded: the loudest sum left alone.
    for (const double amp : {1.0, 300.0, 8000.0, 30000.0, 38937.0}) {
        platform::Limiter limiter;
        const std::vector<std::int32_t> sums = Sine(amp, 2 * kFramesASecond);
        Samples out;
        limiter.Apply(sums, out);
        EXPECT_EQ(out, AtRest(sums)) << "a sine of " << amp;
        EXPECT_EQ(limiter.gain, HEADROOM_GAIN) << "a sine of " << amp;
    }
    platform::Limiter limiter;
    Samples out;
    limiter.Apply({38938, -38938}, out);
    EXPECT_EQ(out, (Samples{MIX_CEILING, -MIX_CEILING})) << "one more is held at the ceiling";
    EXPECT_LT(limiter.gain, HEADROOM_GAIN);
}

TEST(Limiter, AfterALoudBurstItLetsGoSmoothlyAndComesBackWhole) {
    constexpr int kQuiet = kFramesASecond / 2;
    constexpr int kBurst = kFramesASecond * 3 / 10;
    constexpr int kAfter = kFramesASecond * 3;
    // A quiet sine, then ten times full scale (eleven effects at full over the music are as loud),
    // then the quiet sine again, each going on where the last left off.
    std::vector<std::int32_t> sums = Sine(8000, kQuiet);
    const std::vector<std::int32_t> burst = Sine(330000, kBurst, kQuiet);
    sums.insert(sums.end(), burst.begin(), burst.end());
    const std::vector<std::int32_t> after = Sine(8000, kAfter, kQuiet + kBurst);
    sums.insert(sums.end(), after.begin(), after.end());
    // Frame by frame, to follow the gain.
    platform::Limiter limiter;
    Samples out;
    std::vector<std::int64_t> gains;
    for (std::size_t i = 0; i < sums.size(); i += 2) {
        limiter.Apply({sums[i], sums[i + 1]}, out);
        gains.push_back(limiter.gain);
    }
    auto piece = [&out](std::ptrdiff_t from, std::ptrdiff_t frames) {
        return Samples(out.begin() + 2 * from, out.begin() + 2 * (from + frames));
    };
    auto atRest = [&sums](std::ptrdiff_t from, std::ptrdiff_t frames) {
        return AtRest(std::vector<std::int32_t>(sums.begin() + 2 * from, sums.begin() + 2 * (from + frames)));
    };
    EXPECT_EQ(piece(0, kQuiet), atRest(0, kQuiet)) << "before the burst";
    EXPECT_EQ(Peak(piece(kQuiet, kBurst)), MIX_CEILING) << "the burst is held at the ceiling, no lower";
    EXPECT_LT(gains[kQuiet + kBurst - 1], HEADROOM_GAIN / 5);
    // Once the burst ends the gain only rises, by less than a thousandth of full gain a frame: no
    // jump back, and the quiet sine under it is never pushed down again.
    for (std::size_t i = kQuiet + kBurst; i < gains.size(); ++i) {
        ASSERT_GE(gains[i], gains[i - 1]) << "frame " << i;
        ASSERT_LE(gains[i] - gains[i - 1], platform::UNIT_GAIN / 1000) << "frame " << i;
    }
    EXPECT_LT(gains[kQuiet + kBurst + kFramesASecond / 20], HEADROOM_GAIN * 9 / 10)
        << "let go slowly, not at once";
    const int halfASecond = kQuiet + kBurst + kFramesASecond / 2;
    const double level = Rms(piece(halfASecond, kFramesASecond / 10));
    const double rest = Rms(atRest(halfASecond, kFramesASecond / 10));
    EXPECT_GT(20 * std::log10(level / rest), -0.5) << "half a second after the burst, within half a dB";
    const int later = kQuiet + kBurst + kFramesASecond * 5 / 2;
    EXPECT_EQ(gains[static_cast<std::size_t>(later)], HEADROOM_GAIN);
    EXPECT_EQ(piece(later, kFramesASecond / 2), atRest(later, kFramesASecond / 2))
        << "two and a half seconds after, sample for sample as before the burst";
}

// ---------------------------------------------------------------------------------------------
// The game's own sounds through the mixer.

// The headroom is enough for any one effect at full volume over either theme at full volume: the
// limiter never acts, so the game's ordinary sound is only ever the headroom quieter.
TEST(MixPeak, TheLoudestEffectOverTheLoudestMusicLeavesTheLimiterAtRest) {
    ASSERT_FALSE(GameBank().empty());
    for (const GameSound theme : {GameSound::MenuTheme, GameSound::LevelTheme}) {
        for (const GameSound effect : Effects()) {
            platform::SoundMix mix;
            mix.bank = GameBank();
            PassSound pass;
            pass.music = static_cast<platform::SoundId>(theme);
            Samples out;
            // Over each stretch of the theme in turn: again as soon as it ends, but never over itself.
            for (int passes = 0; passes < 26 * 60; ++passes) {
                pass.effects.clear();
                if (mix.effects.empty()) {
                    pass.effects.push_back(Cue(effect));
                }
                mix.Pass(pass, true, out);
                ASSERT_EQ(mix.limiter.gain, HEADROOM_GAIN)
                    << "effect " << static_cast<int>(effect) << " over theme " << static_cast<int>(theme)
                    << " in pass " << passes;
                out.clear();
            }
        }
    }
}

// The most that can sound at once: eleven effects started in one pass over the music and the air's
// loop, at every volume of the settings.
TEST(MixPeak, EverySoundAtOnceOverTheMusicNeverReachesFullScale) {
    ASSERT_FALSE(GameBank().empty());
    const std::vector<GameSound> all = Effects();
    const std::vector<GameSound> first(all.begin(), all.begin() + platform::MAX_EFFECTS);
    const std::vector<GameSound> last(all.end() - platform::MAX_EFFECTS, all.end());
    const struct {
        const char* what;
        GameSound music;
        std::vector<GameSound> effects;
    } scenes[] = {
        {"the first eleven effects over the level's theme", GameSound::LevelTheme, first},
        {"the last eleven over the menu's", GameSound::MenuTheme, last},
        {"the time out's sound eleven times at once", GameSound::LevelTheme,
         std::vector<GameSound>(platform::MAX_EFFECTS, GameSound::TimeOut)},
        {"the strongest aim's eleven times at once", GameSound::MenuTheme,
         std::vector<GameSound>(platform::MAX_EFFECTS, GameSound::FanAimedStrong)},
    };
    // A gain under this held sums of more than twice full scale at the ceiling.
    constexpr std::int64_t kTwiceFullScale =
        std::int64_t{MIX_CEILING} * platform::UNIT_GAIN / (2 * std::int64_t{32767});
    for (const auto& scene : scenes) {
        for (const int music : {0, 50, 100}) {
            for (const int effects : {0, 50, 100}) {
                platform::SoundMix mix;
                mix.bank = GameBank();
                PassSound pass;
                pass.music = static_cast<platform::SoundId>(scene.music);
                pass.musicVolume = music;
                pass.effectsVolume = effects;
                pass.loops = {Cue(GameSound::FanAir)};
                for (const GameSound effect : scene.effects) {
                    pass.effects.push_back(Cue(effect));
                }
                Samples out;
                std::int64_t least = HEADROOM_GAIN;
                // Until the longest effect, the end screen's tune, has ended.
                for (int passes = 0; passes < 4 * 60; ++passes) {
                    mix.Pass(pass, true, out);
                    pass.effects.clear();
                    least = std::min(least, mix.limiter.gain);
                }
                const std::string what = std::string(scene.what) + ", music " + std::to_string(music) +
                                         ", effects " + std::to_string(effects);
                EXPECT_LE(Peak(out), MIX_CEILING) << what;
                if (music == 0 && effects == 0) {
                    EXPECT_EQ(Peak(out), 0) << what << ": volumes of 0 are silence";
                } else {
                    EXPECT_GT(Rms(out), 300) << what << ": not heard";
                }
                if (effects == 100) {
                    EXPECT_EQ(Peak(out), MIX_CEILING) << what << ": held at the ceiling";
                    EXPECT_LT(least, kTwiceFullScale) << what << ": the limiter had not much to hold";
                }
            }
        }
    }
}

// The last ten seconds' ticks, then the time out and the restart a pass apart over the level's
// theme, as the game plays them through the headless backend's recording.
class TimeRunningOut : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    }
    void TearDown() override {
        platform::CloseSound();
        headless::RecordSound(false);
    }
    // The recording from eleven seconds before the time runs out to two seconds after, and the pass
    // it runs out in.
    Samples Heard(const SoundSettings& settings, long& timeOut) {
        platform::CloseSound();
        headless::RecordSound(true);
        EXPECT_TRUE(platform::OpenSound(GameSoundFiles()));
        headless::SetPass(passCount);  // the game starts on this run's clock, whatever ran before it
        Game game;
        game.UseOneLevel(shell_maps::kWalkLevel);
        game.mapsPath = "walk.txt";
        game.LoadGame();
        game.StartPlaying();
        GameSounds sounds(settings);
        timeOut = -1;
        for (long pass = 0; timeOut < 0 || pass < timeOut + 120; ++pass) {
            headless::SetPass(passCount++);  // the headless clock, sixty passes a second, never turned back
            const PassEvents events = game.PassUnseen(testing_support::Pressing({}));
            if (pass == 0) {
                GameProbe::Countdown(game).Reset(11);  // once the level has loaded, with its own time
            }
            sounds.Pass(game, 0, events);
            if (events.timeOut) {
                timeOut = pass;
            }
            if (pass > 20L * 60) {
                ADD_FAILURE() << "the time never ran out";
                break;
            }
        }
        return headless::RecordedSound();
    }
    std::int64_t passCount = 0;  // the passes of every run so far
};

TEST_F(TimeRunningOut, NeverReachesFullScaleAtAnyVolume) {
    for (const int music : {0, 50, 100}) {
        for (const int effects : {0, 50, 100}) {
            long timeOut = -1;
            const Samples samples = Heard(SoundSettings{false, music, effects}, timeOut);
            const std::string what =
                "music " + std::to_string(music) + ", effects " + std::to_string(effects);
            ASSERT_GT(timeOut, 10 * 60) << what;
            EXPECT_LE(Peak(samples), MIX_CEILING) << what;
            const Samples out(samples.begin() + static_cast<std::ptrdiff_t>(timeOut * kPass * 2),
                              samples.begin() + static_cast<std::ptrdiff_t>((timeOut + 60) * kPass * 2));
            if (music == 0 && effects == 0) {
                EXPECT_EQ(Peak(samples), 0) << what << ": volumes of 0 are silence";
            } else {
                EXPECT_GT(Rms(out), 300) << what << ": the time out is not heard";
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The sound device's side: the window and the browser play the same mixer through a SoundFeed.

// A short bank of our own: a loud piece of music, an effect loud enough to wake the limiter.
std::vector<Samples> FeedBank() {
    Samples music(3 * kPass * 2);
    for (std::size_t i = 0; i < music.size(); ++i) {
        music[i] = static_cast<std::int16_t>(static_cast<int>(i * 97 % 40000) - 20000);
    }
    return {music, Samples(20 * kPass * 2, 30000)};
}

// What a pulled piece of the device's stream holds, as samples.
Samples Pulled(platform::SoundFeed& feed, std::size_t frames) {
    std::vector<unsigned char> bytes(frames * 4, 0xAB);
    feed.Fill(bytes.data(), bytes.size());
    Samples samples(frames * 2);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    return samples;
}

TEST(SoundFeed, PulledAPassAtATimeItIsTheRecordingsMix) {
    PassSound music;
    music.music = 0;
    PassSound loud = music;
    loud.effects = {SoundCue{1, 100}, SoundCue{1, 100}};
    PassSound quieter = music;
    quieter.musicVolume = 40;
    const struct {
        PassSound sound;
        bool heard;
    } passes[] = {{music, true},   {loud, true}, {music, true}, {music, false}, {loud, false},
                  {quieter, true}, {loud, true}, {music, true}, {music, true}};
    platform::SoundFeed feed(FeedBank());
    platform::SoundMix recording;
    recording.bank = FeedBank();
    for (std::size_t i = 0; i < std::size(passes); ++i) {
        Samples expected;
        recording.Pass(passes[i].sound, passes[i].heard, expected);
        feed.Play(passes[i].sound, passes[i].heard);
        EXPECT_EQ(Pulled(feed, kPass), expected) << "pass " << i;
    }
}

TEST(SoundFeed, HoweverTheDeviceCutsItsPiecesTheMixIsTheSame) {
    PassSound loud;
    loud.music = 0;
    loud.effects = {SoundCue{1, 100}, SoundCue{1, 100}, SoundCue{1, 100}};
    const std::size_t frames = 12 * kPass;
    platform::SoundMix whole;
    whole.bank = FeedBank();
    whole.Start(loud);
    Samples expected;
    whole.Mix(frames, true, expected);
    ASSERT_EQ(Peak(expected), MIX_CEILING) << "the limiter is at work across the pieces";
    for (const std::size_t piece : {std::size_t{1024}, std::size_t{1}, std::size_t{333}, frames}) {
        platform::SoundFeed feed(FeedBank());
        feed.Play(loud, true);
        Samples samples;
        for (std::size_t at = 0; at < frames; at += piece) {
            const Samples got = Pulled(feed, std::min(piece, frames - at));
            samples.insert(samples.end(), got.begin(), got.end());
        }
        EXPECT_EQ(samples, expected) << "pieces of " << piece;
    }
}

}  // namespace
