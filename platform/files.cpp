// Bounded reads of regular files only, and writes that report every failure.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace platform {

namespace {

// An open file descriptor, closed when its owner goes.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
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

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error) {
    bool cut = false;
    return ReadRegularFile(path, limit, contents, error, cut);
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error,
                     bool& cut) {
    contents.clear();
    cut = false;
    // Opened without waiting, so a FIFO with no writer cannot hold the game; what it is, is then
    // asked of the open file itself, so it cannot be swapped between the question and the read.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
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
            error = std::string("cannot be read (") + std::strerror(errno) + ")";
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
    return true;
}

namespace {

bool WriteAll(int fd, const std::string& bytes, std::string& error) {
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

// The file that is really written: the target of a symbolic link, so the link itself stays.
Place PlaceOf(const std::string& path) {
    std::string real = path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) {
        real = resolved;
    }
    const std::size_t slash = real.rfind('/');
    if (slash == std::string::npos) {
        return {".", real};
    }
    return {slash == 0 ? "/" : real.substr(0, slash), real.substr(slash + 1)};
}

std::string Join(const Place& place, const std::string& name) {
    return place.directory == "/" ? "/" + name : place.directory + "/" + name;
}

std::string TemporaryPrefix(const Place& place) {
    return "." + place.name + ".";
}

constexpr const char* kTemporarySuffix = ".saving";

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
    const Place place = PlaceOf(path);
    const std::string target = Join(place, place.name);
    const std::string temporary =
        Join(place, TemporaryPrefix(place) + std::to_string(::getpid()) + kTemporarySuffix);
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::unlink(temporary.c_str());  // our own, left by a failed save of this very process
    UniqueFd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.Valid()) {
        error = std::string("cannot write in ") + place.directory + " (" + std::strerror(errno) + ")";
        return false;
    }
    auto fail = [&](const std::string& why) {
        error = why;
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(file.Get(), bytes, error)) {
        return fail(error);
    }
    // The content must be on the disk before the new name points at it, or a crash could leave the
    // name on an empty file.
    if (::fchmod(file.Get(), mode) != 0 || ::fsync(file.Get()) != 0) {
        return fail(std::strerror(errno));
    }
    if (!file.Close()) {
        return fail(std::strerror(errno));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return fail(std::string("cannot replace ") + target + " (" + std::strerror(errno) + ")");
    }
    // The rename itself lives in the directory: flushed too, it survives a crash.
    const UniqueFd directory(::open(place.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.Valid() || ::fsync(directory.Get()) != 0) {
        error = std::string("saved, but the directory was not flushed (") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

int RemoveStaleTemporaries(const std::string& path) {
    const Place place = PlaceOf(path);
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

}  // namespace platform
