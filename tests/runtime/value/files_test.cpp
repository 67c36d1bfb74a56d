// Whole-file saving: a save killed half way leaves a temporary file, which the next save into
// the folder removes once no writer holds it.

#include "platform/runtime/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A process id that belonged to a process which has ended.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class Folder : public ::testing::Test {
  protected:
    void touch(const std::string& name) { std::ofstream(dir / name) << std::string(4096, 'x'); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    test_support::TempDir temp;
    const fs::path& dir = temp.path();
};

TEST_F(Folder, ASaveRemovesTheLeftoversOfSavesNoWriterHolds) {
    const std::string dead = std::to_string(ended_process());
    const std::string me = std::to_string(::getpid());
    touch(".report.xls.feedmill-" + dead + "-0-123.tmp");  // a killed save: removed
    touch(".other.doc.feedmill-" + dead + "-7-9.tmp");     // another file's, same writer: removed
    touch(".report.xls.feedmill-" + me + "-3-55.tmp");     // its number is a running process's,
    touch(".report.xls.feedmill-1-0-1.tmp");               // but no writer holds it: removed
    touch(".notes.tmp");                                   // not ours: kept
    touch("report.xls.feedmill-" + dead + "-0-1.tmp");     // not hidden, not ours: kept
    touch(".x.feedmill-" + dead + "-a-1.tmp");             // not our pattern: kept
    touch(".plant.db.feedmill-" + dead + "-0-1.tmp-wal");  // the journal of a killed one: removed
    touch("plant.db-wal");                                 // not ours: kept
    rt::PendingFile writing;                               // a save under way: kept,
    std::string error;
    ASSERT_TRUE(writing.create((dir / "report.xls").string(), error)) << error;
    const std::string writing_name = fs::path(writing.path()).filename();
    touch(writing_name + "-journal");  // and so is its journal
    ASSERT_TRUE(rt::replace_file((dir / "report.xls").string(), "new", error)) << error;
    EXPECT_EQ(names(),
              (std::vector<std::string>{".notes.tmp", writing_name, writing_name + "-journal",
                                        ".x.feedmill-" + dead + "-a-1.tmp", "plant.db-wal",
                                        "report.xls", "report.xls.feedmill-" + dead + "-0-1.tmp"}));
}

TEST_F(Folder, ASaveKilledHalfWayLeavesAFileTheNextSaveRecognises) {
    // The child saves a large file and is killed while it writes.
    const pid_t child = ::fork();
    if (child == 0) {
        std::string error;
        rt::replace_file((dir / "big.csv").string(), std::string(256u << 20, 'a'), error);
        ::_exit(0);
    }
    // Wait until the child's temporary file shows up, then kill it.
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; ++i) {
        for (const auto& n : names()) seen = seen || n.rfind(".big.csv.feedmill-", 0) == 0;
        if (!seen) ::usleep(1000);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!seen) GTEST_SKIP() << "the save finished before it could be interrupted";
    EXPECT_EQ(rt::remove_stale_temporary_files(dir.string()), 1);
    EXPECT_TRUE(names().empty() || names() == std::vector<std::string>{"big.csv"});
}

}  // namespace
