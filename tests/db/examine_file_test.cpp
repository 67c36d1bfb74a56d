// What opening an existing file finds before it uses it: a damaged database of ours is told
// as damaged, and another program's database is refused without a byte of it or of its
// journals changing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/runtime/error.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using rt::Value;

constexpr long kPage = 4096;  // the engine's page size for new databases

class ExamineFile : public ::testing::Test {
  protected:
    // Every file of the folder with its size and a digest of its bytes.
    std::map<std::string, std::pair<size_t, size_t>> snapshot() const {
        std::map<std::string, std::pair<size_t, size_t>> out;
        for (const std::string& name : temp.files()) {
            const std::string bytes = test_support::read_file(temp.file(name));
            out[name] = {bytes.size(), std::hash<std::string>{}(bytes)};
        }
        return out;
    }
    // The message open_database throws for `path`; empty when it opened.
    static std::string refusal(const std::string& path) {
        db::Transaction sqlca;
        try {
            db::open_database(sqlca, path, false);
        } catch (const rt::RuntimeError& e) {
            EXPECT_FALSE(sqlca.connected());
            return e.what();
        }
        return {};
    }
    static void overwrite(const std::string& path, long offset, long bytes) {
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(offset);
        f << std::string(static_cast<size_t>(bytes), '\xA5');
    }

    test_support::TempDir temp;
};

TEST_F(ExamineFile, ADamagedDatabaseOfOursIsToldAsDamaged) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, long schemes_page)> damage;
    };
    const std::vector<Case> cases = {
        {"the first page, where the list of tables begins",
         [](const std::string& p, long) { overwrite(p, 100, kPage - 100); }},
        {"a page of the schemes' table",
         [](const std::string& p, long page) { overwrite(p, (page - 1) * kPage, kPage); }},
        {"the file cut short",
         [](const std::string& p, long) { fs::resize_file(p, fs::file_size(p) / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp.file("damaged.db");
        fs::remove(path);
        long schemes_page = 0;
        {
            db::Transaction sqlca;
            db::open_database(sqlca, path, true);
            std::vector<Value> out;
            ASSERT_EQ(
                sqlca.select_into("SELECT rootpage FROM sqlite_schema WHERE name = 'vuto_m_table'",
                                  {}, out),
                0);
            schemes_page = out.at(0).as_long();
        }
        c.damage(path, schemes_page);
        const auto before = snapshot();
        EXPECT_EQ(refusal(path), "数据库文件已损坏：" + path);
        EXPECT_EQ(snapshot(), before) << "the damaged file is left as it is";
    }
}

TEST_F(ExamineFile, AnotherProgramsDatabaseKeepsEveryByteAndItsJournals) {
    // The state of another program's database while it writes, copied with its journal so
    // that the copy is exactly what a program killed at that moment leaves behind.
    struct Case {
        const char* name;
        bool wal;             // the write-ahead journal, else the rollback one
        const char* journal;  // the suffix of the journal file beside the database
    };
    const std::vector<Case> cases = {
        {"a transaction half written, its rollback journal still there", false, "-journal"},
        {"a write-ahead log not yet copied into the file", true, "-wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : temp.files()) fs::remove(temp.file(name));
        const std::string live = temp.file("live.db");
        const std::string left = temp.file("notes.db");
        {
            db::Transaction other;
            ASSERT_EQ(other.connect(live), 0);
            if (c.wal) {
                ASSERT_EQ(other.use_wal(), 0);
            }
            ASSERT_EQ(other.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"), 0);
            ASSERT_EQ(other.commit(), 0);
            // A small cache makes the half-written transaction reach the file itself.
            ASSERT_EQ(other.execute("PRAGMA cache_size=2"), 0);
            for (int i = 0; i < 400; ++i)
                ASSERT_EQ(other.execute("INSERT INTO notes (body) VALUES (:b)",
                                        {{"b", std::string(500, 'n')}}),
                          0);
            if (c.wal) {
                ASSERT_EQ(other.commit(), 0);
            }
            ASSERT_TRUE(fs::exists(live + c.journal));
            fs::copy_file(live, left);
            fs::copy_file(live + c.journal, left + c.journal);
        }
        for (const std::string& name : temp.files())
            if (name.rfind("live.db", 0) == 0) fs::remove(temp.file(name));
        const auto before = snapshot();
        EXPECT_EQ(refusal(left), "不是本系统的数据库文件：" + left);
        EXPECT_EQ(snapshot(), before) << "no byte changed, no journal rolled back or removed";
    }
}

}  // namespace
