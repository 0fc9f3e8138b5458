// Where the player's settings are kept, and keeping them: read at start-up, written atomically when
// the settings screen is left, a damaged file put aside before anything is written over it.
#pragma once

#include <chrono>
#include <string>

#include "settings/settings.h"

// $XDG_CONFIG_HOME/driftle/settings.ini, else ~/.config/driftle/settings.ini; empty when neither can
// be told (a relative $XDG_CONFIG_HOME counts for nothing).
std::string DefaultSettingsPath();

// How long a save waits for another game saving the same settings file.
inline constexpr std::chrono::milliseconds SETTINGS_LOCK_WAIT{5000};

class SettingsFile {
public:
    // Empty: nothing is read or written.
    std::string path;
    // What the file holds, or will once saved: the settings changed in the screen, never what the
    // command line gave for one run.
    Settings saved;
    // How long Save waits for another game saving the same file.
    std::chrono::milliseconds lockWait = SETTINGS_LOCK_WAIT;

    // Reads the file. None is the defaults. One that is damaged is the defaults too, with why in
    // warning; it stays where it is until a save puts it aside. One that cannot be read at all (a
    // folder, no permission) is the defaults with a warning, and is never written over.
    void Load(std::string& warning);
    // Writes saved atomically, first putting a damaged file aside as settings.ini.damaged (or
    // .damaged.2, .damaged.3, ...: never over one kept before), under the lock beside it
    // (settings.ini.lock) that another game saving its settings holds meanwhile. False, with why in
    // error, when anything fails, or that game holds the lock past lockWait; then the file is as it
    // was.
    bool Save(std::string& error);

    // Where the damaged file was put by the last save; empty while none was.
    std::string keptAside;

private:
    bool damaged_ = false;     // the file read is damaged and still in its place
    bool unreadable_ = false;  // there is something at path that could not be read
};

// The run's settings as they stand, and the file they are kept in.
struct SettingsSession {
    SettingsFile file;
    // The file's settings with the command line's over them, and every change made in the screen.
    Settings live;
    // False while a run is recorded: a replay script has no word for the screen's passes.
    bool screenOpen = true;
};
