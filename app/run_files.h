// The files a command line names, read and written, and those the game keeps between runs: no run
// may write over a file it reads or keeps, nor write two outputs into one file.
#pragma once

#include <string>
#include <vector>

struct NamedFile {
    std::string option;  // how the command line names it: "--record", "the script", ...
    std::string path;
    bool written = false;
    // A file the game keeps (the profile, the settings, an asset): no output may be it.
    bool kept = false;
    // A folder the game keeps whole: no output may be made inside it, even as a new file.
    bool folder = false;
};

// Empty when every file written is a file of its own; else which two options name the same file, or
// which kept file or folder an output would write over.
std::string SameFileProblem(const std::vector<NamedFile>& files);
