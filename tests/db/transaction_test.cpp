/*
 * Checks how db::Transaction runs statements on SQLite and reports the outcome: 0 for success, 100
 * when there is no row or no further one, -1 for a failure, with the details in its fields.
 * TransactionTest works on one table in memory and covers transactions, cursors, parameters, value
 * kinds and the guard. TwoConnections opens one file twice, because locks, snapshots and the
 * write-ahead log only matter between connections. A change opens a transaction that lasts until
 * commit or rollback, whereas a read on its own gives its transaction up when it ends.
 */
#include "platform/db/transaction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/open_database.h"
#include "tests/support/temp_dir.h"

namespace {

using db::Params;
using rt::Kind;
using rt::Value;

// A private in-memory database with one keyed table of every column kind.
class TransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlca.connect(":memory:"), 0) << sqlca.SQLErrText;
        ASSERT_EQ(sqlca.execute("CREATE TABLE t (plant_name TEXT NOT NULL, code INTEGER NOT NULL, "
                                "price REAL, note TEXT, day DATE, PRIMARY KEY (plant_name, code))"),
                  0)
            << sqlca.SQLErrText;
        // Creating the table opened a transaction too; after this commit a test starts with none,
        // and a rollback cannot take the table away.
        ASSERT_EQ(sqlca.commit(), 0);
    }

    // Leaves the row uncommitted, so the test decides whether it stays. The ASSERT ends only this
    // helper, not the test that called it.
    void insert(const std::string& plant, int64_t code, double price) {
        ASSERT_EQ(sqlca.execute("INSERT INTO t (plant_name, code, price) VALUES (:p, :c, :v)",
                                {{"p", plant}, {"c", code}, {"v", price}}),
                  0)
            << sqlca.SQLErrText;
    }

    // Runs a statement of its own and so overwrites SQLCode, rows_affected and the error text.
    // Checks on an earlier statement have to come before it.
    int64_t count() {
        std::vector<Value> out;
        EXPECT_EQ(sqlca.select_into("SELECT count(*) FROM t", {}, out), 0) << sqlca.SQLErrText;
        return out.at(0).as_long();
    }

    db::Transaction sqlca;
};

TEST_F(TransactionTest, TransactionOpensWithTheFirstStatementAfterCommitOrRollback) {
    EXPECT_FALSE(sqlca.in_transaction());
    insert("甲厂", 1, 10);
    EXPECT_TRUE(sqlca.in_transaction());
    EXPECT_EQ(sqlca.commit(), 0);
    EXPECT_FALSE(sqlca.in_transaction());
    // A read holds its transaction only while it reads: a cursor's until its last row.
    count();
    EXPECT_FALSE(sqlca.in_transaction());
    db::Cursor c = sqlca.declare("SELECT plant_name FROM t");
    ASSERT_EQ(c.open(), 0) << sqlca.SQLErrText;
    EXPECT_TRUE(sqlca.in_transaction());
    std::vector<Value> row;
    // Stops at the first result other than 0. Reaching the end gives 100 and already ends the read
    // transaction, before close() is called.
    while (c.fetch(row) == 0) {
    }
    EXPECT_EQ(sqlca.SQLCode, 100);
    EXPECT_FALSE(sqlca.in_transaction());
    ASSERT_EQ(c.close(), 0);
    // Opened again and closed without a fetch: closing must end the read transaction just as
    // reading to the last row does.
    ASSERT_EQ(c.open(), 0) << sqlca.SQLErrText;
    EXPECT_EQ(c.close(), 0);
    EXPECT_FALSE(sqlca.in_transaction());
    insert("甲厂", 2, 20);
    count();
    EXPECT_TRUE(sqlca.in_transaction()) << "a read after a change stays in its transaction";
    EXPECT_EQ(sqlca.rollback(), 0);
    EXPECT_FALSE(sqlca.in_transaction());
}

