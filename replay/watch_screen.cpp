// Watching a recorded run: the window's keys steer it, the script plays it.
#include "replay/watch_screen.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "game/game_screen.h"
#include "game/trace.h"
#include "platform/files.h"
#include "ui/pass_time.h"

namespace {

// A kept run is a few minutes of play at most; a larger file is not one the game wrote.
constexpr std::size_t KEPT_RUN_LIMIT = 8u << 20;
constexpr Argb kBoxColour = 0xC0101820;
constexpr Argb kKeysColour = 0xFF9AA6B8;  // as the strip's own keys
// A banner shows for as many passes of play as it does in the game.
constexpr int kBannerPasses = 3 * PASSES_PER_SECOND;

// The speeds in order, slowest first, with the digit that chooses each.
constexpr WatchSpeed kSpeeds[] = {WatchSpeed::Half, WatchSpeed::Normal, WatchSpeed::Double,
                                  WatchSpeed::Quadruple};
constexpr Act kSpeedActs[] = {Act::HalfSpeed, Act::NormalSpeed, Act::DoubleSpeed, Act::QuadrupleSpeed};

WatchSpeed Slower(WatchSpeed speed) {
    return speed == WatchSpeed::Half ? speed : kSpeeds[static_cast<int>(speed) - 1];
}

WatchSpeed Faster(WatchSpeed speed) {
    return speed == WatchSpeed::Quadruple ? speed : kSpeeds[static_cast<int>(speed) + 1];
}

// The levels of run, named and with their targets, none cleared yet.
std::vector<LevelInfo> NamedLevels(const WatchedRun& run, int count) {
    std::vector<LevelInfo> levels(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < levels.size() && i < run.levelNames.size(); ++i) {
        levels[i].name = run.levelNames[i];
    }
    for (std::size_t i = 0; i < levels.size() && i < run.levelTargets.size(); ++i) {
        levels[i].targets = run.levelTargets[i];
    }
    return levels;
}

std::string StatusOf(WatchSpeed speed, std::int64_t pass, std::int64_t passes, const char* state) {
    return std::string(SpeedName(speed)) + "   pass " + std::to_string(pass) + " / " +
           std::to_string(passes) + state;
}

}  // namespace

int GamePassesPer(WatchSpeed speed, std::int64_t windowPass) {
    switch (speed) {
        case WatchSpeed::Half:
            return windowPass % 2 == 0 ? 1 : 0;
        case WatchSpeed::Normal:
            return 1;
        case WatchSpeed::Double:
            return 2;
        case WatchSpeed::Quadruple:
            return 4;
    }
    return 1;
}

const char* SpeedName(WatchSpeed speed) {
    switch (speed) {
        case WatchSpeed::Half:
            return "1/2x";
        case WatchSpeed::Normal:
            return "1x";
        case WatchSpeed::Double:
            return "2x";
        case WatchSpeed::Quadruple:
            return "4x";
    }
    return "";
}

std::unique_ptr<Game> NewWatchedGame(const WatchedRun& run) {
    // The game's timers read the clock as they are built: at pass 0, as in the run recorded.
    platform::SetClockPass(0);
    auto game = std::make_unique<Game>();
    game->mapsPath = run.mapsPath;
    game->firstLevel = run.firstLevel;
    if (run.levelText) {
        game->UseOneLevel(*run.levelText);
    }
    if (!CheckGameLevels(*game)) {
        return nullptr;
    }
    return game;
}

WatchScreen::WatchScreen(const replay::Script& script, WatchedRun run, std::unique_ptr<Game> watched,
                         const SoundSettings* sound, const Bindings& controls)
    : game(std::move(watched)),
      script_(script),
      run_(std::move(run)),
      input_(std::in_place, script),
      controls_(controls),
      font_(platform::OpenFont("Arial", 20, true)),
      levels_(NamedLevels(run_, game->LevelCount())) {
    // The run plays by the rules it names, whatever the player's own game plays by.
    game->UseRules(script_.rules);
    Tell(*game);
    if (sound != nullptr) {
        sounds_.emplace(*sound);
    }
    // Its widest, ending where the strip's keys may: the numbers do not move it as they grow.
    const std::int64_t passes = script_.lastFrame + 1;
    statusLeft_ = STRIP_KEYS_BOX.right -
                  platform::TextWidth(font_, StatusOf(WatchSpeed::Half, passes, passes, "   paused"));
}

