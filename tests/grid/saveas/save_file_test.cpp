// Saving to a file: every type through save_as, replacing an existing file, and failures that
// leave the old file and no temporary file behind.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <iostream>

#include "platform/grid/saveas/save_as.h"
#include "tests/grid/saveas/saveas_fixture.h"
#include "tests/support/refused_places.h"

namespace dw::saveas::test {
namespace {

// Runs save_as on temporary folders and checks its return code, its error text and what the folder
// holds afterwards. Successful saves are compared byte for byte with the in-memory encoders, so
// what the bytes should be is settled by the format tests and only the file handling is at stake
// here. The failing saves share a fixture that plants one old file and then demands that it is
// still the folder's sole, unchanged content. The day is a constant because the dBASE encoder
// takes it as input; both sides of a comparison must be given the same one.
const rt::Date kToday{2026, 12, 21};

// The expected bytes come from the encoders with the same table, headings flag and day as the
// save. HTML also needs a title, which save_as derives from the file name, so "r.htm" has to match
// the title "r".
TEST(SaveFile, EveryTypeWritesItsEncodingAndNothingElse) {
    const Table t = inventory_table();
    struct Case {
        SaveAsType type;
        const char* name;
        Encoded expected;
    } cases[] = {
        {SaveAsType::Text, "r.txt", encode_text(t, true)},
        {SaveAsType::CSV, "r.csv", encode_csv(t, true)},
        {SaveAsType::WKS, "r.wks", encode_wks(t, true)},
        {SaveAsType::dBASE, "r.dbf", encode_dbf(t, kToday)},
        {SaveAsType::HTMLTable, "r.htm", encode_html(t, true, "r")},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Starting with text in the error proves that a successful save clears it rather than
        // leaving it alone.
        std::string error = "stale";
        ASSERT_EQ(save_as(t, dir.file(c.name), c.type, true, error, kToday), 1) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(read_bytes(dir.file(c.name)), c.expected.bytes) << c.name;
    }
    // The list is in name order, not in the order of saving. Comparing the whole list also catches
    // a temporary file left beside the results.
    EXPECT_EQ(dir.files(),
              (std::vector<std::string>{"r.csv", "r.dbf", "r.htm", "r.txt", "r.wks"}));
}

TEST(SaveFile, ReplacesAnExistingFileKeepingItsPermissions) {
    TempDir dir;
    const std::string path = dir.file("报表.txt");
    // The old content is far longer than the new text, so a save that overwrote in place without
    // truncating would leave a tail of 'o' bytes.
    write_bytes(path, std::string(10000, 'o'));
    // chmod sets the mode exactly, whatever the umask. A replacement written as a new file gets
    // 0640 only if the save carries the mode over.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_EQ(save_as(inventory_table(), path, SaveAsType::Text, true, error, kToday), 1) << error;
    EXPECT_EQ(read_bytes(path), encode_text(inventory_table(), true).bytes);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"报表.txt"});
}

TEST(SaveFile, AFileNameWithoutAFolderGoesToTheCurrentFolder) {
    TempDir dir;
    const auto old = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before TempDir goes away. The return code is kept in a variable for that reason.
    fs::current_path(dir.path());
    std::string error;
    int rc = save_as(inventory_table(), "bare.csv", SaveAsType::CSV, true, error, kToday);
    fs::current_path(old);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"bare.csv"});
}

// A folder holding one old file; a save that fails must leave the folder exactly as it was.
// Thread contract: the test's thread.
class FailingSave : public ::testing::Test {
  protected:
    void SetUp() override { write_bytes(old_path(), old_bytes); }
    std::string old_path() const { return dir.file("old.dbf"); }
    // Checks the bytes and the full folder listing, so both a damaged old file and an extra file
    // beside it are noticed.
    void expect_untouched() {
        EXPECT_EQ(read_bytes(old_path()), old_bytes);
        EXPECT_EQ(dir.files(), std::vector<std::string>{"old.dbf"});
    }
    TempDir dir;
    const std::string old_bytes = "the old file\r\n";
};