TEST_F(TransactionTest, CommitAndRollbackWithNothingOpenSucceed) {
    // A stale failure code shows that a commit with nothing to do still sets the result fields.
    sqlca.SQLCode = -1;
    EXPECT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(sqlca.SQLCode, 0);
    EXPECT_EQ(sqlca.rollback(), 0);
    EXPECT_EQ(sqlca.SQLCode, 0);
    // As statement texts too.
    EXPECT_EQ(sqlca.execute("commit"), 0);
    // SQLite reports an error for COMMIT or ROLLBACK outside a transaction, so the layer has to
    // recognise these texts, whatever their case, blanks or closing semicolon.
    EXPECT_EQ(sqlca.execute(" ROLLBACK ;"), 0);
}

TEST_F(TransactionTest, RollbackLeavesThePreviousRowsIntact) {
    insert("甲厂", 1, 10);
    insert("甲厂", 2, 20);
    ASSERT_EQ(sqlca.commit(), 0);

    // One insert, one update and one delete, so the rollback has to undo each kind of change.
    insert("甲厂", 3, 30);
    ASSERT_EQ(sqlca.execute("UPDATE t SET price = 99 WHERE code = 1"), 0);
    ASSERT_EQ(sqlca.execute("DELETE FROM t WHERE code = 2"), 0);
    ASSERT_EQ(sqlca.rollback(), 0);

    db::ResultSet rs;
    ASSERT_EQ(sqlca.query("SELECT code, price FROM t ORDER BY code", {}, rs), 0);
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][0].as_long(), 1);
    EXPECT_EQ(rs.rows[0][1].as_double(), 10.0);
    EXPECT_EQ(rs.rows[1][0].as_long(), 2);
    // For a query, rows_affected is the number of rows read.
    EXPECT_EQ(sqlca.rows_affected, 2);
}

TEST_F(TransactionTest, DuplicateKeyReportsTheEngineErrorAndKeepsTheTransactionUsable) {
    insert("甲厂", 1, 10);
    EXPECT_EQ(sqlca.execute("INSERT INTO t (plant_name, code) VALUES ('甲厂', 1)"), -1);
    EXPECT_EQ(sqlca.SQLCode, -1);
    // The extended code of the engine, more precise than the general SQLITE_CONSTRAINT.
    EXPECT_EQ(sqlca.SQLDBCode, SQLITE_CONSTRAINT_PRIMARYKEY);
    EXPECT_NE(sqlca.SQLErrText.find("UNIQUE constraint failed"), std::string::npos)
        << sqlca.SQLErrText;
    EXPECT_EQ(sqlca.rows_affected, 0);
    // The failed statement alone is undone; the row before it commits.
    ASSERT_EQ(sqlca.commit(), 0);
    EXPECT_EQ(count(), 1);
}

TEST_F(TransactionTest, ErrorsOfTheEngineAndOfTheLayerSetMinusOne) {
    struct Case {
        const char* sql;
        Params params;
        const char* text;
    };
    // The first two failures come from the engine. In the next two a parameter gets no value:
    // :aplant is not bplant, and the second ? has nothing left. SQLite would treat them as NULL
    // and quietly find no rows, so they have to be reported instead. The last has a second
    // statement, which the engine's prepare call would leave unread.
    const Case cases[] = {
        {"SELEC code FROM t", {}, "syntax error"},
        {"SELECT missing_col FROM t", {}, "no such column"},
        {"SELECT code FROM t WHERE plant_name = :aplant", {{"bplant", "x"}}, ":aplant"},
        {"SELECT code FROM t WHERE code = ? AND code = ?", {{"", 1}}, "?"},
        {"SELECT 1; SELECT 2", {}, "more than one statement"},
    };
    for (const auto& c : cases) {
        std::vector<Value> out;
        EXPECT_EQ(sqlca.select_into(c.sql, c.params, out), -1) << c.sql;
        EXPECT_NE(sqlca.SQLErrText.find(c.text), std::string::npos)
            << c.sql << ": " << sqlca.SQLErrText;
        // Failures found by the layer itself must carry a nonzero code as well, so callers can
        // test SQLDBCode in either case.
        EXPECT_NE(sqlca.SQLDBCode, 0) << c.sql;
    }
}