void WatchScreen::Update(const platform::PassInput& input, ScreenStack& screens) {
    drawnPass_.reset();
    if (input.close || input.terminate) {
        screens.Pop();
        leaving_ = true;
        return;
    }
    int steps = 0;
    for (const Press& press : controls_.Presses(input)) {
        const Acts& acts = press.acts;
        if (acts.Has(Act::Back)) {
            screens.Pop();
            leaving_ = true;
            return;
        }
        if (acts.Has(Act::Restart)) {
            Restart();
        }
        if (acts.Has(Act::PlayPause)) {
            paused = !paused;
        }
        for (std::size_t i = 0; i < std::size(kSpeedActs); ++i) {
            if (acts.Has(kSpeedActs[i])) {
                speed = kSpeeds[i];
            }
        }
        if (acts.Has(Act::Slower)) {
            speed = Slower(speed);
        }
        if (acts.Has(Act::Faster)) {
            speed = Faster(speed);
        }
        steps += acts.Has(Act::Step) ? 1 : 0;
        mutes_ += acts.Has(Act::Mute) ? 1 : 0;
    }
    int passes = paused ? steps : GamePassesPer(speed, windowPass_);
    ++windowPass_;
    // The last pass of the script is drawn, even where the speed would have run more.
    passes = static_cast<int>(std::min<std::int64_t>(passes, Over() ? 0 : script_.lastFrame + 1 - nextPass));
    for (int i = 0; i + 1 < passes; ++i) {
        if (!RunGamePass()) {
            return;  // the game ended its loop before its frame
        }
    }
    if (passes > 0) {
        if (std::optional<std::pair<std::int64_t, platform::PassInput>> next = NextGamePass()) {
            game->BeforeFrame(next->second);
            drawnPass_ = next->first;
        }
    }
}

FramePicture WatchScreen::Picture() const {
    if (leaving_) {
        return FramePicture::None();
    }
    // Nothing moves while no game pass runs: the picture is drawn again only for a new status line,
    // a clear held, or a picture the window lost.
    auto shows = std::make_pair(Status(), heldPass_);
    return drawnPass_ ? FramePicture::Changed(std::move(shows)) : FramePicture::Still(std::move(shows));
}

void WatchScreen::Draw() const {
    Shown().Draw([this] { DrawOver(); });
}

void WatchScreen::AfterFrame(ScreenStack& /*screens*/) {
    if (drawnPass_) {
        GamePassDone(*drawnPass_, game->AfterFrame());
    }
}

std::optional<std::pair<std::int64_t, platform::PassInput>> WatchScreen::NextGamePass() {
    if (Over()) {
        return std::nullopt;
    }
    std::optional<platform::PassInput> scripted = input_->Next(nextPass);
    if (!scripted) {
        return std::nullopt;
    }
    const std::int64_t pass = nextPass++;
    platform::SetClockPass(pass);
    return std::make_pair(pass, std::move(*scripted));
}

bool WatchScreen::RunGamePass() {
    std::optional<std::pair<std::int64_t, platform::PassInput>> next = NextGamePass();
    if (!next) {
        return false;
    }
    GamePassDone(next->first, game->PassUnseen(next->second));
    return true;
}

void WatchScreen::GamePassDone(std::int64_t pass, const PassEvents& events) {
    // A new game of the run has cleared nothing yet.
    if (events.backToMainMenu) {
        levels_ = NamedLevels(run_, game->LevelCount());
        Tell(*game);
    }
    if (events.cleared) {
        Cleared(pass, *events.cleared);
    }
    // The banner counts down in play, as in the game; the end screen tells of the last level instead.
    const bool bannerShown = bannerPasses_ > 0;
    if (game->State() == STATE_PLAYING && bannerPasses_ > 0) {
        --bannerPasses_;
    } else if (game->State() == STATE_END_SCREEN || game->State() == STATE_MAIN_MENU) {
        bannerPasses_ = 0;
    }
    if (bannerShown && bannerPasses_ == 0) {
        game->ShowBanner({});
    }
    if (sounds_) {
        sounds_->Pass(*game, std::exchange(mutes_, 0), events);  // M is the watcher's
    }
    if (afterGamePass) {
        afterGamePass(pass, *game);
    }
}

void WatchScreen::Restart() {
    std::unique_ptr<Game> fresh = NewWatchedGame(run_);
    if (!fresh) {
        return;  // the map file is gone: what was watched stays, and why is said
    }
    fresh->LoadGame();
    fresh->UseRules(script_.rules);
    game = std::move(fresh);
    input_.emplace(script_);
    nextPass = 0;
    held_.reset();
    heldPass_ = -1;
    bannerPasses_ = 0;
    levels_ = NamedLevels(run_, game->LevelCount());
    Tell(*game);
    if (sounds_) {
        const SoundSettings settings = sounds_->settings;  // M's choice stays
        sounds_.emplace(settings);
    }
}

bool WatchScreen::Over() const {
    return nextPass > script_.lastFrame || !game->Running();
}

std::string WatchScreen::Status() const {
    return StatusOf(speed, nextPass, script_.lastFrame + 1, Over() ? "   over" : paused ? "   paused" : "");
}

std::string WatchScreen::Keys() const {
    if (Over()) {
        return "The run is over.    R: watch it again    Escape: back";
    }
    if (paused) {
        return "Space: play    Right: one pass    1-4: speed    R: start again    Escape: back";
    }
    return "Space: pause    1-4: speed    R: start again    Escape: back";
}

