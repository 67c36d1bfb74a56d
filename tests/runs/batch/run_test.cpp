// The batch run: copying the month's data into the selected schemes, storing them, re-costing
// or re-optimising them, the result text and the printed reports.

#include <gtest/gtest.h>

#include <stdexcept>

#include "batch_fixture.h"
#include "platform/grid/engine/print_hook.h"
#include "platform/db/open_database.h"
#include "platform/grid/syntax/dataobjects.h"
#include "platform/runtime/headless_services.h"

namespace runs_testing {
namespace {

using app::w_month_sel_bprj;

// A printer that records the jobs and, per printed grid, the scheme of its report.
class RecordingPrinter : public dw::Printer {
  public:
    int print(dw::Grid&) override { return 1; }
    long open_job(std::string_view name) override {
        names.emplace_back(name);
        return ++opened;
    }
    int print_into(long job, dw::Grid& grid) override {
        EXPECT_EQ(job, opened);
        printed.push_back(&grid);
        return 1;
    }
    int close_job(long job) override {
        EXPECT_EQ(job, opened);
        ++closed;
        return 1;
    }
    std::vector<std::string> names;
    std::vector<dw::Grid*> printed;
    long opened = 0;
    int closed = 0;
};

class RunTest : public BatchFixture {
  protected:
    RunTest() { dw::set_printer(&printer); }
    ~RunTest() override { dw::set_printer(nullptr); }

    // Opens the sheet, selects the schemes, sets the choices and runs.
    w_month_sel_bprj& run(const std::vector<std::string>& schemes, bool optimise,
                          bool print = false) {
        w_month_sel_bprj* w = open_sheet();
        EXPECT_NE(w, nullptr);
        select(*w, schemes);
        (optimise ? w->rb_3 : w->rb_4).click();
        (print ? w->rb_2 : w->rb_1).click();
        w->cb_3.click();
        return *w;
    }

    std::optional<double> stored(const std::string& column, const std::string& prj, long code) {
        return numbers("SELECT " + column +
                           " FROM material_table WHERE plant_name = :plant AND prj_name = :prj "
                           "AND material_code = :code",
                       {{"plant", plant_name}, {"prj", prj}, {"code", static_cast<int64_t>(code)}})
            .at(0);
    }
    std::optional<double> cost_of(const std::string& prj) {
        return numbers("SELECT prj_cost FROM prj_table WHERE prj_name = :prj", {{"prj", prj}})
            .at(0);
    }

