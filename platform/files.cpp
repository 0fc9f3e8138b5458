// Bounded reads of regular files only, writes that report every failure, and the stamps that tell
// whether a file changed.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace platform {

namespace {

// An open file descriptor, closed when its owner goes.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int GiveUp() { return std::exchange(fd_, -1); }  // the descriptor is the caller's now
    // Closes it now, for a writer that must know: a write's failure may show only at the close. The
    // descriptor is gone either way, even when close fails.
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

struct DirCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

}  // namespace

std::string CannotRead(int errorNumber) {
    return std::string("cannot be read (") + std::strerror(errorNumber) + ")";
}

bool FileStamp::SameBytes(const FileStamp& other) const {
    return exists == other.exists && (!exists || (size == other.size && hash == other.hash));
}

std::uint64_t ContentHash(std::string_view bytes) {
    // 64-bit FNV-1a: a file changed by anyone else, not by an adversary, never collides in practice.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

namespace {

FileStamp StampOf(const struct stat& info, std::string_view bytes) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.hash = ContentHash(bytes);
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace

namespace {

// Opened without waiting, so a FIFO with no writer cannot hold the game; what it is, is then asked
// of the open file itself, so it cannot be swapped between the question and the read. None, with
// why in error (and whether anything is there at all in exists), when it is no regular file.
UniqueFd OpenRegular(const std::string& path, struct stat& info, bool& exists, std::string& error) {
    exists = true;
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        exists = errno != ENOENT;
        error = CannotRead(errno);
        return file;
    }
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return UniqueFd(-1);
    }
    return file;
}

}  // namespace

PieceReader::~PieceReader() {
    if (owned_) {
        ::close(fd_);
    }
}

bool PieceReader::Open(const std::string& path, std::string& error) {
    struct stat info {};
    bool exists = false;
    UniqueFd file = OpenRegular(path, info, exists, error);
    if (!file.Valid()) {
        return false;
    }
    if (owned_) {
        ::close(fd_);
    }
    fd_ = file.GiveUp();
    owned_ = true;
    start_ = 0;
    return true;
}

void PieceReader::OpenStandardInput() {
    if (owned_) {
        ::close(fd_);
    }
    fd_ = STDIN_FILENO;
    owned_ = false;
    // A file given on standard input is read from where its giver left it, and can be again.
    struct stat info {};
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    start_ =
        ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && at >= 0 ? static_cast<std::int64_t>(at) : -1;
}

bool PieceReader::Rewind(std::string& error) {
    if (start_ < 0 || ::lseek(fd_, static_cast<off_t>(start_), SEEK_SET) < 0) {
        error = CannotRead(start_ < 0 ? ESPIPE : errno);
        return false;
    }
    return true;
}

bool PieceReader::Read(std::string_view& piece, std::string& error) {
    constexpr std::size_t kPiece = 1 << 16;
    if (!buffer_) {
        buffer_ = std::make_unique<char[]>(kPiece);
    }
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.get(), kPiece);
        if (got >= 0) {
            piece = std::string_view(buffer_.get(), static_cast<std::size_t>(got));
            return true;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Standard input left non-blocking by whoever gave it: waited for, as a blocking one is.
            pollfd wait{fd_, POLLIN, 0};
            static_cast<void>(::poll(&wait, 1, -1));
        } else if (errno != EINTR) {
            error = CannotRead(errno);
            return false;
        }
    }
}

