// Telling whether two names are one file, and whether a file held is as it was.
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

namespace {

#ifndef __EMSCRIPTEN__
constexpr std::int64_t kSecond = 1000000000;

std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * kSecond + time.tv_nsec;
}

// The same file, as stat tells it, as stamp: its size and modification time too.
bool SameFileAs(const struct stat& info, const FileStamp& stamp) {
    return stamp.exists && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_dev) == stamp.device &&
           static_cast<std::uint64_t>(info.st_ino) == stamp.inode &&
           static_cast<std::uint64_t>(info.st_size) == stamp.size &&
           Nanoseconds(info.st_mtim) == stamp.modified;
}
#endif

std::filesystem::path Resolved(const std::string& name) {
    std::error_code error;
    std::filesystem::path path =
        std::filesystem::weakly_canonical(std::filesystem::absolute(name, error), error);
    return error ? std::filesystem::absolute(name, error).lexically_normal() : path;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty() || a == "-" || b == "-") {
        return false;
    }
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        // Two outputs to /dev/null, or a terminal, lose nothing: only files hold what could be lost.
        const bool files = S_ISREG(first.st_mode) && S_ISREG(second.st_mode);
        return files && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    return Resolved(a) == Resolved(b);
}

bool InsideFolder(const std::string& name, const std::string& folder) {
    if (name.empty() || name == "-" || folder.empty()) {
        return false;
    }
    const std::filesystem::path file = Resolved(name);
    std::filesystem::path within = Resolved(folder);
    if (within.has_parent_path() && within.filename().empty()) {
        within = within.parent_path();  // "runs/" is "runs"
    }
    return std::mismatch(within.begin(), within.end(), file.begin(), file.end()).first == within.end();
}

HeldFile::HeldFile(const HeldFile& other) : stamp_(other.stamp_) {
    fd_ = other.fd_ < 0 ? -1 : ::fcntl(other.fd_, F_DUPFD_CLOEXEC, 0);
}

HeldFile& HeldFile::operator=(const HeldFile& other) {
    if (this != &other) {
        HeldFile copy(other);
        *this = std::move(copy);
    }
    return *this;
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), stamp_(std::exchange(other.stamp_, FileStamp{})) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        LetGo();
        fd_ = std::exchange(other.fd_, -1);
        stamp_ = std::exchange(other.stamp_, FileStamp{});
    }
    return *this;
}

HeldFile::~HeldFile() {
    LetGo();
}

void HeldFile::LetGo() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    stamp_ = FileStamp{};
}

#ifdef __EMSCRIPTEN__
// The browser's file system is the page's own, its inodes and times not those of a disk.
void HeldFile::Hold(const std::string& /*path*/, const FileStamp& /*stamp*/) {
    LetGo();
}

bool HeldFile::Unchanged(const std::string& /*path*/) const {
    return false;
}
#else
void HeldFile::Hold(const std::string& path, const FileStamp& stamp) {
    LetGo();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        return;
    }
    if (::fstat(fd, &info) != 0 || !SameFileAs(info, stamp)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    stamp_ = stamp;
    // Taken now: a save's rename changes the time the file itself was stamped with before it.
    stamp_.changed = Nanoseconds(info.st_ctim);
}

bool HeldFile::Unchanged(const std::string& path) const {
    struct stat info {};
    // Times that are whole seconds are those of a file system that keeps no finer ones, where a
    // write within the same second would not show.
    return fd_ >= 0 && stamp_.modified % kSecond != 0 && stamp_.changed % kSecond != 0 &&
           ::stat(path.c_str(), &info) == 0 && SameFileAs(info, stamp_) &&
           Nanoseconds(info.st_ctim) == stamp_.changed;
}
#endif

}  // namespace platform