TEST_F(TransactionTest, NotConnectedReportsMinusOne) {
    db::Transaction idle;
    std::vector<Value> out;
    EXPECT_EQ(idle.execute("DELETE FROM t"), -1);
    EXPECT_EQ(idle.select_into("SELECT 1", {}, out), -1);
    EXPECT_EQ(idle.commit(), -1);
    // A schema check has no error result; without a connection it simply answers no.
    EXPECT_FALSE(idle.has_table("t"));
}

TEST_F(TransactionTest, SelectIntoAnswersBySingletonRules) {
    insert("甲厂", 1, 10);
    insert("甲厂", 2, 20);
    insert("乙厂", 3, 30);
    struct Case {
        const char* plant;
        int code;
        int64_t rows;
    };
    // '丙厂' has no row and gives 100, '乙厂' has one and gives 0, '甲厂' has two and gives -1. Several
    // rows are a failure, not a choice of the first, and rows_affected is then 0.
    const Case cases[] = {{"丙厂", 100, 0}, {"乙厂", 0, 1}, {"甲厂", -1, 0}};
    for (const auto& c : cases) {
        // Starts with a marker value, so that a result written in spite of 100 or -1 would be
        // noticed.
        std::vector<Value> out{Value("untouched")};
        EXPECT_EQ(sqlca.select_into("SELECT code FROM t WHERE plant_name = :aplant",
                                    {{"aplant", c.plant}}, out),
                  c.code)
            << c.plant;
        EXPECT_EQ(sqlca.SQLCode, c.code);
        EXPECT_EQ(sqlca.rows_affected, c.rows);
        if (c.code == 0) {
            EXPECT_EQ(out.at(0).as_long(), 3);
        } else {
            EXPECT_EQ(out.at(0).as_string(), "untouched") << "out must stay as it was";
        }
        if (c.code == -1) {
            EXPECT_NE(sqlca.SQLErrText.find("more than one row"), std::string::npos);
        }
    }
}

TEST_F(TransactionTest, CursorFetchesUntilOneHundredAndCanBeOpenedAgain) {
    for (int i = 1; i <= 3; ++i) insert("甲厂", i, i * 10.0);
    insert("乙厂", 9, 90);
    // Declaring only keeps the text; the parameters are given at open(), so each opening can bring
    // its own.
    db::Cursor cur = sqlca.declare("SELECT code, price FROM t WHERE plant_name = :p ORDER BY code");
    std::vector<Value> row;
    EXPECT_EQ(cur.fetch(row), -1) << "not open yet";

    // The second pass must deliver the same rows from the first one on, with nothing left over
    // from the pass before.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(cur.open({{"p", "甲厂"}}), 0) << sqlca.SQLErrText;
        std::vector<int64_t> codes;
        while (cur.fetch(row) == 0) {
            EXPECT_EQ(sqlca.rows_affected, 1);
            codes.push_back(row.at(0).as_long());
        }
        EXPECT_EQ(sqlca.SQLCode, 100);
        EXPECT_EQ(codes, (std::vector<int64_t>{1, 2, 3}));
        // Past the end it stays at the end instead of starting over.
        EXPECT_EQ(cur.fetch(row), 100);
        EXPECT_EQ(cur.close(), 0);
    }
    EXPECT_EQ(cur.close(), -1) << "closing twice";
    // The column names stay available after the cursor is closed.
    EXPECT_EQ(cur.columns(), (std::vector<std::string>{"code", "price"}));
}

TEST_F(TransactionTest, CursorOnAnEmptySelectionEndsAtOnce) {
    db::Cursor cur = sqlca.declare("SELECT code FROM t");
    ASSERT_EQ(cur.open(), 0);
    std::vector<Value> row;
    EXPECT_EQ(cur.fetch(row), 100);
    EXPECT_EQ(sqlca.rows_affected, 0);
}