    RecordingPrinter printer;
};

TEST_F(RunTest, ResultLinesAlignNamesByTheirLengthInBytes) {
    // Tabs to column 24 (stops every 8), a Chinese character two wide.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"1234567", "1234567\t\t\t"},
        {"12345678", "12345678\t\t"},
        {"123456789", "123456789\t\t"},
        {"四个汉字", "四个汉字\t\t"},
        {"五个汉字呀", "五个汉字呀\t\t"},
        {"abcdefghijklmnop", "abcdefghijklmnop\t"},
        {"abcdefghijklmnopq", "abcdefghijklmnopq\t"},
        {"十二个汉字十二个汉字十二", "十二个汉字十二个汉字十二"},
        {"十二个汉字十二个汉字十二x", "十二个汉字十二个汉字十二"},
    };
    std::vector<std::string> all;
    for (const auto& [name, shown] : names) {
        simple_scheme(name, 1000);
        all.push_back(name);
    }
    material("system", {.code = 1, .price = 1250});
    w_month_sel_bprj& w = run(all, false);
    std::string want = kHeader;
    for (long r = 1; r <= w.dw_1.RowCount(); ++r) {
        const std::string name = rt::text_or_empty(w.dw_1.GetItemString(r, "prj_name"));
        for (const auto& [n, shown] : names) {
            if (n == name) want += shown + "1000.00\t1250.00\t250.00\r\n";
        }
    }
    EXPECT_EQ(result_text(), want);
}

TEST_F(RunTest, CostsLongerThanTheirFieldAreWrittenWhole) {
    simple_scheme("大方案", 123456.78);
    simple_scheme("小方案", 12345.67);
    material("system", {.code = 1, .price = 1234567.5});
    run({"大方案", "小方案"}, false);
    EXPECT_EQ(result_text(), kHeader +
                                 "大方案\t\t\t123456.78\t1234567.50\t1111110.72\r\n"
                                 "小方案\t\t\t12345.67\t1234567.50\t1222221.83\r\n");
}

TEST_F(RunTest, TheModeFollowsTheFeedCodeAndTheChoice) {
    struct Case {
        double feed_code;
        bool optimise;
        bool line;
    };
    const Case cases[] = {{1, true, true},    {1, false, false},  {0, true, false},
                          {0, false, true},   {-1, true, false},  {-1, false, false},
                          {0.6, true, false}, {0.6, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("feed code " + std::to_string(c.feed_code) +
                     (c.optimise ? " 优化" : " 不优化"));
        restart();
        register_windows();
        record_optimiser(0, 900);
        calls.clear();
        simple_scheme("方案", 1000, c.feed_code);
        material("system", {.code = 1, .price = 1100});
        run({"方案"}, c.optimise);
        const std::string line = c.optimise ? "方案\t\t\t1000.00\t900.00 \t-100.00\r\n"
                                            : "方案\t\t\t1000.00\t1100.00\t100.00\r\n";
        EXPECT_EQ(result_text(), kHeader + (c.line ? line : ""));
        EXPECT_EQ(calls.size(), c.line && c.optimise ? 1u : 0u);
        // Refreshed and stored in every mode.
        EXPECT_EQ(stored("material_price", "方案", 1), 1100);
        // A re-costed scheme keeps its new cost.
        EXPECT_EQ(cost_of("方案"), c.line && !c.optimise ? 1100 : 123);
    }
}

TEST_F(RunTest, TheOptimiserGetsTheSanitisedFlagAndProportionSum) {
    struct Case {
        std::optional<double> calculatedin, persum;
        int flag;
        double sum;
    };
    const std::vector<Case> cases = {
        {1, 0, 1, 0},         {1.7, 100, 1, 100},          {0, 100.5, 0, 100},
        {2, -1, 0, 100},      {-1, std::nullopt, 0, 100},  {std::nullopt, 50, 0, 50},
    };
    std::vector<std::string> all;
    std::vector<OptimiserCall> want;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "方案" + std::to_string(i + 1);
        scheme(name, 2, cases[i].calculatedin, cases[i].persum);
        all.push_back(name);
        want.push_back({kPlant, name, 7, cases[i].flag, cases[i].sum});
    }
    record_optimiser();
    ctx->cmonth = 12;
    w_month_sel_bprj* w = open_sheet();
    ASSERT_NE(w, nullptr);
    select(*w, all);
    w->rb_3.click();
    ctx->cmonth = 7;  // the month as it holds at the time of the run
    w->cb_3.click();
    EXPECT_EQ(calls, want);
}

TEST_F(RunTest, OptimiserFailuresAreListedAndOtherAnswersAddNothing) {
    for (const char* s : {"甲", "乙", "丙", "丁"}) simple_scheme(s, 1000, 1);
    ctx->optimiser = [](sib::Context&, const std::string&, const std::string& scheme, int, int,
                        double, double& cost) {
        cost = 1500;
        return scheme == "甲" ? 1 : scheme == "乙" ? 2 : scheme == "丙" ? 3 : 0;
    };
    run({"甲", "乙", "丙", "丁"}, true);
    // In the list's order: 丁, 丙, 乙, 甲.
    EXPECT_EQ(result_text(), kHeader +
                                 "丁\t\t\t1000.00\t1500.00\t500.00\r\n"
                                 "乙\t\t\t配方方案计算不成功 ！\r\n"
                                 "甲\t\t\t配方原料数据加载错误 ！\r\n");
}

TEST_F(RunTest, CopiesTheCopiedPositionsOfTheFirstMatchingMonthRow) {
    simple_scheme("方案", 1000);
    material("方案", {.code = 2, .price = 500, .rper = 0});
    exec("UPDATE material_table SET material_name = '方案原料', material_type = '能量', "
         "material_dec = 2, material_sort = 1, material_per = 55, material_lper = 1, "
         "material_uper = 99, ele_1 = 0.1, ele_150 = 0.2, ele_200 = 0.3 WHERE prj_name = '方案'");
    material("system", {.code = 1, .price = 2.5, .unit = "千克", .rper = 33}, 11);
    material("system", {.code = 1, .price = 7, .unit = "克", .rper = 44}, 12);
    exec("UPDATE material_table SET material_name = '月原料', material_type = '蛋白', "
         "material_dec = 4, material_sort = 9, material_per = 66, ele_1 = 1.5, ele_150 = 2.5, "
         "ele_200 = 3.5 WHERE prj_name = 'system'");

    w_month_sel_bprj* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // A month source in which raw material 1 stands twice, month 11 first.
    std::string text = dw::read_dataobject("dw_bmonth_source");
    const std::string month = "material_table.material_month = :mmonth ORDER BY "
                              "material_table.material_code ASC";
    ASSERT_NE(text.find(month), std::string::npos);
    text.replace(text.find(month), month.size(),
                 "material_table.material_month >= 11 ORDER BY material_table.material_code "
                 "ASC, material_table.material_month ASC");
    ASSERT_EQ(w->dw_2.Create(text), 1);
    select(*w, {"方案"});
    w->cb_3.click();

    db::ResultSet rs;
    ASSERT_EQ(ctx->sqlca.query(
                  "SELECT material_code, material_name, plant_name, prj_name, material_month, "
                  "material_type, material_unit, material_price, material_rper, ele_1, ele_150, "
                  "ele_200, material_dec, material_sort, material_per, material_lper, "
                  "material_uper FROM material_table WHERE prj_name = '方案' ORDER BY "
                  "material_code",
                  {}, rs),
              0);
    ASSERT_EQ(rs.rows.size(), 2u);
    auto text_of = [](const std::vector<rt::Value>& row) {
        std::string line;
        for (const auto& v : row) line += (v.is_null() ? "-" : rt::String(v)) + "|";
        return line;
    };
    // Positions 7 (unit), 8 (price) and 10..209 (contents) come from the month-11 row; the
    // key, name, type, result proportion and the columns the grids do not hold stay.
    EXPECT_EQ(text_of(rs.rows[0]),
              "1|方案原料|" + kPlant + "|方案|12|能量|千克|2.5|100|1.5|2.5|3.5|2|1|55|1|99|");
    // A raw material missing from the month source keeps every value.
    EXPECT_EQ(text_of(rs.rows[1]),
              "2|方案原料|" + kPlant + "|方案|12|能量|吨|500|0|0.1|0.2|0.3|2|1|55|1|99|");
    // The new cost counts the price per kilogram per tonne.
    EXPECT_EQ(result_text(), kHeader + "方案\t\t\t1000.00\t2500.00\t1500.00\r\n");
}

TEST_F(RunTest, EveryRunCopiesTheMonthDataAsStoredNow) {
    simple_scheme("方案", 1000);
    material("system", {.code = 1, .price = 1100});
    w_month_sel_bprj* w = open_sheet();
    ASSERT_NE(w, nullptr);
    select(*w, {"方案"});
    exec("UPDATE material_table SET material_price = 1300 WHERE prj_name = 'system'");
    w->cb_3.click();
    EXPECT_EQ(stored("material_price", "方案", 1), 1300);
    EXPECT_EQ(result_text(), kHeader + "方案\t\t\t1000.00\t1300.00\t300.00\r\n");
}

TEST_F(RunTest, AFailedStoreIsRolledBackListedAndNeitherOptimisedNorPrinted) {
    for (bool optimise : {true, false}) {
        SCOPED_TRACE(optimise ? "优化" : "不优化");
        restart();
        register_windows();
        record_optimiser();
        calls.clear();
        printer = RecordingPrinter();
        simple_scheme("好方案", 1000, optimise ? 1 : 0);
        simple_scheme("坏方案", 1000, optimise ? 1 : 0);
        material("system", {.code = 1, .price = 1200});
        exec("CREATE TRIGGER refuse BEFORE UPDATE ON material_table WHEN old.prj_name = '坏方案' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        run({"好方案", "坏方案"}, optimise, true);
        const std::string good = optimise ? "好方案\t\t\t1000.00\t2000.00\t1000.00\r\n"
                                          : "好方案\t\t\t1000.00\t1200.00\t200.00\r\n";
        // In the list's order: 坏方案 (U+574F) before 好方案 (U+597D).
        EXPECT_EQ(result_text(), kHeader + "坏方案\t\t\t配方原料数据存储错误 ！\r\n" + good);
        EXPECT_EQ(stored("material_price", "坏方案", 1), 1000);
        EXPECT_EQ(cost_of("坏方案"), 123);
        EXPECT_EQ(stored("material_price", "好方案", 1), 1200);
        EXPECT_EQ(calls.size(), optimise ? 1u : 0u);
        EXPECT_EQ(printer.printed.size(), 1u);
        EXPECT_TRUE(services->boxes.empty());
    }
}

TEST_F(RunTest, PointerAndPrintJobAreRestoredWhenTheRunEndsInAnError) {
    simple_scheme("甲方案", 1000, 1);
    simple_scheme("乙方案", 1000, 1);
    ctx->optimiser = [](sib::Context&, const std::string&, const std::string& scheme, int, int,
                        double, double& cost) -> int {
        if (scheme == "甲方案") throw std::runtime_error("optimiser failed");
        cost = 1000;
        return 0;
    };
    run({"甲方案", "乙方案"}, true, true);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "应用程序运行错误");
    EXPECT_EQ(services->pointer, rt::Pointer::Arrow);
    EXPECT_EQ(printer.opened, 1);
    EXPECT_EQ(printer.closed, 1);
    // 乙方案 comes first in the list and was done before the error.
    EXPECT_EQ(result_text(), kHeader + "乙方案\t\t\t1000.00\t1000.00\t0.00\r\n");
}

TEST_F(RunTest, PrintsEachResultIntoOneJobOnlyWhenAsked) {
    simple_scheme("甲方案", 1000, 1);
    simple_scheme("乙方案", 1000, 0);
    record_optimiser();
    w_month_sel_bprj& w = run({"甲方案", "乙方案"}, true, true);
    EXPECT_EQ(printer.names, std::vector<std::string>{"Mivo5000"});
    EXPECT_EQ(printer.closed, 1);
    EXPECT_EQ(printer.printed, std::vector<dw::Grid*>{&w.dw_hp});
    EXPECT_EQ(services->pointers,
              (std::vector<rt::Pointer>{rt::Pointer::HourGlass, rt::Pointer::Arrow}));

    w.rb_4.click();
    w.cb_3.click();
    EXPECT_EQ(printer.opened, 2);
    EXPECT_EQ(printer.printed.back(), &w.dw_hidewin);
    EXPECT_EQ(w.dw_hidewin.RowCount(), 1);

    // 不打印: no job, no report retrieved.
    w.rb_1.click();
    w.dw_hidewin.Reset();
    w.cb_3.click();
    EXPECT_EQ(printer.opened, 2);
    EXPECT_EQ(w.dw_hidewin.RowCount(), 0);

    // Nothing selected: the header, and with 批打印 an empty job.
    w.cb_2.click();
    w.rb_2.click();
    w.cb_3.click();
    EXPECT_EQ(result_text(), kHeader);
    EXPECT_EQ(printer.opened, 3);
    EXPECT_EQ(printer.closed, 3);
    EXPECT_EQ(printer.printed.size(), 2u);
}

TEST_F(RunTest, ASecondRunStartsTheTextAgainInTheSameWindow) {
    simple_scheme("方案", 1000);
    material("system", {.code = 1, .price = 1100});
    w_month_sel_bprj& w = run({"方案"}, false);
    sib::w_batret_month* first = sib::w_batret_month::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent_window(), &w);
    w.cb_3.click();
    EXPECT_EQ(sib::w_batret_month::instance(), first);
    EXPECT_EQ(result_text(), kHeader + "方案\t\t\t1100.00\t1100.00\t0.00\r\n");
    first->Close();
    w.cb_3.click();
    ASSERT_NE(sib::w_batret_month::instance(), nullptr);
    EXPECT_EQ(result_text(), kHeader + "方案\t\t\t1100.00\t1100.00\t0.00\r\n");
}

