// What an undo and the redo after it cost the editor on level files from 64 KiB to the 4 MiB the game
// reads, for each kind of edit: a paint, a level moved, a level deleted (each in the middle of the
// file), a level added at its end. Each iteration undoes the edit and redoes it, as Ctrl+Z and
// Ctrl+Y do; the pack is the game's own levels in turn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "level/map_limits.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// About kib KiB of whole levels: the game's own in turn.
std::string LargePack(std::size_t kib) {
    const std::string maps = ReadAll(fs::path(DRIFTLE_BENCH_ASSETS) / "maps.txt");
    std::vector<std::string> lines;
    std::istringstream in(maps);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    const std::size_t levels = lines.size() / GRID_ROWS;
    const std::size_t levelBytes = std::size_t{GRID_ROWS} * (GRID_COLUMNS + 1);
    std::string pack;
    for (std::size_t level = 0; (pack.size() + levelBytes) <= std::min(kib << 10, MAP_FILE_LIMIT); ++level) {
        for (std::size_t row = 0; row < GRID_ROWS; ++row) {
            pack += lines[(level % levels) * GRID_ROWS + row] + "\n";
        }
    }
    return pack;
}

void UndoAndRedo(benchmark::State& state, const std::function<bool(Editor&)>& edit) {
    const std::size_t kib = static_cast<std::size_t>(state.range(0));
    const char* tmp = std::getenv("TMPDIR");
    const fs::path path = fs::path(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") /
                          ("driftle-undo-bench-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::binary) << LargePack(kib);
    Editor editor;
    std::string error;
    if (!editor.Open(path.string(), 1, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    editor.GoTo(editor.pack.Count() / 2);
    if (!edit(editor)) {
        state.SkipWithError("the edit changed nothing");
        return;
    }
    for (auto _ : state) {
        if (!editor.Undo() || !editor.Redo()) {
            state.SkipWithError(editor.message.c_str());
            break;
        }
    }
    state.counters["levels"] = editor.pack.Count();
    fs::remove(path);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgName("KiB")->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(UndoAndRedo, a_paint, [](Editor& e) { return e.Paint(5, 5, TILE_PASSABLE); })->Apply(Sizes);
BENCHMARK_CAPTURE(UndoAndRedo, a_level_moved, [](Editor& e) { return e.MoveLevel(1); })->Apply(Sizes);
BENCHMARK_CAPTURE(UndoAndRedo, a_level_deleted, [](Editor& e) { return e.DeleteLevel(); })->Apply(Sizes);
BENCHMARK_CAPTURE(UndoAndRedo, a_level_added_at_the_end, [](Editor& e) {
    e.AddLevel();
    return true;
})->Apply(Sizes);

BENCHMARK_MAIN();
