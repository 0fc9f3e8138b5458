// Where the level editor keeps unsaved edits when a signal ends it, and finding them again: a
// recovery file holds the whole level file as the editor held it, the bytes a save would have
// written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The places of path's recovery, in the order they are tried: ".NAME.recovered" beside the file,
// then NAME.HASH.recovered in the game's state folder, $XDG_STATE_HOME/driftle (~/.local/state/driftle
// without it), HASH telling apart files of one name in different folders. No state folder when
// neither variable says where.
std::vector<std::string> RecoveryPlaces(const std::string& path);

// Writes bytes to the first place of path's recovery that takes them, atomically and readable by
// the player alone: beside the file unless its folder is read-only, else in the state folder,
// which is made. The place written, or false with why in error.
bool WriteRecovery(const std::string& path, const std::string& bytes, std::string& where, std::string& error);

// A recovery of path that is there: its place and when it was last written (nanoseconds since 1970).
struct Recovery {
    std::string place;
    std::int64_t modified = 0;
};
// The newest recovery of path there is, in any of its places; none (an empty place) when there is
// none. Temporary files a killed writing of one left are removed.
Recovery FindRecovery(const std::string& path);