TEST_F(TransactionTest, NamedHostVariablesBindByNameWithoutRegardToCase) {
    insert("甲厂", 1, 10);
    insert("乙厂", 2, 20);
    // One value serves three spellings of the name. Only the row of '甲厂' matches: in the other row
    // note is NULL, and comparing NULL with a text is not true. Hence one row affected.
    ASSERT_EQ(
        sqlca.execute("UPDATE t SET note = :aplant WHERE plant_name = :aPlant OR note = :APLANT",
                      {{"aplant", "甲厂"}}),
        0)
        << sqlca.SQLErrText;
    EXPECT_EQ(sqlca.rows_affected, 1);

    // Named and positional together; a leading colon in the name is accepted.
    std::vector<Value> out;
    // The entry with an empty name fills the ?, and :p is found by its name, although the two
    // stand in the other order in the statement. The answer is the row with code 1, whose note was
    // set above.
    ASSERT_EQ(sqlca.select_into("SELECT code, note FROM t WHERE plant_name = :p AND code > ?",
                                {{"", 0}, {":p", "甲厂"}}, out),
              0)
        << sqlca.SQLErrText;
    EXPECT_EQ(out.at(0).as_long(), 1);
    EXPECT_EQ(out.at(1).as_string(), "甲厂");
}

TEST_F(TransactionTest, DynamicStatementReportsRowsAffected) {
    // Codes 1 and 3 go to '甲厂', 2 and 4 to '乙厂', so the update below affects two rows.
    for (int i = 1; i <= 4; ++i) insert(i % 2 ? "甲厂" : "乙厂", i, 5);
    std::string column = "price";
    // A column name cannot be bound as a parameter, so it is checked against the schema before it
    // becomes part of the statement.
    ASSERT_TRUE(sqlca.has_column("t", column));
    std::string sql = "UPDATE t SET " + column + " = 0 WHERE plant_name = :aplant";
    EXPECT_EQ(sqlca.execute(sql, {{"aplant", "甲厂"}}), 0);
    EXPECT_EQ(sqlca.rows_affected, 2);
    // Matching no row is a success for a change: 0 with rows_affected 0, not the 100 of a select.
    EXPECT_EQ(sqlca.execute("DELETE FROM t WHERE plant_name = ?", {{"", "丙厂"}}), 0);
    EXPECT_EQ(sqlca.rows_affected, 0);
}

