// Recording a run as a replay script: the key downs and ups of the game's six keys and the clicks
// in game pixels, each at the pass the game saw it, and "end" at the last pass. Written as it goes,
// so a crash or a closed window loses at most the pass under way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <optional>

#include "platform/core.h"
#include "platform/platform.h"

// A text file written line by line and flushed at each pass; the first failed write is kept, and
// nothing more is written after it.
class PassWriter {
public:
    // "-" writes to standard output.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string& text);
    // Flushes what this pass wrote; at the end also closes the file.
    void EndPass();
    void Close();
    // Empty while every write went through, else why the first one failed.
    const std::string& Failure() const { return failure_; }
    const std::string& Path() const { return path_; }

private:
    struct Closer {
        void operator()(std::FILE* file) const {
            if (file != stdout) {
                std::fclose(file);
            }
        }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string path_;
    std::string failure_;
    bool written_ = false;  // since the last flush
    void Fail();
};

class Recorder {
public:
    PassWriter out;

    // header: comment lines that open the script (each ending in a line feed).
    bool Open(const std::string& path, const std::string& header, std::string& error);
    // What pass frame saw: the keys the game read, and the click it handled, if any.
    void Pass(std::int64_t frame, const KeySet& keys, const std::optional<platform::Click>& click);
    void End(std::int64_t frame);

private:
    KeySet held_;
};
