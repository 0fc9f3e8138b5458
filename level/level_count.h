// Counting a level file's levels as its bytes go by, keeping none of them: what a list of packs
// shows of a pack before it reads it. A level is twelve lines, the file holds no header, so the
// count needs the file's lines up to its last that is not empty; past MAX_LEVELS levels no more
// bytes can change what the game plays, and the counting stops there.
#pragma once

#include <cstddef>
#include <string_view>

class LevelCounter {
public:
    // Takes the next piece of the file. False once no byte after it can change the count: the
    // levels the game plays found, or the bytes it reads (MAP_FILE_LIMIT) all taken.
    bool Take(std::string_view piece);
    // The levels the game plays of the bytes taken, the file ending there: what
    // std::min(LevelPack::FromBytes(bytes).Count(), MAX_LEVELS) gives of the same bytes, cut at
    // MAP_FILE_LIMIT.
    int Levels() const;
    // How many bytes it took; those past the limit or the last level played are not counted.
    std::size_t Taken() const { return taken_; }

private:
    std::size_t taken_ = 0;
    std::size_t lines_ = 0;      // lines ended by a line feed
    std::size_t body_ = 0;       // lines up to the last that is not empty
    std::size_t lineBytes_ = 0;  // of the line under way, before its line feed
    bool lineOpensWithReturn_ = false;
};

// The levels the game plays of a file's bytes, counted as LevelCounter does.
int CountPackLevels(std::string_view bytes);