TEST_F(TransactionTest, ValuesComeBackTypedByTheColumnAndNullsKeepTheirKind) {
    struct Case {
        const char* column;
        Value value;
        Kind kind;
    };
    const Case cases[] = {
        {"code", Value(int64_t{9007199254740993}), Kind::Long},
        {"price", Value(2.675), Kind::Decimal},
        {"price", Value(int64_t{3}), Kind::Decimal},
        {"note", Value("豆粕 'A'"), Kind::String},
        {"day", Value(rt::Date{2026, 12, 21}), Kind::Date},
        {"price", Value::null(Kind::Decimal), Kind::Decimal},
        {"note", Value::null(Kind::String), Kind::String},
        {"day", Value::null(Kind::Date), Kind::Date},
    };
    int64_t code = 100;
    for (const auto& c : cases) {
        ++code;
        std::string col = c.column;
        Params p{{"v", c.value}, {"k", code}};
        std::string sql =
            col == "code" ? "INSERT INTO t (plant_name, code) VALUES ('x', :v)"
                          : "INSERT INTO t (plant_name, code, " + col + ") VALUES ('x', :k, :v)";
        ASSERT_EQ(sqlca.execute(sql, p), 0) << col << ": " << sqlca.SQLErrText;
        std::vector<Value> out;
        // For the code column the value under test is itself the key; the other cases use the
        // running number 101 and up, so each row can be found alone.
        int64_t key = col == "code" ? c.value.as_long() : code;
        ASSERT_EQ(sqlca.select_into("SELECT " + col + " FROM t WHERE code = :k", {{"k", key}}, out),
                  0);
        const Value& got = out.at(0);
        EXPECT_EQ(got.kind(), c.kind) << col;
        EXPECT_EQ(got.is_null(), c.value.is_null()) << col;
        // A null has no content to compare; its kind was checked above.
        if (!got.is_null()) {
            switch (c.kind) {
                case Kind::Long:
                    EXPECT_EQ(got.as_long(), c.value.as_long());
                    break;
                case Kind::Decimal:
                    EXPECT_EQ(got.as_double(), c.value.as_double());
                    break;
                case Kind::String:
                    EXPECT_EQ(got.as_string(), c.value.as_string());
                    break;
                case Kind::Date:
                    EXPECT_EQ(got.as_date(), c.value.as_date());
                    break;
                default:
                    FAIL();
            }
        }
    }
    // Dates are stored as ISO text, and an aggregate of a date column still reads as a date.
    std::vector<Value> out;
    // Only one row has a day, as the other date case stored NULL, so the singleton rule holds. Ten
    // characters is the length of 2026-12-21.
    ASSERT_EQ(
        sqlca.select_into("SELECT typeof(day), length(day) FROM t WHERE day IS NOT NULL", {}, out),
        0);
    EXPECT_EQ(out.at(0).as_string(), "text");
    EXPECT_EQ(out.at(1).as_long(), 10);
    // SQLite gives no declared type for an expression, so the layer has to find the date column
    // inside the aggregate, blanks included.
    ASSERT_EQ(sqlca.select_into("SELECT MAX ( day ) FROM t", {}, out), 0);
    EXPECT_EQ(out.at(0).as_date(), (rt::Date{2026, 12, 21}));
}

TEST_F(TransactionTest, SchemaChecksFindTablesAndColumnsWithoutRegardToCase) {
    EXPECT_TRUE(sqlca.has_table("t"));
    EXPECT_TRUE(sqlca.has_table("T"));
    EXPECT_FALSE(sqlca.has_table("t2"));
    EXPECT_TRUE(sqlca.has_column("t", "Plant_Name"));
    // The name is looked up as a whole and not run as SQL, so it is just an unknown column.
    EXPECT_FALSE(sqlca.has_column("t", "plant_name; DROP TABLE t"));
    EXPECT_FALSE(sqlca.has_column("t2", "code"));
    // Tables and columns added later are found.
    ASSERT_EQ(sqlca.execute("CREATE TABLE t2 (code INTEGER)"), 0);
    // The new table is seen at once, within the transaction that created it and before any commit.
    EXPECT_TRUE(sqlca.has_column("t2", "code"));
    ASSERT_EQ(sqlca.execute("ALTER TABLE t2 ADD COLUMN extra REAL"), 0);
    EXPECT_TRUE(sqlca.has_column("t2", "extra"));
}

TEST_F(TransactionTest, RowCountsBelongToTheStatementJustRun) {
    for (int i = 1; i <= 3; ++i) insert("甲厂", i, 1);
    ASSERT_EQ(sqlca.execute("UPDATE t SET price = 2"), 0);
    EXPECT_EQ(sqlca.rows_affected, 3);
    ASSERT_EQ(sqlca.execute("CREATE INDEX t_price ON t (price)"), 0);
    // The engine's change counter is not reset by a schema statement and would still say 3 from
    // the update.
    EXPECT_EQ(sqlca.rows_affected, 0) << "a schema statement changes no rows";
    ASSERT_EQ(sqlca.execute("UPDATE t SET price = 3 WHERE code = 99"), 0);
    EXPECT_EQ(sqlca.rows_affected, 0);
    ASSERT_EQ(sqlca.execute("SELECT code FROM t"), 0);
    EXPECT_EQ(sqlca.rows_affected, 3) << "rows of a select run through execute";
}