bool ReadRegularFileInPieces(const std::string& path, const std::function<bool(std::string_view)>& take,
                             std::string& error) {
    PieceReader file;
    if (!file.Open(path, error)) {
        return false;
    }
    for (;;) {
        std::string_view piece;
        if (!file.Read(piece, error)) {
            return false;
        }
        if (piece.empty() || !take(piece)) {
            return true;
        }
    }
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error,
                     FileStamp* stamp) {
    bool cut = false;
    return ReadRegularFile(path, limit, contents, error, cut, stamp);
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error,
                     bool& cut, FileStamp* stamp) {
    contents.clear();
    cut = false;
    FileStamp ignored;
    FileStamp& found = stamp != nullptr ? *stamp : ignored;
    found = FileStamp{};
    found.exists = true;  // something is there, until the open says otherwise
    struct stat info {};
    const UniqueFd file = OpenRegular(path, info, found.exists, error);
    if (!file.Valid()) {
        return false;
    }
    // One byte past the limit is asked for and not kept: it tells a file that goes on from one that
    // ends right there.
    char buffer[1 << 16];
    while (contents.size() <= limit) {
        const std::size_t wanted =
            contents.size() < limit ? std::min(sizeof buffer, limit - contents.size()) : 1;
        const ssize_t got = ::read(file.Get(), buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = CannotRead(errno);
            contents.clear();
            return false;
        }
        if (got == 0) {
            break;
        }
        if (contents.size() == limit) {
            cut = true;
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    found = StampOf(info, contents);
    return true;
}

namespace {

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            error = std::strerror(wrote < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.Valid()) {
        error = std::strerror(errno);
        return false;
    }
    if (!WriteAll(file.Get(), bytes, error)) {
        return false;
    }
    if (!file.Close()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

namespace {

struct Place {
    std::string directory;  // "." for a bare name
    std::string name;
};

// As the system follows links before it gives up with ELOOP.
constexpr int kMostLinks = 40;

// The file that is really written: the one at the end of path's links, so that the links stay; for
// a link that leads nowhere, the file it names. Each link's own folder is where its relative target
// is found. False, with why in error, for links in a loop (or a path that cannot be looked into).
bool PlaceOf(const std::string& path, Place& place, std::string& error) {
    std::string current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat info {};
        const bool there = ::lstat(current.c_str(), &info) == 0;
        if (!there && errno != ENOENT) {
            error = CannotRead(errno);
            return false;
        }
        const std::size_t slash = current.rfind('/');
        if (!there || !S_ISLNK(info.st_mode)) {
            place = slash == std::string::npos
                        ? Place{".", current}
                        : Place{slash == 0 ? "/" : current.substr(0, slash), current.substr(slash + 1)};
            return true;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length < 0) {
            error = CannotRead(errno);
            return false;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        current =
            next.front() == '/' || slash == std::string::npos ? next : current.substr(0, slash + 1) + next;
    }
    error = CannotRead(ELOOP);
    return false;
}

std::string Join(const Place& place, const std::string& name) {
    return place.directory == "/" ? "/" + name : place.directory + "/" + name;
}

std::string TemporaryPrefix(const Place& place) {
    return "." + place.name + ".";
}

constexpr const char* kTemporarySuffix = ".saving";

// What a file that is not a regular one is, in a few words; empty for a regular file or a folder (a
// folder is never replaced: the rename refuses it).
std::string KindOtherThanFile(mode_t mode) {
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return {};
}

// SavesARegularFile, for the place path's links lead to.
bool SavesARegularFileAt(const std::string& path, const std::string& target, std::string& error) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
        return true;  // nothing there yet, or a folder that cannot be looked into: the save says why
    }
    const std::string kind = KindOtherThanFile(info.st_mode);
    if (kind.empty()) {
        return true;
    }
    struct stat own {};
    const bool linked = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    error = linked ? "leads to " + target + ", " + kind + ", not a regular file"
                   : "is " + kind + ", not a regular file";
    return false;
}

}  // namespace

bool SavesARegularFile(const std::string& path, std::string& error) {
    Place place;
    return PlaceOf(path, place, error) && SavesARegularFileAt(path, Join(place, place.name), error);
}

struct AtomicFileWriter::Temporary {
    Place place;
    std::string target;
    std::string path;
    bool replacing = false;
    struct stat old {};
    mode_t mode = 0;
    UniqueFd file{-1};
    bool made = false;  // the file at path is this writer's, not yet renamed into its place

    ~Temporary() {
        file.Close();
        if (made) {
            ::unlink(path.c_str());
        }
    }
};

AtomicFileWriter::AtomicFileWriter() = default;
AtomicFileWriter::~AtomicFileWriter() = default;

bool AtomicFileWriter::IsOpen() const {
    return temporary_ != nullptr;
}

void AtomicFileWriter::Abandon() {
    temporary_.reset();
}

bool AtomicFileWriter::Open(const std::string& path, std::string& error, unsigned newFileMode) {
    Abandon();
    auto next = std::make_unique<Temporary>();
    if (!PlaceOf(path, next->place, error)) {
        return false;
    }
    next->target = Join(next->place, next->place.name);
    if (!SavesARegularFileAt(path, next->target, error)) {
        return false;
    }
    next->path =
        Join(next->place, TemporaryPrefix(next->place) + std::to_string(::getpid()) + kTemporarySuffix);
    next->replacing = ::stat(next->target.c_str(), &next->old) == 0;
    next->mode = next->replacing ? (next->old.st_mode & 07777) : static_cast<mode_t>(newFileMode & 07777);
    ::unlink(next->path.c_str());  // our own, left by a failed save of this very process
    next->file = UniqueFd(::open(next->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!next->file.Valid()) {
        error = std::string("cannot write in ") + next->place.directory + " (" + std::strerror(errno) + ")";
        return false;
    }
    next->made = true;
    temporary_ = std::move(next);
    return true;
}

bool AtomicFileWriter::Append(std::string_view bytes, std::string& error) {
    if (!temporary_) {
        error = std::strerror(EBADF);
        return false;
    }
    if (!WriteAll(temporary_->file.Get(), bytes, error)) {
        Abandon();
        return false;
    }
    return true;
}

bool AtomicFileWriter::WriteAt(std::uint64_t offset, std::string_view bytes, std::string& error) {
    if (!temporary_) {
        error = std::strerror(EBADF);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(temporary_->file.Get(), bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(offset + done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            error = std::strerror(wrote < 0 ? errno : ENOSPC);
            Abandon();
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool AtomicFileWriter::Commit(std::string& error, FileStamp* written) {
    if (!temporary_) {
        error = std::strerror(EBADF);
        return false;
    }
    Temporary& made = *temporary_;
    const struct stat& old = made.old;
    const int fd = made.file.Get();
    auto fail = [&](const std::string& why) {
        error = why;
        Abandon();
        return false;
    };
    // The owner and group the file had, as far as the process may give them (root may; anyone may give
    // a group of their own). Before the mode: a change of owner clears the set-ID bits.
    if (made.replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Another's file in a folder the process may write in: it becomes the process's, in the old
        // group if that is one of its own.
        const bool grouped = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        static_cast<void>(grouped);
    }
    // The content must be on the disk before the new name points at it, or a crash could leave the
    // name on an empty file.
    struct stat done {};
    if (::fchmod(fd, made.mode) != 0 || ::fsync(fd) != 0 || ::fstat(fd, &done) != 0) {
        return fail(std::strerror(errno));
    }
    if (!made.file.Close()) {
        return fail(std::strerror(errno));
    }
    if (::rename(made.path.c_str(), made.target.c_str()) != 0) {
        return fail(std::string("cannot replace ") + made.target + " (" + std::strerror(errno) + ")");
    }
    made.made = false;
    if (written != nullptr) {
        *written = StampOf(done, {});
    }
    // The rename itself lives in the directory: flushed too, it survives a crash.
    const std::string directoryPath = made.place.directory;
    temporary_.reset();
    const UniqueFd directory(::open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.Valid() || ::fsync(directory.Get()) != 0) {
        error = std::string("saved, but the directory was not flushed (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         FileStamp* written, unsigned newFileMode) {
    AtomicFileWriter file;
    if (!file.Open(path, error, newFileMode) || !file.Append(bytes, error)) {
        return false;
    }
    FileStamp made;
    const bool saved = file.Commit(error, &made);
    if (made.exists && written != nullptr) {
        *written = made;
        written->hash = ContentHash(bytes);
    }
    return saved;
}

int RemoveStaleTemporaries(const std::string& path) {
    Place place;
    std::string error;
    if (!PlaceOf(path, place, error)) {
        return 0;  // links in a loop: nothing was ever saved there
    }
    const std::string prefix = TemporaryPrefix(place);
    const std::size_t suffixLength = std::strlen(kTemporarySuffix);
    const DirPtr directory(::opendir(place.directory.c_str()));
    if (!directory) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() + suffixLength || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffixLength, suffixLength, kTemporarySuffix) != 0) {
            continue;
        }
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffixLength);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) {
            continue;
        }
        // A process still running may be saving right now: its file is not ours to take.
        const pid_t pid = static_cast<pid_t>(std::atol(digits.c_str()));
        if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) {
            if (::unlink(Join(place, name).c_str()) == 0) {
                ++removed;
            }
        }
    }
    return removed;
}

bool Writable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

bool FolderWritten(const std::string& path, std::string& folder, std::string& error) {
    Place place;
    if (!PlaceOf(path, place, error)) {
        return false;
    }
    folder = place.directory;
    return true;
}

#ifdef __EMSCRIPTEN__
// One game per storage is the page's concern: here there is no one else to wait for.
FileLock::FileLock(const std::string& /*path*/, std::chrono::milliseconds /*wait*/) : held_(true) {}
#else
FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        error_ = CannotRead(errno);
        return;
    }
    // Trying without blocking, rather than blocking on a timer, keeps the wait bounded without a
    // signal to cut it short.
    constexpr auto kRetry = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            error_ = CannotRead(errno);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = "is held by another game";
            break;
        }
        std::this_thread::sleep_for(kRetry);
    }
    ::close(fd_);
    fd_ = -1;
}
#endif

// Closing the descriptor lets the lock go. The file stays: removing it could let a game that
// opened it just before lock a file no one else will see.
FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
