// The usage report's save command in the grid's formats: the columns are headed by the texts
// printed above them (the hidden code by its own hidden heading), never by the columns' names.

#include <gtest/gtest.h>

#include "tests/reports/usage/usage_fixture.h"

namespace app::testing {
namespace {

class UsageSave : public UsageFixture {
  protected:
    // The save command with `name` chosen in the test folder; answers the file's bytes.
    std::string save(w_invent_matall_1& w, const std::string& name) {
        save_with_the_command(w, file(name));
        return test_support::read_file(file(name));
    }
};

TEST_F(UsageSave, TheColumnsAreHeadedByTheirPrintedHeadings) {
    uses(2);
    w_invent_matall_1& w = open();
    EXPECT_EQ(save(w, "使用.txt"),
              "原料代码\t编号\t原料名称\t单位\t价格\t用量\t日期\r\n"
              "1001\tA1001\t玉米\t吨\t1234.5\t0\t2003-03-05\r\n"
              "1002\tA1002\t豆粕\t吨\t3600\t12\t2003-03-06\r\n");
    const std::string csv = save(w, "使用.csv");
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF原料代码,编号,原料名称,单位,价格,用量,日期\r\n", 0), 0u) << csv;
    const std::string html = save(w, "使用.htm");
    EXPECT_NE(html.find("<tr><th>原料代码</th><th>编号</th><th>原料名称</th><th>单位</th>"
                        "<th>价格</th><th>用量</th><th>日期</th></tr>"),
              std::string::npos)
        << html;
    EXPECT_TRUE(services->boxes.empty());
}

}  // namespace
}  // namespace app::testing