TEST_F(RunTest, ReoptimisesWithTheFormulaOptimiser) {
    // The scheme of the optimiser's tests: M1 1000, M2 3000, nutrient 1 at least 20.
    scheme("方案A");
    material("方案A", {.code = 1, .price = 1200, .contents = {{"ele_1", 10}}, .rper = 50});
    material("方案A", {.code = 2, .price = 3000, .contents = {{"ele_1", 40}}, .rper = 50});
    nutrient_of("方案A", 1, "ele_1", "feed_1");
    standard("方案A", "D", {{"feed_1", 20}});
    material("system", {.code = 1, .price = 1000, .contents = {{"ele_1", 10}}});
    material("system", {.code = 2, .price = 3000, .contents = {{"ele_1", 40}}});
    run({"方案A"}, true);
    EXPECT_EQ(result_text(), kHeader + "方案A\t\t\t2100.00\t1666.67\t-433.33\r\n");
    EXPECT_NEAR(*stored("material_rper", "方案A", 1), 200.0 / 3, 1e-6);
    EXPECT_NEAR(*cost_of("方案A"), 1000 + 2000.0 / 3, 1e-6);
}

}  // namespace
}  // namespace runs_testing

namespace runs_testing {
namespace {

// The demo plant's two formula schemes are re-optimised with their own data.
TEST(DemoRun, ReoptimisesTheDemoSchemes) {
    dw::set_dataobject_path({std::string(FM_SOURCE_DIR) + "/dataobjects"});
    sib::Context ctx(std::make_unique<rt::HeadlessServices>());
    db::open_database(ctx.sqlca, ":memory:", true);
    ctx.cplant = "示范饲料厂";
    ctx.cmonth = 12;
    sib::w_batret_month::register_class(ctx);
    auto* w = dynamic_cast<app::w_month_sel_bprj*>(
        ctx.runtime.Open(std::make_unique<app::w_month_sel_bprj>(ctx)));
    ASSERT_NE(w, nullptr);
    w->cb_1.click();
    w->rb_3.click();
    w->cb_3.click();
    const std::string text = sib::w_batret_month::instance()->mle_1.Text();
    EXPECT_EQ(text.find("！"), std::string::npos) << text;
    EXPECT_NE(text.find("肉鸡前期料"), std::string::npos) << text;
    EXPECT_NE(text.find("育肥猪料"), std::string::npos) << text;
}

}  // namespace
}  // namespace runs_testing
