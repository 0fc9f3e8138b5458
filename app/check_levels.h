// The level checker of the command line: what would make a level file's levels unplayable, and what
// only makes one harder than meant.
#pragma once

#include <cstdio>
#include <string>

// Writes each problem of the file at path to out, one line each and naming the file, level and
// line, a warning marked as one (the medal targets its names file cannot give among them, naming
// that file), then a summary line. Returns 0 when every level is sound, with
// warnings or without; 1 otherwise (an unreadable file included).
int CheckLevelFile(const std::string& path, std::FILE* out);

// Writes the level code of level number (from 1) of the file at path, with its name, to out as a
// line of its own. Returns 0; 1, saying why on standard error, when the file cannot be read, holds
// no such level, or the checker finds that level unplayable.
int PrintLevelCode(const std::string& path, long number, std::FILE* out);
