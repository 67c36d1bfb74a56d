// Every connection opened on a database file has its own report work tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/open_database.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(WorkTables, EachConnectionHasItsOwn) {
    test_support::TempDir temp;
    const std::string path = temp.file("plant.db");
    db::Transaction a, b;
    db::open_database(a, path, false);
    db::open_database(b, path, false);
    auto labels = [](db::Transaction& t, const char* table) {
        db::ResultSet rs;
        EXPECT_EQ(t.query(std::string("SELECT prj_name FROM ") + table, {}, rs), 0);
        std::vector<std::string> out;
        for (const auto& row : rs.rows) out.push_back(row.at(0).as_string());
        return out;
    };
    for (const char* table : {"me_tmp_table", "tmp_table"}) {
        SCOPED_TRACE(table);
        const std::string insert =
            std::string("INSERT INTO ") + table + " (labelname, prj_name) VALUES ('11x', :p)";
        ASSERT_EQ(a.execute(insert, {{"p", "  1 \r\n甲"}}), 0);
        ASSERT_EQ(a.commit(), 0);
        ASSERT_EQ(b.execute(insert, {{"p", "  2 \r\n乙"}}), 0);
        ASSERT_EQ(b.commit(), 0);
        EXPECT_EQ(labels(a, table), std::vector<std::string>{"  1 \r\n甲"});
        EXPECT_EQ(labels(b, table), std::vector<std::string>{"  2 \r\n乙"});
    }
    // A connection opened again starts with empty work tables.
    a.disconnect();
    db::open_database(a, path, false);
    EXPECT_TRUE(labels(a, "me_tmp_table").empty());
}

}  // namespace
