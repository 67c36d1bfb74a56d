// The texts of the common failures: what a constraint or a busy database means, naming the
// columns, with the engine's own text after it; through a database file like a workstation's.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/db/transaction.h"
#include "tests/support/temp_dir.h"

namespace {

using Kind = db::Failure::Kind;

// Each test gets its own database file holding one committed plant and one scheme. The constraints
// are laid out so that a single statement can break one of them.
class FailureText : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlca.connect(path.string()), 0) << sqlca.SQLErrText;
        ASSERT_EQ(sqlca.execute_script(
                      "CREATE TABLE plant (name TEXT PRIMARY KEY);"
                      "CREATE TABLE scheme (plant_name TEXT NOT NULL REFERENCES plant (name), "
                      "prj_hname TEXT NOT NULL, code INTEGER, prj_unit REAL CONSTRAINT "
                      "positive_unit CHECK (prj_unit > 0), PRIMARY KEY (plant_name, prj_hname), "
                      "UNIQUE (plant_name, code));"
                      "INSERT INTO plant VALUES ('甲厂');"
                      "INSERT INTO scheme VALUES ('甲厂', '甲', 1, 100);"),
                  0)
            << sqlca.SQLErrText;
        // Committed so that the rollback after each case returns to these rows instead of removing
        // them.
        ASSERT_EQ(sqlca.commit(), 0);
    }

    // The order of these members matters: path is built from dir, and sqlca, declared last, is
    // destroyed before the directory it works in.
    test_support::TempDir dir;
    const std::filesystem::path path = dir.path() / "plant.db";
    db::Transaction sqlca;
};

TEST_F(FailureText, EachCommonFailureSaysWhatItMeansBeforeTheEnginesText) {
    const struct {
        const char* what;
        const char* sql;
        Kind kind;
        // The extended result code. It separates a primary key from a UNIQUE constraint, which
        // share Kind::Unique and the engine's wording. The row with '乙' and code 1 clashes only on
        // (plant_name, code); the one with '甲' and code 3 clashes only on the primary key.
        int code;
        // The engine names no table for a foreign key, so the table in the meaning has to come
        // from elsewhere; the quoted "scheme" of the insert is expected without its quotes. A
        // failure of Kind::Other has no meaning line, only the engine's text.
        const char* text;
    } cases[] = {
        {"NOT NULL", "INSERT INTO scheme (plant_name, code) VALUES ('甲厂', 2)", Kind::NotNull,
         SQLITE_CONSTRAINT_NOTNULL,
         "不能为空：prj_hname\nNOT NULL constraint failed: scheme.prj_hname"},
        {"UNIQUE", "INSERT INTO scheme VALUES ('甲厂', '乙', 1, 100)", Kind::Unique,
         SQLITE_CONSTRAINT_UNIQUE,
         "与已有记录重复：plant_name、code\nUNIQUE constraint failed: scheme.plant_name, "
         "scheme.code"},
        {"PRIMARY KEY", "INSERT INTO scheme VALUES ('甲厂', '甲', 3, 100)", Kind::Unique, SQLITE_CONSTRAINT_PRIMARYKEY,
         "与已有记录重复：plant_name、prj_hname\nUNIQUE constraint failed: scheme.plant_name, "
         "scheme.prj_hname"},
        {"CHECK", "UPDATE scheme SET prj_unit = -100", Kind::Check, SQLITE_CONSTRAINT_CHECK,
         "不符合数据要求：positive_unit\nCHECK constraint failed: positive_unit"},
        {"FOREIGN KEY on insert", "INSERT INTO \"scheme\" VALUES ('乙厂', '甲', 1, 100)",
         Kind::ForeignKey, SQLITE_CONSTRAINT_FOREIGNKEY,
         "关联的记录不存在：scheme\nFOREIGN KEY constraint failed"},
        {"FOREIGN KEY on delete", "DELETE FROM plant WHERE name = '甲厂'", Kind::ForeignKey,
         SQLITE_CONSTRAINT_FOREIGNKEY,
         "仍有其他记录引用，不能删除：plant\nFOREIGN KEY constraint failed"},
        {"another failure", "INSERT INTO nowhere VALUES (1)", Kind::Other, SQLITE_ERROR,
         "no such table: nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sqlca.execute(c.sql), -1);
        EXPECT_EQ(sqlca.SQLDBCode, c.code);
        EXPECT_EQ(sqlca.failure.kind, c.kind);
        EXPECT_EQ(sqlca.SQLErrText, c.text);
        // Ends whatever the failed statement left open, so that no case depends on the one before
        // it.
        ASSERT_EQ(sqlca.rollback(), 0);
        EXPECT_EQ(sqlca.failure.kind, Kind::None);  // a call that succeeds clears it
        EXPECT_EQ(sqlca.SQLErrText, "");
    }
}

TEST_F(FailureText, ADatabaseBusyWithAnotherWorkstationsWriteSaysSo) {
    // Do not wait for the other workstation: fail at once.
    ASSERT_EQ(sqlca.execute("PRAGMA busy_timeout = 0"), 0) << sqlca.SQLErrText;
    // This connection must hold no lock of its own when the other one asks for the exclusive one.
    ASSERT_EQ(sqlca.commit(), 0);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &raw), SQLITE_OK);
    // Closes the second connection even when an ASSERT leaves the test early.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> other(raw, sqlite3_close);
    ASSERT_EQ(sqlite3_exec(other.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(sqlca.execute("UPDATE scheme SET code = 5"), -1);
    // The low byte of an extended code is the primary code, so any variant of busy passes:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    EXPECT_EQ(sqlca.SQLDBCode & 0xff, SQLITE_BUSY);
    EXPECT_EQ(sqlca.failure.kind, Kind::Busy);
    EXPECT_EQ(sqlca.SQLErrText, "数据库忙，请稍后再试\ndatabase is locked");

    ASSERT_EQ(sqlite3_exec(other.get(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    // The same statement on the same connection now works, so a busy failure leaves the connection
    // usable.
    EXPECT_EQ(sqlca.execute("UPDATE scheme SET code = 5"), 0) << sqlca.SQLErrText;
}

TEST_F(FailureText, ColumnsAreNamedByTheCallersWordsWhereItHasThem) {
    // Gives the three answers a caller can give: a heading, an empty heading, and no value for
    // columns it does not know, such as plant_name.
    const db::ColumnWords headings = [](std::string_view table, std::string_view column) {
        if (table == "scheme" && column == "prj_hname") return std::optional<std::string>("方案名称");
        if (table == "scheme" && column == "code") return std::optional<std::string>("");
        return std::optional<std::string>();
    };
    const struct {
        const char* sql;
        const char* meaning;  // the first line of the text
    } cases[] = {
        {"INSERT INTO scheme (plant_name, code) VALUES ('甲厂', 2)", "不能为空：方案名称"},
        // Only the columns with words are named: the user acts on those.
        {"INSERT INTO scheme VALUES ('甲厂', '甲', 3, 100)", "与已有记录重复：方案名称"},
        // Without words for any (an empty heading is none), every column by its name.
        {"INSERT INTO scheme VALUES ('甲厂', '乙', 1, 100)", "与已有记录重复：plant_name、code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ASSERT_EQ(sqlca.execute(c.sql), -1);
        // Must run before the rollback below, because a call that succeeds clears sqlca.failure.
        const std::string text = db::failure_text(sqlca.failure, headings);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.meaning);
        EXPECT_EQ(text.substr(text.find('\n') + 1), sqlca.failure.engine_text);
        sqlca.rollback();
    }
}

}  // namespace