TEST_F(TransactionTest, GuardRollsBackUnlessCommitted) {
    insert("甲厂", 1, 10);
    ASSERT_EQ(sqlca.commit(), 0);
    try {
        // Destroyed while the exception leaves the block, and its destructor rolls back the insert
        // of code 2.
        db::TransactionGuard work(sqlca);
        insert("甲厂", 2, 20);
        throw std::runtime_error("halfway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(sqlca.in_transaction());
    EXPECT_EQ(count(), 1);
    {
        db::TransactionGuard work(sqlca);
        insert("甲厂", 3, 30);
        EXPECT_EQ(work.commit(), 0);
    }
    // Nothing is open after the guard's commit, so this undoes nothing. Codes 1 and 3 remain,
    // hence the count of 2.
    EXPECT_EQ(sqlca.rollback(), 0);
    EXPECT_EQ(count(), 2);
}

}  // namespace

// Two workstations on one database file: each has its own connection.
class TwoConnections : public ::testing::Test {
  protected:
    // The first open creates the file and the second finds it existing. Both connections start
    // from one committed purchase, and the counts in the tests build on that.
    void SetUp() override {
        db::open_database(a, path.string(), false);
        db::open_database(b, path.string(), false);
        ASSERT_EQ(a.execute(add("甲")), 0);
        ASSERT_EQ(a.commit(), 0);
    }
    // Both connections are closed before the temporary directory is removed.
    void TearDown() override {
        a.disconnect();
        b.disconnect();
    }
    // A purchase record of a plant.
    static std::string add(const std::string& plant) {
        return "INSERT INTO plant_material_table (plant_name, material_code) VALUES ('" + plant +
               "', 1)";
    }
    test_support::TempDir dir;
    const std::filesystem::path path = dir.path() / "two.db";
    db::Transaction a, b;
};

TEST_F(TwoConnections, AReadingTransactionWritesAfterTheOtherOnesCommit) {
    std::vector<Value> out;
    ASSERT_EQ(a.select_into("SELECT count(*) FROM plant_material_table", {}, out),
              0);  // a reads first
    // The write goes through while a is connected, because a's finished read holds no lock.
    ASSERT_EQ(b.execute(add("乙")), 0);
    ASSERT_EQ(b.commit(), 0);
    // a's snapshot is older than b's write; its first change starts a writing transaction on
    // the current state instead of failing.
    EXPECT_EQ(a.execute(add("丙")), 0) << a.SQLErrText;
    EXPECT_EQ(a.commit(), 0);
    ASSERT_EQ(b.select_into("SELECT count(*) FROM plant_material_table", {}, out), 0);
    EXPECT_EQ(out.at(0).as_long(), 3);
}

TEST_F(TwoConnections, AWriterWaitsForTheOtherWriterInsteadOfFailing) {
    // Left uncommitted, so a keeps the write lock until the commit further down.
    ASSERT_EQ(a.execute(add("乙")), 0);
    // Atomic because it is read while the thread is still running; b_code is a plain int and is
    // read only after join().
    std::atomic<bool> b_done{false};
    // A value that no call returns, so a thread that never stored its result would show.
    int b_code = -2;
    std::thread other([&] {
        b_code = b.execute(add("丙"));
        if (b_code == 0) b_code = b.commit();
        b_done = true;
    });
    // Gives b time to finish or fail if it did not wait for the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(b_done) << "the second writer waits while the first one holds the database";
    ASSERT_EQ(a.commit(), 0);
    other.join();
    EXPECT_EQ(b_code, 0) << b.SQLErrText;
}

// A workstation that has only read sees at its next read what another one committed since, as
// on a database server; a cursor keeps to the rows it began with while it is open.
TEST_F(TwoConnections, AReadSeesWhatTheOtherCommittedBeforeIt) {
    auto count = [](db::Transaction& t) {
        std::vector<Value> out;
        EXPECT_EQ(t.select_into("SELECT count(*) FROM plant_material_table", {}, out), 0)
            << t.SQLErrText;
        // An empty result gives -1, so a failed read shows as a wrong count instead of an
        // exception from at().
        return out.empty() ? -1 : out.at(0).as_long();
    };
    EXPECT_EQ(count(a), 1);
    ASSERT_EQ(b.execute(add("乙")), 0);
    ASSERT_EQ(b.commit(), 0);
    EXPECT_EQ(count(a), 2) << "the purchase committed by the other workstation";

    db::Cursor c = a.declare("SELECT plant_name FROM plant_material_table ORDER BY purchase_no");
    ASSERT_EQ(c.open(), 0) << a.SQLErrText;
    std::vector<Value> row;
    // Fetching the first row fixes the snapshot on which the cursor and the reads beside it stay.
    ASSERT_EQ(c.fetch(row), 0);
    ASSERT_EQ(b.execute(add("丙")), 0);
    ASSERT_EQ(b.commit(), 0);
    EXPECT_EQ(count(a), 2) << "a read beside an open cursor shares its rows";
    // Starts at 1 for the row fetched above. The loop adds one more, giving 2, although the file
    // holds three rows by then.
    int fetched = 1;
    while (c.fetch(row) == 0) ++fetched;
    EXPECT_EQ(a.SQLCode, 100) << a.SQLErrText;
    EXPECT_EQ(fetched, 2);
    ASSERT_EQ(c.close(), 0);
    // With the cursor closed the old snapshot is gone, and the next read sees all three.
    EXPECT_EQ(count(a), 3);
}


// A workstation that read once and then sits idle holds no snapshot of the file: the other
// workstation's work reaches the database file and the log starts over, instead of the log
// growing with everything written since the idle one's last read.
TEST_F(TwoConnections, AnIdleReaderDoesNotKeepTheLogGrowing) {
    std::vector<Value> out;
    ASSERT_EQ(a.select_into("SELECT count(*) FROM plant_material_table", {}, out), 0);
    // The table holds a single purchase, so the singleton rule gives its number.
    ASSERT_EQ(b.select_into("SELECT purchase_no FROM plant_material_table", {}, out), 0);
    const Value purchase = out.at(0);
    // Some 2,000 pages of changes, twice what the engine writes before it checkpoints.
    constexpr int kCommits = 250;
    for (int i = 0; i < kCommits; ++i) {
        // 32 KiB for each commit: 250 of them make 8,000 KiB, which is 2,000 pages of 4 KiB. The
        // letter changes from round to round, so the last write can be told from the one before.
        const std::string name(32 * 1024, static_cast<char>('a' + i % 26));
        ASSERT_EQ(b.execute("UPDATE plant_material_table SET material_name = ? WHERE "
                            "purchase_no = ?",
                            {{"", Value(name)}, {"", purchase}}),
                  0)
            << b.SQLErrText;
        ASSERT_EQ(b.rows_affected, 1);
        ASSERT_EQ(b.commit(), 0) << b.SQLErrText;
    }
    // The log can be measured because both connections are still open; SQLite removes it when the
    // last one closes.
    const auto log = std::filesystem::file_size(path.string() + "-wal");
    // The limit lies between the two outcomes: a log that starts over after about 1,000 pages
    // stays near 4 MiB, while one that kept everything would pass 7.8 MiB.
    EXPECT_LT(log, 6u * 1024 * 1024) << "the log kept every change since the idle read";
    // And what a still sees is what b stored last.
    ASSERT_EQ(a.select_into("SELECT substr(material_name, 1, 1) FROM plant_material_table", {},
                            out),
              0);
    // The last round is i = 249, and 249 % 26 is 15, so the letter is 'p'.
    EXPECT_EQ(out.at(0).as_string(), std::string(1, static_cast<char>('a' + (kCommits - 1) % 26)));
}
