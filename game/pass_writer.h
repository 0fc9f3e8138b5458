// A file of a run written pass by pass, as the recording and the trace are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// A text file written line by line and flushed at each pass; the first failed write is kept, and
// nothing more is written after it. Which pass was the last written in full is kept too.
class PassWriter {
public:
    // "-" writes to standard output. These files are streams, read as they grow, never kept ones
    // replaced whole: a FIFO or a device is written as it is (a trace read through a FIFO as the
    // game plays, /dev/null), and opening a FIFO waits for its reader as a shell's redirection does.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string& text);
    // Writes text and flushes it, to stand at the end of the file until the next write covers it: a
    // file the program never finishes ends with it. Nothing where the file cannot seek (a pipe).
    void WriteProvisional(const std::string& text);
    // Flushes what pass wrote; at the end also closes the file.
    void EndPass(std::int64_t pass = -1);
    // Flushes, cuts off what a provisional write left past the last write, and closes.
    void Close();
    // The last pass all of whose lines were written; -1 for none.
    std::int64_t LastPass() const { return lastPass_; }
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
    bool written_ = false;      // since the last flush
    bool provisional_ = false;  // a provisional write stands past where the next write goes
    std::int64_t lastPass_ = -1;
    long keptBytes_ = 0;           // how much of the file holds whole passes; -1 where it cannot be told
    std::string provisionalText_;  // the last provisional line, standing at keptBytes_
    void Fail();
};
