// Shared fixtures for the tests: one headless window, renderer and keyboard per process.
#include "tests/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

// Gives the tests one headless screen to draw on and files to read and write. DrawFrame opens the
// screen itself, so a caller needs no set-up before it draws. Temporary files share one directory
// named by the process id, so test processes running side by side keep apart; its destructor
// passes an error code, so a failed removal throws nothing at exit.
struct TempDirectory {
    std::filesystem::path path;
    TempDirectory() {
        path = std::filesystem::temp_directory_path() / ("driftle-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

void OpenScreen() {
    platform::OpenWindow("test", 0, 0, 1024, 875);
    platform::CreateRenderer(platform::RendererKind::Accelerated);
    platform::OpenKeyboard();
}

const headless::Picture& DrawFrame(const std::function<void()>& draw) {
    OpenScreen();
    headless::SetPictureCapture(true);
    platform::BeginFrame(BLACK);
    draw();
    platform::EndFrame();
    return headless::PresentedPicture();
}

std::string Quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        // A single quote can't stand inside single quotes, so each one closes the string, adds an
        // escaped quote and opens it again: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
    static TempDirectory directory;
    const std::filesystem::path path = directory.path / name;
    // The name may hold folders, as "trim/whole.png" does.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path.string();
}

void SetModified(const std::string& path, std::int64_t nanoseconds) {
    const struct timespec times[2] = {
        {0, UTIME_NOW}, {static_cast<time_t>(nanoseconds / 1000000000), nanoseconds % 1000000000}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path << ": " << std::strerror(errno);
}

void WriteInPlace(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

void WaitForTheClockToPass(std::int64_t nanoseconds) {
    for (;;) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec > nanoseconds) {
            return;
        }
        std::this_thread::yield();
    }
}

}  // namespace testing_support
