// The lock games take before they read, merge and write one folder's files: a second holder waits
// for the first, another process's lock counts as much as one of this process's, and a holder killed
// never leaves the lock behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/files.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::path(testing_support::WriteTempFile("locks/" + name + "/.made", "")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A process of its own holding the lock on path, from when it starts until it is let go or killed.
class OtherHolder {
public:
    explicit OtherHolder(const std::string& path) {
        int toChild[2];
        int toParent[2];
        EXPECT_EQ(::pipe(toChild), 0);
        EXPECT_EQ(::pipe(toParent), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            const platform::FileLock lock(path, 0ms);
            const char held = lock.Held() ? 'y' : 'n';
            char go = 0;
            if (::write(toParent[1], &held, 1) != 1 || ::read(toChild[0], &go, 1) < 0) {
                ::_exit(2);
            }
            ::_exit(0);  // the lock goes with the process
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        letGo_ = toChild[1];
        char held = 0;
        EXPECT_EQ(::read(toParent[0], &held, 1), 1);
        ::close(toParent[0]);
        held_ = held == 'y';
    }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;
    ~OtherHolder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap();
        }
        ::close(letGo_);
    }

    bool Held() const { return held_; }
    // Lets the lock go, as a game done saving.
    void LetGo() {
        ::close(letGo_);
        letGo_ = -1;
        Reap();
    }
    // Kills it while it holds the lock, as a game killed in the middle of a save.
    void Kill() {
        ::kill(pid_, SIGKILL);
        Reap();
    }

private:
    void Reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int letGo_ = -1;
    bool held_ = false;
};

TEST(FileLock, ASecondHolderWaitsAndGetsItWhenTheFirstLetsGo) {
    const std::string path = (FreshFolder("wait") / "profile.ini.lock").string();
    auto first = std::make_unique<platform::FileLock>(path, 0ms);
    ASSERT_TRUE(first->Held()) << first->Error();
    EXPECT_EQ(first->Error(), "");

    // Two holders in one process shut each other out as two processes do.
    const platform::FileLock refused(path, 50ms);
    EXPECT_FALSE(refused.Held());
    EXPECT_EQ(refused.Error(), "is held by another game");

    bool gotIt = false;
    std::thread second([&path, &gotIt] { gotIt = platform::FileLock(path, 60s).Held(); });
    first.reset();
    second.join();
    EXPECT_TRUE(gotIt);
}

TEST(FileLock, AnotherProcessIsWaitedForUntilItLetsGo) {
    const std::string path = (FreshFolder("process") / "settings.ini.lock").string();
    OtherHolder other(path);
    ASSERT_TRUE(other.Held());
    EXPECT_FALSE(platform::FileLock(path, 50ms).Held());

    bool gotIt = false;
    std::thread waiting([&path, &gotIt] { gotIt = platform::FileLock(path, 60s).Held(); });
    other.LetGo();
    waiting.join();
    EXPECT_TRUE(gotIt);
}

TEST(FileLock, AHolderKilledLeavesItsFileButNotItsLock) {
    const std::string path = (FreshFolder("killed") / "profile.ini.lock").string();
    OtherHolder other(path);
    ASSERT_TRUE(other.Held());
    EXPECT_FALSE(platform::FileLock(path, 0ms).Held());
    other.Kill();
    EXPECT_TRUE(fs::exists(path));
    const platform::FileLock after(path, 0ms);
    EXPECT_TRUE(after.Held()) << after.Error();
}

TEST(FileLock, WhatCannotBeALockFileIsRefusedAtOnce) {
    const fs::path folder = FreshFolder("refused");
    fs::create_symlink("elsewhere", folder / "link.lock");
    fs::create_directory(folder / "folder.lock");
    const struct {
        std::string name;
        std::string error;
    } cases[] = {
        {"link.lock", "cannot be read (Too many levels of symbolic links)"},  // never followed
        {"folder.lock", "cannot be read (Is a directory)"},
        {"missing/x.lock", "cannot be read (No such file or directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FileLock lock((folder / c.name).string(), 60s);
        EXPECT_FALSE(lock.Held());
        EXPECT_EQ(lock.Error(), c.error);
    }
    EXPECT_FALSE(fs::exists(folder / "elsewhere")) << "the link's target was made";
}

}  // namespace