TEST_F(FailingSave, ValueBeyondTheLimitsWritesNothing) {
    Table t = inventory_table();
    // Thirty bytes against a width of 20. The message counts rows from 1, so rows[0] is reported
    // as row 1, and it names the column by its heading.
    t.rows[0][1] = std::string(30, 'x');  // the name field holds 20 bytes
    std::string error;
    EXPECT_EQ(save_as(t, old_path(), SaveAsType::dBASE, true, error, kToday), -1);
    EXPECT_EQ(error.rfind("列“原料名称”第 1 行：", 0), 0u) << error;
    expect_untouched();
}

TEST_F(FailingSave, WriteErrorPartWayRemovesTheTemporaryFile) {
    // The process may write files of at most 4 KiB: the write of a larger table fails.
    struct rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error that save_as can report.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may raise
    // the soft one again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // A row is 10 letters, 9 tabs and CR LF, 21 bytes, so 1000 rows give 21000 bytes and the write
    // fails after the first 4096.
    int rc = save_as(wide_table(10, 1000), old_path(), SaveAsType::Text, true, error, kToday);
    // The limit is lifted before the signal handler returns, so no write can meet the limit with
    // the default action in place. Both come before the checks, which may themselves write output.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(rc, -1);
    // A cause the file system does not show afterwards.
    EXPECT_EQ(error, "文件“" + old_path() + "”不能保存：写入失败");
    expect_untouched();
}

// The reason names the file and a cause the user can act on.
TEST_F(FailingSave, UnwritablePlacesAndUnknownTypes) {
    // Root is not stopped by permission bits, so the expected cause for the read-only folder
    // depends on the effective user: a read-only disk for root, missing permission for others.
    const test_support::ReadOnlyFolder read_only;
    const test_support::FullDisk full;
    auto refused = [](const std::string& path, const char* cause) {
        return "文件“" + path + "”不能保存：" + cause;
    };
    struct Case {
        const char* what;
        bool available;
        std::string path;
        SaveAsType type;
        std::string error;
    } cases[] = {
        {"missing folder", true, dir.file("no/such/folder/r.txt"), SaveAsType::Text,
         refused(dir.file("no/such/folder/r.txt"), "文件夹不存在")},
        {"a file where a folder should be", true, old_path() + "/r.csv", SaveAsType::CSV,
         refused(old_path() + "/r.csv", "文件夹不存在")},
        {"a folder as target", true, dir.path().string(), SaveAsType::Text,
         refused(dir.path().string(), "已有同名的文件夹")},
        {"a read-only folder", read_only.available(), read_only.file("r.dbf"), SaveAsType::dBASE,
         refused(read_only.file("r.dbf"), ::geteuid() == 0 ? "磁盘是只读的" : "没有写入权限")},
        {"a full disk", full.available(), full.file("r.wks"), SaveAsType::WKS,
         refused(full.file("r.wks"), "磁盘已满")},
        {"a name too long", true, dir.file(std::string(300, 'x') + ".txt"), SaveAsType::Text,
         refused(dir.file(std::string(300, 'x') + ".txt"), "文件名太长")},
        {"empty name", true, "", SaveAsType::CSV, refused("", "写入失败")},
        {"type the grid does not write", true, dir.file("r.xls"), static_cast<SaveAsType>(3),
         "不能存为第 3 种格式"},
    };
    for (const auto& c : cases) {
        // Skips this case alone; GTEST_SKIP would leave the function and drop the remaining cases
        // too.
        if (!c.available) {
            std::cout << "[ SKIPPED  ] " << c.what << ": this machine offers none\n";
            continue;
        }
        std::string error;
        EXPECT_EQ(save_as(inventory_table(), c.path, c.type, true, error, kToday), -1) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // The error_code form does not throw, which matters for the 304-byte name that the file
        // system may refuse to look up. The test asks for a regular file because one target is a
        // folder that does exist.
        std::error_code ec;
        EXPECT_FALSE(fs::is_regular_file(c.path, ec)) << c.what;
    }
    expect_untouched();
}

}  // namespace
}  // namespace dw::saveas::test