void WatchScreen::DrawOver() const {
    const Game& shown = Shown();
    // Where no strip is drawn (a menu, the end screen), the line has a band of its own.
    if (shown.State() != STATE_PLAYING && shown.State() != STATE_PAUSED) {
        platform::FillRect(Rect{0, STRIP_KEYS_BOX.top - 6, PICTURE_WIDTH, PICTURE_HEIGHT}, kBoxColour);
    }
    const Rect keys = STRIP_KEYS_BOX;
    platform::DrawText(font_, Keys().c_str(), Rect{keys.left, keys.top, statusLeft_, keys.bottom},
                       kKeysColour);
    platform::DrawText(font_, Status().c_str(), Rect{statusLeft_, keys.top, keys.right, keys.bottom}, WHITE);
    if (sounds_) {
        sounds_->DrawNotice();
    }
}

void WatchScreen::Tell(Game& told) const {
    told.ShowPack(run_.packName, levels_);
    told.ShowWatching(true);
}

void WatchScreen::Cleared(std::int64_t pass, const LevelResult& result) {
    const auto at = static_cast<std::size_t>(result.level);
    if (at < levels_.size()) {
        levels_[at].bestPasses = result.passes;
        levels_[at].fewestFans = result.fans;
        levels_[at].bestMedal = MedalOf(levels_[at].targets, result.passes, result.fans);
    }
    Tell(*game);
    // As play words it, the profile's bests aside.
    game->ShowBanner(LevelName(game->Info(), result.level) + " cleared in " + PassesAsTime(result.passes) +
                     "  \u00b7  " + std::to_string(result.points) + " points");
    bannerPasses_ = kBannerPasses;
    if (script_.lastFrame - pass < kBannerPasses) {
        HoldClear(pass);
    }
}

void WatchScreen::HoldClear(std::int64_t pass) {
    std::unique_ptr<Game> held = NewWatchedGame(run_);
    if (held) {
        held->LoadGame();
        held->UseRules(script_.rules);
        replay::ScriptInput input(script_);
        for (std::int64_t at = 0; at <= pass; ++at) {
            std::optional<platform::PassInput> scripted = input.Next(at);
            if (!scripted) {
                held.reset();
                break;
            }
            platform::SetClockPass(at);
            if (at < pass) {
                held->PassUnseen(*scripted);
            } else {
                held->BeforeFrame(*scripted);
            }
        }
    }
    platform::SetClockPass(pass);
    if (!held) {
        return;  // the map file is gone: the watched game stays in view
    }
    Tell(*held);
    held->ShowBanner(game->Info().banner);
    held_ = std::move(held);
    heldPass_ = pass;
}

int RunWatch(const replay::Script& script, const WatchedRun& run, const WindowOptions& options,
             const SoundSettings* sound, PassWriter* trace, const InputSource& source,
             const Bindings& controls) {
    std::unique_ptr<Game> game = NewWatchedGame(run);
    // Before any window: a game without its levels never shows one.
    if (!game || !OpenGameWindow(GAME_TITLE, options)) {
        return 1;
    }
    game->LoadGame();
    if (trace != nullptr) {
        trace->Write(TRACE_HEADER);
    }
    if (sound != nullptr) {
        platform::OpenSound(GameSoundFiles());  // without it, one warning and a silent watch
    }
    auto screen = std::make_unique<WatchScreen>(script, run, std::move(game), sound, controls);
    std::int64_t written = -1;
    if (trace != nullptr) {
        // A pass watched again is the same pass: written once.
        screen->afterGamePass = [trace, &written](std::int64_t pass, const Game& watched) {
            if (pass > written) {
                trace->Write(TraceRow(watched, pass));
                trace->EndPass(pass);
                written = pass;
            }
        };
    }
    ScreenStack screens;
    screens.Push(std::move(screen));
    RunScreens(screens, source);
    if (trace != nullptr) {
        trace->Close();
    }
    platform::CloseSound();
    CloseGameWindow();
    return FileComplete("driftle", trace, "trace") ? 0 : 1;
}

std::unique_ptr<KeptRunScreen> KeptRunScreen::Open(const std::string& scriptPath, const WatchedRun& run,
                                                   const SoundSettings* sound, const Bindings& controls,
                                                   std::string& error) {
    std::string text;
    if (!platform::ReadRegularFile(scriptPath, KEPT_RUN_LIMIT, text, error)) {
        error = scriptPath + " " + error;
        return nullptr;
    }
    std::optional<replay::Script> script = replay::ParseScript(text, scriptPath, error);
    if (!script) {
        return nullptr;
    }
    std::unique_ptr<Game> game = NewWatchedGame(run);
    if (!game) {
        platform::SetClockPass(-1);
        error = "the level file of the run cannot be played";
        return nullptr;
    }
    game->LoadGame();
    auto screen = std::make_unique<KeptRunScreen>();
    screen->script_ = std::move(*script);
    screen->watch_ = std::make_unique<WatchScreen>(screen->script_, run, std::move(game), sound, controls);
    return screen;
}

KeptRunScreen::~KeptRunScreen() {
    platform::SetClockPass(-1);
}
