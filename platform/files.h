// Reading the files the game is given, safely: only regular files, never more than a cap; and
// writing them whole, so that no failure leaves half of one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Why a file cannot be opened, as the end of a sentence that names it: "cannot be read (Too many
// levels of symbolic links)" for a link that leads round to itself. Every reading and writing of the
// game's files says it in these words, so that the checker, start-up and the editor agree.
std::string CannotRead(int errorNumber);

// A file as it was read or written, to tell later whether anyone changed it: whether a file was
// there, and its size, modification time and a hash of its bytes; and which file it was (its device
// and inode) and when its inode last changed, which tell it from another without reading it (see
// HeldFile).
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970
    std::uint64_t hash = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed = 0;  // nanoseconds since 1970: a write, a rename, new times or owner
    // The same bytes, or no file both times. A new modification time over the same bytes is no
    // change: writing over them loses nothing.
    bool SameBytes(const FileStamp& other) const;
};
// The hash a stamp holds of bytes.
std::uint64_t ContentHash(std::string_view bytes);

// Reads up to limit bytes of the regular file at path into contents. A directory, a device or a
// FIFO is refused without waiting on it. False when the file cannot be read, with why in error as
// the end of a sentence that names it: "is not a regular file", "cannot be read (Permission denied)".
// A stamp given is filled in: exists is false only when there is no file at path (nor at the end of
// its links), size and modified are the file's, hash that of what was read.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error,
                     FileStamp* stamp = nullptr);
// The same, and cut tells whether the file went on past limit: what lies beyond is never read.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error,
                     bool& cut, FileStamp* stamp = nullptr);

// Reads the regular file at path as ReadRegularFile does, handing its bytes to take a piece at a
// time and keeping none: what the reading costs is one piece, whatever the file's size. take returns
// false to stop there. False, with why in error, when the file cannot be read.
bool ReadRegularFileInPieces(const std::string& path, const std::function<bool(std::string_view)>& take,
                             std::string& error);

// A file read a piece at a time as its reader asks for more, never more than a piece held: a regular
// file, opened as ReadRegularFile opens one, or standard input, whatever stands behind it.
class PieceReader {
public:
    PieceReader() = default;
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;
    ~PieceReader();

    // False, with why in error as ReadRegularFile says it, when path is no regular file to be read.
    bool Open(const std::string& path, std::string& error);
    // Standard input, from where it stands now: a file, a pipe or a terminal.
    void OpenStandardInput();
    // Whether it can be read again from where it began: a regular file can, a pipe cannot.
    bool Rewinds() const { return start_ >= 0; }
    // Back to where it began, for a second reading. False, with why in error, when it cannot be.
    bool Rewind(std::string& error);
    // The next piece, empty at the end; it holds until the next call. False, with why in error
    // (CannotRead), when a read fails.
    bool Read(std::string_view& piece, std::string& error);

private:
    int fd_ = -1;
    bool owned_ = false;       // standard input is read, never closed
    std::int64_t start_ = -1;  // where a rewind goes back to; -1 for none
    std::unique_ptr<char[]> buffer_;
};

// A file made a piece at a time, put in its place whole as WriteFileAtomically puts one: every byte
// goes to the temporary file beside it, which Commit flushes and renames over path. Until then path
// is untouched; a failed write, Abandon or the writer's end removes the temporary file.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    // Makes the temporary file. False, with why in error, as WriteFileAtomically refuses a place
    // (links in a loop, a device, FIFO or socket at path) or fails to make it there.
    bool Open(const std::string& path, std::string& error, unsigned newFileMode = 0644);
    bool IsOpen() const;
    // Adds bytes to the end. False, with why in error, when a write fails: the file is abandoned.
    bool Append(std::string_view bytes, std::string& error);
    // Writes bytes over those at offset, such as a header whose sizes are known only at the end.
    bool WriteAt(std::uint64_t offset, std::string_view bytes, std::string& error);
    // Puts the file in path's place. A stamp given gets the file's size and modification time, its
    // hash left to the caller, who knows the bytes. False, with why in error, when any step fails:
    // then path is untouched and the temporary file gone (but for a directory that was not flushed
    // after the rename, which says so).
    bool Commit(std::string& error, FileStamp* written = nullptr);
    // Removes the temporary file; path stays as it was.
    void Abandon();

private:
    struct Temporary;
    std::unique_ptr<Temporary> temporary_;
};

// Writes bytes to path, replacing what was there. False, with why in error, when any write or the
// close fails (a full disk, say).
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// Whether a save of path puts a regular file there: true when path, or the end of its links, is a
// regular file or nothing yet. False, with why in error, for links in a loop, or a device, FIFO or
// socket there: "is a character device, not a regular file", or for a link "leads to /dev/null, a
// character device, not a regular file". Replacing one would take it from everyone else who uses it.
bool SavesARegularFile(const std::string& path, std::string& error);

// Replaces the file at path with bytes so that, whatever happens meanwhile (the program killed, the
// machine losing power), the file is either all of its old content or all of the new: the bytes go
// to a temporary file beside it (".NAME.PID.saving"), which is flushed to the disk and then renamed
// over path, and the directory is flushed too. A symbolic link stays a link and has its target
// replaced, or made when the link leads nowhere yet; links that lead round in a loop are refused
// (CannotRead(ELOOP)), and so is a device, FIFO or socket at the end of them (SavesARegularFile):
// nothing is written then. The file keeps its permissions, and its owner and group as far as the process
// may give them; a new file gets newFileMode. A stamp given is filled in with what was written. False,
// with why in error, when any step fails; then path is untouched and the temporary file is gone.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         FileStamp* written = nullptr, unsigned newFileMode = 0644);

// Removes what WriteFileAtomically of path left behind when its process was killed: temporary files
// of processes no longer running. The number removed.
int RemoveStaleTemporaries(const std::string& path);

// Whether the game writes the file or folder at path: the system lets it, and someone may write it
// at all. A file or folder whose every write permission was taken away is read-only to the game
// even when it runs as root, who could write it anyway.
bool Writable(const std::string& path);

// The folder WriteFileAtomically of path writes in: that of the file at the end of its links ("."
// for a bare name). False, with why in error, for links in a loop.
bool FolderWritten(const std::string& path, std::string& folder, std::string& error);

// An advisory lock on the file at path (made if need be, never followed through a link), held while
// the object lives: games that take it before they read, merge and write the files of one folder
// do so one after another. Another holder is waited for, trying again now and then, for up to wait;
// the system lets the lock go with its holder, so a game killed while it held one never blocks the
// next. In the browser there is no such lock: it is always held.
class FileLock {
public:
    FileLock(const std::string& path, std::chrono::milliseconds wait);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    bool Held() const { return held_; }
    // Why it is not held, as the end of a sentence that names path: "is held by another game",
    // "cannot be read (Permission denied)". Empty while it is held.
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    bool held_ = false;
    std::string error_;
};

}  // namespace platform
