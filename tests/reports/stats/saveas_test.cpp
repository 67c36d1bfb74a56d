// The purchase statistics report's save command in the grid's formats: the text formats write
// its purchases and then its months, the one-table formats the purchases alone.

#include <gtest/gtest.h>

#include "tests/grid/saveas/dbf_reader.h"
#include "tests/reports/stats/stats_fixture.h"

namespace app::testing {
namespace {

class StatsSave : public StatsFixture {
  protected:
    // The save command with `name` chosen in the test folder; answers the file's bytes.
    std::string save(w_inventmat_graph_broz& w, const std::string& name) {
        save_with_the_command(w, file(name));
        return test_support::read_file(file(name));
    }
};

TEST_F(StatsSave, TheTextFormatsHoldThePurchasesAndThenTheMonths) {
    purchases(3);
    w_inventmat_graph_broz& w = open_report();
    EXPECT_EQ(save(w, "统计.txt"),
              "编号\t原料代码\t原料名称\t单位\t采购价格\t采购量\t日期\t原料单位\t"
              "折合原料单位的数量\r\n"
              "A101\t101\t玉米\t吨\t2600\t10\t2026-11-05\t吨\t10\r\n"
              "A101\t101\t玉米\t千克\t2.7\t3000\t2026-11-20\t吨\t3\r\n"
              "A101\t101\t玉米\t吨\t2650.5\t4\t2026-12-02\t吨\t4\r\n"
              "\r\n"
              "月份\t采购量\t采购金额\r\n"
              "2026-11\t13\t34100\r\n"
              "2026-12\t4\t10602\r\n");
    const std::string csv = save(w, "统计.csv");
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF编号,原料代码,原料名称,", 0), 0u) << csv;
    EXPECT_NE(csv.find("\r\n\r\n月份,采购量,采购金额\r\n2026-11,13,34100\r\n"), std::string::npos)
        << csv;
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(StatsSave, DbaseHoldsThePurchases) {
    purchases(3);
    w_inventmat_graph_broz& w = open_report();
    std::string error;
    const dw::saveas::test::DbfFile dbf = dw::saveas::test::read_dbf(save(w, "统计.dbf"), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(dbf.records.size(), 3u);
    EXPECT_EQ(dbf.fields.at(0).name, "MATERIAL_T");
    EXPECT_EQ(dbf.records[2][6], "2026-12-02");
    EXPECT_EQ((std::vector<int>{dbf.year, dbf.month, dbf.day}), (std::vector<int>{26, 12, 21}));
    EXPECT_TRUE(services->boxes.empty());
}

}  // namespace
}  // namespace app::testing
