// Files made under a temporary name: names as long as the folder allows, a writer told living
// by the file it holds rather than by its process number, and a move that never replaces.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class PendingFiles : public ::testing::Test {
  protected:
    std::vector<std::string> names() const { return temp.files(); }

    // A child process that makes a PendingFile for `target` and then waits, holding it, until
    // it is killed; answers its process id once the file exists.
    pid_t writer(const std::string& target) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            rt::PendingFile file;
            std::string error;
            const char ok = file.create(target, error) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y');
        ::close(ready[0]);
        return pid;
    }
    static void end(pid_t pid) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    test_support::TempDir temp;
};

TEST_F(PendingFiles, EveryNameTheFolderAllowsCanBeSaved) {
    struct Case {
        const char* what;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"80 Chinese characters and an extension (244 bytes)", repeat("饲", 80) + ".csv"},
        {"the longest Chinese name (255 bytes)", repeat("料", 85)},
        {"the longest plain name", std::string(NAME_MAX, 'a')},
        {"a short name", "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = temp.file(c.name);
        std::string error;
        {
            rt::PendingFile file;
            ASSERT_TRUE(file.create(target, error)) << error;
            const std::string made = fs::path(file.path()).filename();
            EXPECT_LE(made.size(), size_t{NAME_MAX});
            EXPECT_EQ(made.front(), '.');
            // As much of the target's name as fits, never a part of a character.
            const std::string stem = made.substr(1, made.rfind(".feedmill-") - 1);
            EXPECT_EQ(c.name.compare(0, stem.size(), stem), 0) << stem;
            EXPECT_TRUE(stem.size() == c.name.size() ||
                        (static_cast<unsigned char>(c.name[stem.size()]) & 0xC0) != 0x80);
        }
        ASSERT_TRUE(rt::replace_file(target, "first", error)) << error;
        ASSERT_TRUE(rt::replace_file(target, "second", error)) << error;
        EXPECT_EQ(test_support::read_file(target), "second");
        EXPECT_EQ(names(), std::vector<std::string>{c.name});
        fs::remove(target);
    }
}

TEST_F(PendingFiles, AWriterIsToldLivingByTheFileItHoldsNotByItsProcessNumber) {
    const std::string target = temp.file(repeat("饲", 80) + ".csv");
    const pid_t living = writer(target);
    const pid_t killed = writer(target);
    end(killed);
    ASSERT_EQ(names().size(), 2u);
    // A leftover named with the number of a process that runs, but held by nobody.
    const std::string reused = ".report.csv.feedmill-" + std::to_string(living) + "-0-1.tmp";
    std::ofstream(temp.file(reused)) << "half";
    EXPECT_EQ(rt::remove_stale_temporary_files(temp.path().string()), 2);
    ASSERT_EQ(names().size(), 1u) << "the living writer's file stays";
    const std::string kept = names()[0];
    std::string error;
    ASSERT_TRUE(rt::replace_file(target, "saved", error)) << error;
    EXPECT_EQ(names(), (std::vector<std::string>{kept, repeat("饲", 80) + ".csv"}));
    end(living);
    ASSERT_TRUE(rt::replace_file(target, "again", error)) << error;
    EXPECT_EQ(names(), std::vector<std::string>{repeat("饲", 80) + ".csv"});
}

TEST_F(PendingFiles, PlacingANewFileNeverReplacesOne) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "a file is there" : "no file is there");
        const std::string target = temp.file("plant.db");
        fs::remove(target);
        if (taken) std::ofstream(target) << "theirs";
        std::string error;
        rt::PendingFile file;
        ASSERT_TRUE(file.create(target, error)) << error;
        ASSERT_EQ(::write(file.fd(), "ours", 4), 4);
        EXPECT_EQ(file.place_new(error),
                  taken ? rt::PendingFile::Placed::TargetExists : rt::PendingFile::Placed::Done)
            << error;
        EXPECT_EQ(test_support::read_file(target), taken ? "theirs" : "ours");
        EXPECT_EQ(names().size(), taken ? 2u : 1u) << "ours is still pending when not placed";
    }
    EXPECT_EQ(names(), std::vector<std::string>{"plant.db"}) << "a file not placed is removed";
}

}  // namespace
