// The level editor's model: the level file's lines, the level shown, painting and placing its
// cells, adding levels, and saving the whole file. Nothing here draws or reads input.
#pragma once

#include <set>
#include <string>

#include "level/level_pack.h"
#include "level/map_letters.h"  // the cells the editor paints with

class Editor {
public:
    std::string path;
    LevelPack pack;
    int level = 0;  // the level shown, from 0
    LevelRows rows;
    std::set<int> edited;  // levels changed since the last save: these are checked before saving
    bool unsaved = false;
    std::string message;  // what the last action has to say on screen

    // Opens level number (from 1) of the file at path. A file that does not exist (or is empty), or a
    // link to a file not made yet, is a new file of no levels. Numbers 1 to the count of levels open that
    // level; one more adds a walled empty level at the end and opens it, unsaved, so that the file is only
    // created or changed when it is saved. Any other number, or a file that cannot be read or is larger than
    // the game reads, is false with why in error. Temporary files an earlier save left behind when
    // it was killed are removed first.
    bool Open(const std::string& filePath, long number, std::string& error);

    // Puts tile at (column, row) of the level shown; the start and the flag are one each, so
    // placing one turns the old one into air. False when nothing changed.
    bool Paint(int column, int row, char tile);
    // Adds a walled empty level at the end and shows it.
    void AddLevel();
    // Shows level index, kept within the file's levels.
    void GoTo(int index);

    // Writes the whole file at once (WriteFileAtomically), every level not edited kept byte for byte.
    // Refused, with the reason in message, while an edited level is one the checker rejects, or the
    // game would not read the file back as it is held (PastLimits: too large, an edited level past
    // those played or after a line too long); a failed write says why in message and keeps every
    // edit. True when saved.
    bool Save();

    // The level shown as the level reader takes it: twelve lines, each ending in a line feed.
    std::string LevelText() const;
};
