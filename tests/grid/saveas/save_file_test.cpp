// Saving to a file: every type through save_as, replacing an existing file, and failures that
// leave the old file and no temporary file behind.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "platform/grid/saveas/save_as.h"
#include "tests/grid/saveas/saveas_fixture.h"

namespace dw::saveas::test {
namespace {

const rt::Date kToday{2026, 12, 21};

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
        std::string error = "stale";
        ASSERT_EQ(save_as(t, dir.file(c.name), c.type, true, error, kToday), 1) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(read_bytes(dir.file(c.name)), c.expected.bytes) << c.name;
    }
    EXPECT_EQ(dir.files(),
              (std::vector<std::string>{"r.csv", "r.dbf", "r.htm", "r.txt", "r.wks"}));
}

TEST(SaveFile, ReplacesAnExistingFileKeepingItsPermissions) {
    TempDir dir;
    const std::string path = dir.file("报表.txt");
    write_bytes(path, std::string(10000, 'o'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(save_as(inventory_table(), path, SaveAsType::Text, true), 1);
    EXPECT_EQ(read_bytes(path), encode_text(inventory_table(), true).bytes);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"报表.txt"});
}

TEST(SaveFile, AFileNameWithoutAFolderGoesToTheCurrentFolder) {
    TempDir dir;
    const auto old = fs::current_path();
    fs::current_path(dir.path());
    int rc = save_as(inventory_table(), "bare.csv", SaveAsType::CSV, true);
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
    void expect_untouched() {
        EXPECT_EQ(read_bytes(old_path()), old_bytes);
        EXPECT_EQ(dir.files(), std::vector<std::string>{"old.dbf"});
    }
    TempDir dir;
    const std::string old_bytes = "the old file\r\n";
};

TEST_F(FailingSave, ValueBeyondTheLimitsWritesNothing) {
    Table t = inventory_table();
    t.rows[0][1] = std::string(30, 'x');  // the name field holds 20 bytes
    std::string error;
    EXPECT_EQ(save_as(t, old_path(), SaveAsType::dBASE, true, error, kToday), -1);
    EXPECT_NE(error.find("column \"material_name\", row 1"), std::string::npos) << error;
    expect_untouched();
}

TEST_F(FailingSave, WriteErrorPartWayRemovesTheTemporaryFile) {
    // The process may write files of at most 4 KiB: the write of a larger table fails.
    struct rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    int rc = save_as(wide_table(10, 1000), old_path(), SaveAsType::Text, true, error);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(rc, -1);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    expect_untouched();
}

TEST_F(FailingSave, UnwritablePlacesAndUnknownTypes) {
    struct Case {
        const char* what;
        std::string path;
        SaveAsType type;
        const char* error;
    } cases[] = {
        {"missing folder", dir.file("no/such/folder/r.txt"), SaveAsType::Text, "cannot create"},
        {"a folder as target", dir.path().string(), SaveAsType::Text, "is a folder"},
        {"empty name", "", SaveAsType::CSV, "no file name"},
        {"type the grid does not write", dir.file("r.xls"), static_cast<SaveAsType>(3),
         "save-as type 3"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(save_as(inventory_table(), c.path, c.type, true, error), -1) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    expect_untouched();
}

}  // namespace
}  // namespace dw::saveas::test
