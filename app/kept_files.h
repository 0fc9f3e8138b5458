// The files the game keeps between runs, named for a run's outputs to keep off them: the profile and
// its best runs, the settings, a pack's names and lock, the assets.
#pragma once

#include <string>
#include <vector>

#include "app/run_files.h"

struct KeptPlaces {
    // Each: profile.ini and the copies of it kept aside, every file of runs/ (and runs/ itself, a
    // folder no output goes into), and the player's packs in packs/.
    std::vector<std::string> profileFolders;
    // settings.ini and the copies of it kept aside.
    std::string settingsFile;
    // The pack played: its names and the lock an editor saving it holds (the pack itself the command
    // line names already).
    std::string pack;
    // Every file in it, and the folder itself.
    std::string assetFolder;
    // The level editor writes packs: those of the asset folder and the player's are its to change,
    // and a new file may go into the asset folder.
    bool editsPacks = false;
};

// Every kept file and folder that exists or would be made, as files no output may name.
std::vector<NamedFile> KeptFiles(const KeptPlaces& places);
