/*
 * Checks the tables and demo rows that db::open_database puts into a new database, and how it
 * treats the path it is given. The schema and demo tests run on an in-memory database and inspect
 * it through query() or the transaction's own calls. The file tests work in a temporary directory,
 * because reopening, refusing another program's file, permissions and file names only show on
 * disk. A database must be opened before sqlca is used: DemoDataTest does it in SetUp, while tests
 * directly on SchemaTest choose for themselves whether they want the demo rows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "platform/runtime/error.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::Value;

// Has no SetUp on purpose of use: a test calls open() first, with false for bare tables or true
// for the demo rows.
class SchemaTest : public ::testing::Test {
  protected:
    // An in-memory database belongs to its connection and vanishes with it, so every test starts
    // from a newly created schema.
    void open(bool demo) { db::open_database(sqlca, ":memory:", demo); }

    // A failure is recorded with the statement and its error text, but the test goes on with the
    // result set as it is. An ASSERT cannot stand here because it returns without a value. Callers
    // that read rows[0] directly use SELECT count(*), which yields one row even over an empty
    // table.
    db::ResultSet query(const std::string& sql, const db::Params& params = {}) {
        db::ResultSet rs;
        EXPECT_EQ(sqlca.query(sql, params, rs), 0) << sql << ": " << sqlca.SQLErrText;
        return rs;
    }

    db::Transaction sqlca;
};

TEST_F(SchemaTest, CreatesEveryTableWithItsKey) {
    open(false);
    // The keys the forms rely on; tables without a natural key are listed with none.
    const std::map<std::string, std::vector<std::string>> keys = {
        {"vuto_m_table", {"prj_name", "plant_name", "prj_hname"}},
        {"material_table", {"plant_name", "prj_name", "material_month", "material_code"}},
        {"mc_table", {"plant_name", "prj_name", "material_month", "material_code"}},
        {"ec_table", {"plant_name", "prj_name", "element_code"}},
        {"element_table", {"plant_name", "prj_name", "element_code"}},
        {"element_kc",
         {"plant_name", "prj_name", "material_month", "material_code", "element_name"}},
        {"element_kc_sub",
         {"plant_name", "prj_name", "material_month", "material_code", "element_name",
          "element_sname"}},
        {"prj_document", {"plant_name", "prj_name"}},
        {"prj_doc_sub", {"plant_name", "prj_name", "prj_no"}},
        {"prj_doc_mat", {"plant_name", "prj_name", "prj_no", "material_code"}},
        {"prj_doc_ele", {"plant_name", "prj_name", "prj_no", "element_name"}},
        {"prj_table", {"plant_name", "prj_name"}},
        {"prj_version_table", {"plant_name", "prj_name", "prj_ver"}},
        {"feed_table", {"plant_name", "prj_name", "feed_code", "limit_type"}},
        {"material_sort_table", {"plant_name", "prj_name", "material_month", "material_code"}},
        {"plant_material_table", {"purchase_no"}},
        {"material_use_table", {"use_no"}},
        {"prj_make_table", {"make_no"}},
        {"me_tmp_table", {}},
        {"tmp_table", {}},
    };
    for (const auto& [table, key] : keys) {
        ASSERT_TRUE(sqlca.has_table(table)) << table;
        // pk is the column's position within the key, counted from 1, and 0 outside it. Ordering
        // by pk therefore yields the order of the key, not that of the columns: vuto_m_table must
        // answer prj_name before plant_name.
        auto rs = query("SELECT name FROM pragma_table_info(:t) WHERE pk > 0 ORDER BY pk",
                        {{"t", table}});
        std::vector<std::string> got;
        for (const auto& row : rs.rows) got.push_back(row[0].as_string());
        EXPECT_EQ(got, key) << table;
    }
    // The work tables are the connection's own (temporary) ones.
    auto all = query(
        "SELECT name FROM sqlite_master WHERE type = 'table' UNION ALL "
        "SELECT name FROM sqlite_temp_master WHERE type = 'table'");
    // Every listed table was found above, so equal counts mean that there is no further one: 20
    // entries, 20 tables. An AUTOINCREMENT column would also break this, since the engine then
    // adds its own sqlite_sequence table.
    EXPECT_EQ(all.rows.size(), keys.size()) << "a table without an entry above";
}

TEST_F(SchemaTest, SlotAndNutrientColumnsExistExactlyInTheirRange) {
    open(false);
    struct Case {
        const char* table;
        const char* prefix;
        // The highest number in use. With 80, columns 1 to 80 must exist, while 0 and 81 must not.
        int last;
    };
    const Case cases[] = {{"vuto_m_table", "mcode_", 80},
                          {"vuto_m_table", "ename_", 80},
                          {"material_table", "ele_", 200},
                          {"feed_table", "feed_", 200}};
    for (const auto& c : cases) {
        for (int n = 1; n <= c.last; ++n)
            EXPECT_TRUE(sqlca.has_column(c.table, c.prefix + std::to_string(n)))
                << c.table << " " << n;
        // prefix is a plain character pointer, so one side has to be a std::string for + to join
        // the two.
        EXPECT_FALSE(sqlca.has_column(c.table, c.prefix + std::string("0")));
        EXPECT_FALSE(sqlca.has_column(c.table, c.prefix + std::to_string(c.last + 1)));
    }
    EXPECT_TRUE(sqlca.has_column("vuto_m_table", "build_date"));
    EXPECT_TRUE(sqlca.has_column("mc_table", "m_number"));
}

TEST_F(SchemaTest, TypedColumnsReadBackAsTheFormsDeclareThem) {
    open(false);
    // Leaves out prj_unit, prj_name, build_date and mcode_80, so that the select below reads what
    // the schema itself supplies for them.
    ASSERT_EQ(
        sqlca.execute(
            "INSERT INTO vuto_m_table (plant_name, prj_hname, prj_num) VALUES ('厂', '方案', 1)"),
        0)
        << sqlca.SQLErrText;
    std::vector<Value> out;
    ASSERT_EQ(
        sqlca.select_into(
            "SELECT prj_num, prj_unit, prj_name, build_date, mcode_80 FROM vuto_m_table", {}, out),
        0);
    EXPECT_EQ(out[0].kind(), rt::Kind::Long);
    EXPECT_EQ(out[1].kind(), rt::Kind::Decimal);
    EXPECT_EQ(out[1].as_double(), 100.0) << "default batch weight";
    EXPECT_EQ(out[2].as_string(), "system");
    EXPECT_TRUE(out[3].is_null());
    // A NULL carries no type in SQLite, so the kind of an empty date can only come from the
    // column's declaration.
    EXPECT_EQ(out[3].kind(), rt::Kind::Date);
    EXPECT_EQ(out[4].as_double(), 0.0);
}

TEST_F(SchemaTest, TwoSelectionRowsCannotShareASlot) {
    open(false);
    const char* inserts[] = {
        "INSERT INTO mc_table (plant_name, material_month, material_code, m_Number) VALUES ('厂', "
        "12, 1, 5)",
        "INSERT INTO mc_table (plant_name, material_month, material_code, m_Number) VALUES ('厂', "
        "12, 2, 5)",
        "INSERT INTO ec_table (plant_name, element_code, e_Number) VALUES ('厂', 1, 7)",
        "INSERT INTO ec_table (plant_name, element_code, e_Number) VALUES ('厂', 2, 7)",
    };
    // Odd entries repeat the slot of the entry before them and must fail. Entry 1 has material 2
    // where entry 0 had material 1, so the primary key does not clash; both ask for slot 5 of
    // month 12. The omitted prj_name takes the same default in both.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sqlca.execute(inserts[i]), i % 2 ? -1 : 0) << inserts[i];
    // The same slot in another month or plant is another column set.
    EXPECT_EQ(
        sqlca.execute("INSERT INTO mc_table (plant_name, material_month, material_code, m_Number) "
                      "VALUES ('厂', 11, 2, 5)"),
        0);
    EXPECT_EQ(
        sqlca.execute(
            "INSERT INTO ec_table (plant_name, element_code, e_Number) VALUES ('乙厂', 2, 7)"),
        0);
}

TEST_F(SchemaTest, DeletingATrackingEntryTakesItsSnapshots) {
    open(true);
    const db::Params key{{"p", "示范饲料厂"}, {"s", "肉鸡前期料"}};
    // Adds up the material and nutrient snapshots of one tracked series. The names :p and :s occur
    // twice in the statement but are given once.
    auto snapshots = [&] {
        std::vector<Value> out;
        EXPECT_EQ(sqlca.select_into(
                      "SELECT (SELECT count(*) FROM prj_doc_mat WHERE plant_name = :p AND "
                      "prj_name = :s) + (SELECT count(*) FROM prj_doc_ele WHERE plant_name = :p "
                      "AND prj_name = :s)",
                      key, out),
                  0);
        return out.at(0).as_long();
    };
    // Without snapshots at the start, the zero after the delete would prove nothing.
    ASSERT_GT(snapshots(), 0);
    ASSERT_EQ(sqlca.execute("DELETE FROM prj_doc_sub WHERE plant_name = :p AND prj_name = :s", key),
              0);
    // Counts only the row named by the DELETE; the snapshots that went with it are not included.
    EXPECT_EQ(sqlca.rows_affected, 1);
    EXPECT_EQ(snapshots(), 0);
}

// Runs on the demo rows. SetUp has already opened the database, so tests here do not call open()
// themselves.
class DemoDataTest : public SchemaTest {
  protected:
    void SetUp() override { open(true); }
    static constexpr const char* kPlant = "示范饲料厂";
};

TEST_F(DemoDataTest, EverySchemeSumsToOneHundredOverTheSelectedSlots) {
    auto slots = query(
        "SELECT m_Number, material_price FROM mc_table WHERE plant_name = :p AND "
        "prj_name = 'system' AND material_month = 12",
        {{"p", kPlant}});
    ASSERT_GE(slots.rows.size(), 20u);
    // Maps an occupied slot to the price of its material. A slot that is missing here is free.
    std::map<int64_t, double> price_of_slot;
    for (const auto& r : slots.rows) price_of_slot[r[0].as_long()] = r[1].as_double();

    std::string sql = "SELECT prj_hname, prj_cost";
    // Column names cannot be bound as parameters, so the 80 amounts are written into the statement
    // one by one.
    for (int n = 1; n <= 80; ++n) sql += ", mcode_" + std::to_string(n);
    sql += " FROM vuto_m_table WHERE plant_name = :p AND prj_name = 'system' ORDER BY prj_num";
    auto schemes = query(sql, {{"p", kPlant}});
    ASSERT_GE(schemes.rows.size(), 10u);
    for (const auto& r : schemes.rows) {
        const std::string& name = r[0].as_string();
        double sum = 0, cost = 0;
        for (int n = 1; n <= 80; ++n) {
            // The name is r[0] and the cost r[1], so slot n lies at 1 + n: slot 1 at r[2], slot 80
            // at r[81].
            double amount = r[1 + n].as_double();
            sum += amount;
            if (amount != 0) {
                // Has to come before the price is read, because operator[] on the map would
                // quietly add a free slot with price 0.
                ASSERT_TRUE(price_of_slot.count(n)) << name << " uses the free slot " << n;
                // Amounts are shares of 100. A price of 3000 with an amount of 60 adds 1800 to the
                // cost.
                cost += price_of_slot[n] * amount / 100;
            }
        }
        EXPECT_NEAR(sum, 100.0, 1e-9) << name;
        EXPECT_NEAR(r[1].as_double(), cost, 1e-6) << name << ": stored cost agrees with the prices";
    }
}

TEST_F(DemoDataTest, SelectionsAreConsistentWithTheCatalogues) {
    // Slots are 1..80; every selected raw material has its record of the month; every nutrient
    // names a content column that exists.
    auto bad_slots = query("SELECT count(*) FROM mc_table WHERE m_Number NOT BETWEEN 1 AND 80");
    EXPECT_EQ(bad_slots.rows[0][0].as_long(), 0);
    // Counts the selected materials for which no record with the same plant, series, month and
    // code exists. The month is part of the match, so a record of another month does not help.
    auto orphans = query(
        "SELECT count(*) FROM mc_table m WHERE NOT EXISTS (SELECT 1 FROM material_table t WHERE "
        "t.plant_name = m.plant_name AND t.prj_name = m.prj_name AND t.material_month = "
        "m.material_month "
        "AND t.material_code = m.material_code)");
    EXPECT_EQ(orphans.rows[0][0].as_long(), 0);

    auto nutrients = query(
        "SELECT element_name, material_column_name, element_type, compute_string FROM "
        "element_table WHERE plant_name = :p AND prj_name = 'system'",
        {{"p", kPlant}});
    ASSERT_GE(nutrients.rows.size(), 18u);
    int computed = 0;
    for (const auto& r : nutrients.rows) {
        // The nutrient row holds the name of a column as data, which no foreign key can check, so
        // the schema is asked instead.
        EXPECT_TRUE(sqlca.has_column("material_table", r[1].as_string())) << r[0].as_string();
        // Types other than "L" count as computed here and need a compute_string to be worked out
        // from.
        if (r[2].as_string() != "L") {
            ++computed;
            EXPECT_FALSE(r[3].is_null()) << r[0].as_string();
        }
    }
    EXPECT_GE(computed, 2);

    // A component kept for a computed nutrient is selected as 'N' and still holds its slot.
    std::vector<Value> out;
    ASSERT_EQ(
        sqlca.select_into("SELECT element_sel, e_Number FROM ec_table WHERE plant_name = :p AND "
                          "element_name = '胱氨酸'",
                          {{"p", kPlant}}, out),
        0);
    EXPECT_EQ(out[0].as_string(), "N");
    // The slot is kept although the nutrient is not selected: a released slot of 0 would fail
    // here.
    EXPECT_GE(out[1].as_long(), 1);
}

TEST_F(DemoDataTest, ReportsHaveRecordsToShow) {
    const char* tables[] = {"plant_material_table", "material_use_table", "prj_make_table",
                            "prj_document",         "prj_doc_sub",        "prj_table",
                            "feed_table",           "element_kc",         "element_kc_sub",
                            "material_sort_table"};
    for (const char* t : tables) {
        // A table name cannot be a bound parameter, so it is joined into the text; the names come
        // from the fixed list above.
        auto rs = query(std::string("SELECT count(*) FROM ") + t + " WHERE plant_name = :p",
                        {{"p", kPlant}});
        EXPECT_GT(rs.rows[0][0].as_long(), 0) << t;
    }
    // The tracking sheet's feed name query finds the feed of the archived scheme.
    std::vector<Value> out;
    // select_into returns 0 for exactly one row. The key of feed_table is plant, series, feed_code
    // and limit_type, so with limit_type fixed there is one row per feed code, and the inner
    // select has to lead to just one feed.
    ASSERT_EQ(
        sqlca.select_into(
            "SELECT feed_name FROM feed_table WHERE plant_name = :a1 AND prj_name = :a2 AND "
            "limit_type = 'D' AND feed_code IN (SELECT feed_code FROM prj_table WHERE "
            "plant_name = :a3 AND prj_name = :a4)",
            {{"a1", kPlant}, {"a2", "肉鸡前期料"}, {"a3", kPlant}, {"a4", "肉鸡前期料"}}, out),
        0)
        << sqlca.SQLErrText;
    EXPECT_FALSE(out[0].as_string().empty());
}

// For tests that need a real path: each one gets an empty temporary directory and opens its own
// connections there.
class DatabaseFileTest : public ::testing::Test {
  protected:
    test_support::TempDir temp;
    // Refers into temp, which therefore has to be declared before it.
    const std::filesystem::path& dir = temp.path();
};

TEST_F(DatabaseFileTest, ANewFileGetsTheDemoOnceAndIsReopenedAsItIs) {
    std::string path = (dir / "feedmill.db").string();
    auto schemes = [](db::Transaction& t) {
        std::vector<Value> out;
        EXPECT_EQ(t.select_into("SELECT count(*) FROM vuto_m_table", {}, out), 0);
        return out.at(0).as_long();
    };
    int64_t first = 0;
    {
        // Lives in a block of its own, so that this connection is gone before the file is opened
        // again.
        db::Transaction sqlca;
        db::open_database(sqlca, path, true);
        first = schemes(sqlca);
        EXPECT_GT(first, 0);
        std::vector<Value> out;
        ASSERT_EQ(sqlca.select_into("PRAGMA journal_mode", {}, out), 0);
        EXPECT_EQ(out.at(0).as_string(), "wal");
        // Takes away exactly one scheme, a trace that creating or filling the file anew would wipe
        // out.
        ASSERT_EQ(sqlca.execute("DELETE FROM vuto_m_table WHERE prj_num = 1"), 0);
        // Without the commit the delete would be lost with the connection, and the count after
        // reopening would be first again.
        ASSERT_EQ(sqlca.commit(), 0);
    }
    db::Transaction again;
    // Asks for the demo a second time; for a file that already exists the request must have no
    // effect.
    db::open_database(again, path, true);
    EXPECT_EQ(schemes(again), first - 1)
        << "an existing database is neither recreated nor refilled";
}

TEST_F(DatabaseFileTest, AFileThatIsNoDatabaseIsARuntimeError) {
    std::string path = (dir / "not_a.db").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("this is a text file, long enough to look like a header of some sort........",
                   f);
        // Closing writes out the buffered text, so the file has its content before it is opened as
        // a database.
        std::fclose(f);
    }
    db::Transaction sqlca;
    EXPECT_THROW(db::open_database(sqlca, path, false), rt::RuntimeError);
    // After the exception the transaction must not be left with a half-opened connection.
    EXPECT_FALSE(sqlca.connected());
}

TEST_F(DatabaseFileTest, AnExistingFileThatIsNotOursIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* name;
        // Creates the file at the given path. An ASSERT inside it leaves only the function itself,
        // not the test.
        std::function<void(const std::string&)> make;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::binary); },
         "不是本系统的数据库文件"},
        {"text",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << "just some text\n"; },
         "不是本系统的数据库文件"},
        {"another program's database",
         [](const std::string& p) {
             // Goes out of scope at the end of the function, so the foreign database is closed
             // before its bytes are read for comparison.
             db::Transaction other;
             ASSERT_EQ(other.connect(p), 0);
             ASSERT_EQ(other.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)"), 0);
             ASSERT_EQ(other.execute("INSERT INTO notes VALUES (1, 'keep me')"), 0);
             ASSERT_EQ(other.commit(), 0);
         },
         "不是本系统的数据库文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "other.db";
        // All cases share one name, and connecting to a leftover file would mix the content of two
        // cases.
        std::filesystem::remove(path);
        c.make(path.string());
        const std::string before = test_support::read_file(path);
        db::Transaction sqlca;
        try {
            // Asks for the demo rows as well, the call with the most to write if the file were
            // taken for a new one.
            db::open_database(sqlca, path.string(), true);
            ADD_FAILURE() << "opened";
        } catch (const rt::RuntimeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The refusal must arrive with its own message and not inside the general text for a
            // failed open.
            EXPECT_EQ(std::string(e.what()).find("无法打开数据库"), std::string::npos);
        }
        EXPECT_FALSE(sqlca.connected());
        EXPECT_EQ(test_support::read_file(path), before);
        // sqlca is still alive at this point, so the failed open itself must have closed the
        // connection and left no extra files beside the database.
        EXPECT_EQ(temp.files(), std::vector<std::string>{"other.db"}) << "no journal left";
    }
}

TEST_F(DatabaseFileTest, AReadOnlyDatabaseIsReportedAtOnce) {
    // Permission bits do not bind the superuser, for whom the open below would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    const auto path = dir / "feedmill.db";
    {
        // Creates a valid database first and closes it, so that the missing write permission is
        // the only thing that can go wrong afterwards.
        db::Transaction sqlca;
        db::open_database(sqlca, path.string(), false);
    }
    const auto before = temp.files();
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    db::Transaction sqlca;
    try {
        db::open_database(sqlca, path.string(), false);
        ADD_FAILURE() << "opened";
    } catch (const rt::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("数据库只读"), std::string::npos) << e.what();
    }
    // The failed open must not leave a log or journal file next to the database.
    EXPECT_EQ(temp.files(), before);
}

TEST_F(DatabaseFileTest, ANameIsAFileNameNotAnAddress) {
    const auto old = std::filesystem::current_path();
    // The name under test is relative, so the file it creates lands in the current directory,
    // which has to be the temporary one.
    std::filesystem::current_path(dir);
    {
        db::Transaction sqlca;
        // Read as an SQLite URI, this would be an in-memory database and no file would appear. The
        // check at the end looks for a file with the whole text as its name.
        db::open_database(sqlca, "file:plant.db?mode=memory", false);
        EXPECT_TRUE(sqlca.has_table("vuto_m_table"));
    }
    // The current directory belongs to the whole process, so later tests would otherwise run from
    // a deleted directory.
    std::filesystem::current_path(old);
    EXPECT_TRUE(std::filesystem::exists(dir / "file:plant.db?mode=memory"));
}

TEST_F(DatabaseFileTest, DefaultPathLiesInTheUsersDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // A copy is needed because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    std::string path = db::default_database_path();
    // An unset variable differs from an empty one, so it is removed again rather than set to an
    // empty text. This happens before the checks, so a failing check cannot leave the environment
    // changed.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(path, (dir / "feedmill" / "feedmill.db").string());
    // Nothing in the test creates the folder, so asking for the default path must do so; SQLite
    // itself does not create missing directories.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "feedmill"));
}

}  // namespace
