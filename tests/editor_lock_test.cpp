// Two editors saving one pack: each save holds the lock beside the pack from its look at the file to
// its write, so the second finds the first's file and warns instead of writing over it; a lock held
// too long writes nothing and says so; and a second save writes over only the change it warned of.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "editor/editor.h"
#include "level/pack_names.h"
#include "platform/files.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor_fixture::Join;
using editor_fixture::Level;
using testing_support::ReadAll;

const std::string kChanged =
    "pack.txt changed on disk: R reloads it (your edits kept), F2 again overwrites it";

// A pack of three levels in a folder of its own.
std::string FreshPack(const std::string& name) {
    const fs::path folder =
        fs::path(testing_support::WriteTempFile("editor_lock/" + name + "/.made", "")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "pack.txt").string();
    std::ofstream(path, std::ios::binary) << Join({Level(0), Level(1), Level(2)}, "\n", true);
    return path;
}

// An editor of the pack at path with a wall painted in level index, row 5, column column.
std::unique_ptr<Editor> Painting(const std::string& path, int index, int column) {
    auto editor = std::make_unique<Editor>();
    std::string error;
    EXPECT_TRUE(editor->Open(path, index + 1, error)) << error;
    editor->Paint(column, 5, TILE_WALL);
    return editor;
}

bool HasWall(const std::string& path, int index, int column) {
    const LevelPack pack = LevelPack::FromBytes(ReadAll(path));
    return pack.Rows(index)[5][static_cast<std::size_t>(column)] == TILE_WALL;
}

// A save waiting on the lock another holds goes on once it is let go, and finds what the holder
// wrote meanwhile: it warns and writes nothing; read again, its edit and the other's are both saved.
TEST(EditorLock, ASaveWaitsForTheOtherSaveAndThenFindsItsFile) {
    const std::string path = FreshPack("wait");
    auto ours = Painting(path, 0, 4);
    auto theirs = Painting(path, 2, 9);
    ours->lockWait = 60s;
    auto held = std::make_unique<platform::FileLock>(PackLockPath(path), 0ms);
    ASSERT_TRUE(held->Held()) << held->Error();
    bool saved = true;
    std::thread save([&] { saved = ours->Save(); });
    // The other save, done while it holds the lock: its bytes are on disk before ours looks.
    const std::string written = theirs->pack.Bytes();
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(path, written, error)) << error;
    held.reset();
    save.join();
    EXPECT_FALSE(saved);
    EXPECT_EQ(ours->message, kChanged);
    EXPECT_EQ(ReadAll(path), written) << "the other save is not written over";
    EXPECT_TRUE(ours->unsaved);

    ASSERT_TRUE(ours->Reload()) << ours->message;
    ASSERT_TRUE(ours->Save()) << ours->message;
    EXPECT_TRUE(HasWall(path, 0, 4));
    EXPECT_TRUE(HasWall(path, 2, 9));
}

// Held past the wait, the lock stops the save: nothing written, the edits kept, and the bar says why;
// let go, the next save writes.
TEST(EditorLock, ALockHeldPastTheWaitWritesNothingAndSaysSo) {
    const std::string path = FreshPack("held");
    const std::string before = ReadAll(path);
    auto editor = Painting(path, 1, 6);
    editor->lockWait = 50ms;
    auto held = std::make_unique<platform::FileLock>(PackLockPath(path), 0ms);
    ASSERT_TRUE(held->Held()) << held->Error();
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(editor->message,
              "Not saved: " + PackLockPath(path) +
                  " is held by another game (waited 50 ms); your edits are kept, F2 tries again");
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_TRUE(editor->unsaved);
    held.reset();
    EXPECT_TRUE(editor->Save()) << editor->message;
    EXPECT_TRUE(HasWall(path, 1, 6));
}

// A pack named through a link is locked where the file is: two names, one lock.
TEST(EditorLock, TwoNamesOfOnePackShareItsLock) {
    const std::string path = FreshPack("link");
    const std::string link = (fs::path(path).parent_path() / "mine.txt").string();
    fs::create_symlink("pack.txt", link);
    EXPECT_EQ(PackLockPath(link), PackLockPath(path));
    EXPECT_EQ(PackLockPath(path), fs::weakly_canonical(path).string() + ".lock");
    auto editor = Painting(link, 0, 3);
    editor->lockWait = 50ms;
    const platform::FileLock held(PackLockPath(path), 0ms);
    ASSERT_TRUE(held.Held()) << held.Error();
    EXPECT_FALSE(editor->Save());
    EXPECT_NE(editor->message.find("is held by another game"), std::string::npos) << editor->message;
}

// After the warning of a change, F2 again writes over that change; over one made after the warning,
// it warns again.
TEST(EditorLock, ASecondSaveWritesOverOnlyTheChangeItWarnedOf) {
    const std::string path = FreshPack("again");
    auto ours = Painting(path, 0, 4);
    auto first = Painting(path, 1, 7);
    auto second = Painting(path, 2, 8);
    ASSERT_TRUE(first->Save()) << first->message;
    EXPECT_FALSE(ours->Save());
    EXPECT_EQ(ours->message, kChanged);
    ASSERT_TRUE(second->Reload()) << second->message;
    ASSERT_TRUE(second->Save()) << second->message;
    const std::string theirs = ReadAll(path);
    EXPECT_FALSE(ours->Save()) << "the file changed again since the warning";
    EXPECT_EQ(ours->message, kChanged);
    EXPECT_EQ(ReadAll(path), theirs);
    EXPECT_TRUE(ours->Save()) << ours->message;
    EXPECT_TRUE(HasWall(path, 0, 4));
    EXPECT_FALSE(HasWall(path, 1, 7)) << "written over, as the second F2 says it does";
}

// Two editor processes saving one pack at the same moment, each reading the file again when its save
// finds it changed and saving once more: both edits are in the file, whichever saved first.
TEST(EditorLock, TwoEditorProcessesSavingAtOnceLoseNeithersEdit) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const std::string path = FreshPack("processes");
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2];
        for (int child = 0; child < 2; ++child) {
            children[child] = ::fork();
            ASSERT_GE(children[child], 0);
            if (children[child] == 0) {
                ::close(go[1]);
                Editor editor;
                std::string error;
                if (!editor.Open(path, child + 1, error)) {
                    ::_exit(3);
                }
                editor.Paint(4 + child, 5, TILE_WALL);
                char start = 0;
                if (::read(go[0], &start, 1) < 0) {
                    ::_exit(4);
                }
                // As a player does on the warning: R, then F2.
                const bool saved =
                    editor.Save() || (editor.message == kChanged && editor.Reload() && editor.Save());
                ::_exit(saved ? 0 : 1);
            }
        }
        ::close(go[0]);
        ::close(go[1]);  // both start at once
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        EXPECT_TRUE(HasWall(path, 0, 4));
        EXPECT_TRUE(HasWall(path, 1, 5));
    }
}

}  // namespace
