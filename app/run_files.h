// The files a command line names, read and written: no run may write over a file it reads, nor
// write two outputs into one file.
#pragma once

#include <string>
#include <vector>

struct NamedFile {
    std::string option;  // how the command line names it: "--record", "the script", ...
    std::string path;
    bool written = false;
};

// Empty when every file written is a file of its own; else which two options name the same file.
std::string SameFileProblem(const std::vector<NamedFile>& files);
