// The report command: every row of both work tables against hand-computed values, the scheme
// labels, the refusals that leave both tables and the transaction as they were, a failing
// insert, the price popup and the opening of the report sheet.

#include <gtest/gtest.h>

#include <functional>

#include "tests/sheet/commands/commands_fixture.h"
#include "tests/support/window_layout.h"

namespace app::testing {
namespace {

// One row of a work table: labelname, val, the price (me_tmp_table) or unit (tmp_table) and
// labelno; the scheme label is checked per block.
struct Line {
    // The two leading digits are part of the stored name and fix the line's place when rows are
    // sorted by it.
    const char* labelname;
    double val;
    // The kind of value held here picks the comparison in expect_lines: a number is compared with
    // a tolerance, anything else as text.
    rt::Value third;
    long labelno;
};

// One scheme's block in both tables. The lines of each vector must stand in labelname order,
// because they are matched to the rows by position.
struct Scheme {
    const char* label;
    std::vector<Line> materials;
    std::vector<Line> costs;
};

// The rows of one scheme in `rows` from `first` on, in labelname order.
void expect_lines(const std::vector<std::vector<rt::Value>>& rows, size_t first, const char* label,
                  const std::vector<Line>& want) {
    // Stops the helper before it indexes past the end when rows are missing. A fatal assertion
    // returns from this function only, so the caller goes on to the next block.
    ASSERT_GE(rows.size(), first + want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& r = rows[first + i];
        const Line& w = want[i];
        SCOPED_TRACE(w.labelname);
        EXPECT_EQ(rt::text_or_empty(r[0]), w.labelname);
        // Null is ruled out before the conversion, so that an empty value is reported as such and
        // not taken for a figure.
        ASSERT_FALSE(r[1].is_null());
        EXPECT_NEAR(r[1].as_double(), w.val, 1e-9);
        if (w.third.is_number()) {
            ASSERT_FALSE(r[2].is_null());
            EXPECT_NEAR(r[2].as_double(), w.third.as_double(), 1e-9);
        } else {
            EXPECT_EQ(rt::text_or_empty(r[2]), w.third.as_string());
        }
        EXPECT_EQ(rt::text_or_empty(r[3]), label);
        EXPECT_EQ(rt::long_or_zero(r[4]), w.labelno);
    }
}

// The five columns come in the order expect_lines indexes them, 0 to 4. Sorting by prj_name first
// keeps each scheme's rows together, and the labelname prefix then orders them within the scheme.
const char* const kMaterialRows =
    "SELECT labelname, val, material_price, prj_name, labelno FROM me_tmp_table ORDER BY "
    "prj_name, labelname";
// The same column positions as kMaterialRows, with the unit in place of the price, so one helper
// can check both tables.
const char* const kCostRows =
    "SELECT labelname, val, element_price, prj_name, labelno FROM tmp_table ORDER BY prj_name, "
    "labelname";

class ReportCommand : public CommandsFixture {
  protected:
    // Walks both result sets with an offset for each, moving on by the lines each scheme expects.
    // The schemes must be passed in the order of their labels, which is the order of the queries
    // and not that of ticking.
    void expect_tables(const std::vector<Scheme>& schemes) {
        const auto materials = rows_of(ctx->sqlca, kMaterialRows);
        const auto costs = rows_of(ctx->sqlca, kCostRows);
        size_t m = 0, c = 0;
        for (const Scheme& s : schemes) {
            SCOPED_TRACE(s.label);
            expect_lines(materials, m, s.label, s.materials);
            expect_lines(costs, c, s.label, s.costs);
            m += s.materials.size();
            c += s.costs.size();
        }
        // The offsets now equal the number of expected rows, so a surplus row of an unexpected
        // scheme, or one left from an earlier run, fails here.
        EXPECT_EQ(materials.size(), m);
        EXPECT_EQ(costs.size(), c);
    }
    // Rows written by an earlier run, committed.
    void earlier_run() {
        // The two names and the label 旧方案 belong to no scheme of report_plant, so these rows can't
        // be mistaken for output of the command under test.
        exec("INSERT INTO me_tmp_table VALUES ('11旧', 1, 1, '旧方案', 1)");
        exec("INSERT INTO tmp_table VALUES ('11盘重和', 100, 'kg', '旧方案', 0)");
    }
    // Both tables (the sheet connection's own) hold the earlier run's rows, also after the
    // connection commits whatever it has open: nothing of the command was pending.
    void expect_earlier_rows() {
        ASSERT_EQ(ctx->sqlca.commit(), 0);
        const auto m = rows_of(ctx->sqlca, kMaterialRows);
        const auto c = rows_of(ctx->sqlca, kCostRows);
        // Exactly one row in each table shows two things at once: the old row was not deleted and
        // no new one was added.
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(rt::text_or_empty(m[0][0]), "11旧");
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(rt::text_or_empty(c[0][3]), "旧方案");
    }
};

// Proportion mode with prices, the price row shown per 吨: amounts become kilograms per batch
// rounded to each raw material's decimals, prices go in per kilogram unrounded.
TEST_F(ReportCommand, ProportionModeWithPrices) {
    report_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr) << box_texts()[0];
    // The price row is row 1 and now shows prices per 吨. The report must divide them back: 2650
    // per 吨 becomes 2.65 per kilogram.
    w->ddlb_1.user_select(1);  // 吨
    ASSERT_NEAR(cell(*w, 1, kCorn), 2650, 1e-9);
    // Ticked in the opposite order to the one expected below. The label of 5 starts with blanks,
    // which sort before the 3 of 317.
    tick(*w, {317, 5});
    answer_prices(0);
    services->boxes.clear();
    w->cb_5.click();
    EXPECT_TRUE(services->boxes.empty()) << box_texts()[0];
    EXPECT_EQ(w->printwithprice, 0);
    // selnum is the number of schemes reported, not a row or a scheme number.
    EXPECT_EQ(w->selnum, 2);
    const rt::Value kg("kg"), bt("元/盘"), t("元/吨"), mj("MJ/kg"), pc("%");
    expect_tables({{"  5 \r\n甲",
                    {{"11玉米", 300, 2.65, 1},
                     {"12豆粕", 125, 3.6, 1},
                     {"13麸皮", 50, 1.9, 1},
                     {"14预混料", 20, 12.0, 2},
                     {"15食盐", 5, 0.9, 2},
                     {"16小宗料合计", 25, -1.0, 4},
                     {"17小宗料", 25, -1.0, 3},
                     {"18大宗料合计", 475, -1.0, 3},
                     {"19盘重和", 500, -1.0, 3}},
                    {{"11盘重和", 500, kg, 0},
                     {"12盘价", 1584.5, bt, 0},
                     {"13吨价", 3169, t, 0},
                     {"14生产费用", 50, t, 0},
                     {"15其它费用", 30, t, 0},
                     {"16总成本", 3249, t, 0},
                     {"17销价", 3500, t, 0},
                     {"18利润", 251, t, 0},
                     {"20代谢能", 2.677, mj, 2},
                     {"21粗蛋白", 17.88, pc, 2},
                     {"22钙", 0.51, pc, 1},
                     {"23总磷", 0.49, pc, 1},
                     {"24钙磷和", 1.00, pc, 1}}},
                   {"317 \r\n丙",
                    {{"11玉米", 155.86, 2.65, 1},
                     {"12豆粕", 50.25, 3.6, 1},
                     {"13麸皮", 31.4, 1.9, 1},
                     {"14预混料", 10, 12.0, 2},
                     {"15食盐", 2.5, 0.9, 2},
                     {"16小宗料合计", 12.5, -1.0, 4},
                     {"17小宗料", 12.5, -1.0, 3},
                     {"18大宗料合计", 237.5, -1.0, 3},
                     {"19盘重和", 250, -1.0, 3}},
                    {{"11盘重和", 250, kg, 0},
                     {"12盘价", 775.82, bt, 0},
                     {"13吨价", 3103.29, t, 0},
                     {"14生产费用", 0, t, 0},
                     {"15其它费用", 0, t, 0},
                     {"16总成本", 3103.29, t, 0},
                     {"17销价", 0, t, 0},
                     {"18利润", -3103.29, t, 0},
                     {"20代谢能", 2.67, mj, 2},
                     {"21粗蛋白", 16.32, pc, 2},
                     {"22钙", 0.49, pc, 1},
                     {"23总磷", 0.49, pc, 1},
                     {"24钙磷和", 0.98, pc, 1}}}});
    // `report` holds what the opened report window saw: how often it was opened, and the scheme
    // count and price choice the sheet had set by then.
    EXPECT_EQ(report.opened, 1);
    EXPECT_EQ(report.selnum, 2);
    EXPECT_EQ(report.printwithprice, 0);
}

// Batch-weight mode without prices: the cells are kilograms already; every material price is
// 0, the totals keep -1.
TEST_F(ReportCommand, BatchWeightModeWithoutPrices) {
    report_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // The switch converts the cells in place, so 55 % of corn in scheme 42's 1000 kg batch reads
    // 550 from here on. Multiplying by the batch weight again would give wrong amounts.
    w->rb_2.click();
    ASSERT_EQ(w->selinst, 1);
    ASSERT_DOUBLE_EQ(cell(*w, row_of(*w, 42), kCorn), 550);
    tick(*w, {2024, 42});
    // Answer 1 leaves the prices out of the material lines.
    answer_prices(1);
    w->cb_5.click();
    EXPECT_EQ(w->printwithprice, 1);
    const rt::Value kg("kg"), bt("元/盘"), t("元/吨"), mj("MJ/kg"), pc("%");
    // Leaving out prices affects me_tmp_table alone; the cost lines are still worked out from the
    // real ones. For 42 that is 1457.5 + 1080 + 199.5 + 420 + 9 = 3166 for 1000 kg. For 2024 a 100
    // kg batch costs 323.45, so a ton costs 3234.5, the total with 40 of expenses is 3274.5 and
    // the profit 3400 - 3274.5 = 125.5. The last line of 2024 is rounded from the unrounded sum:
    // 1.12, although the two lines above it read 0.58 and 0.55.
    expect_tables({{" 42 \r\n乙",
                    {{"11玉米", 550, 0.0, 1},
                     {"12豆粕", 300, 0.0, 1},
                     {"13麸皮", 105, 0.0, 1},
                     {"14预混料", 35, 0.0, 2},
                     {"15食盐", 10, 0.0, 2},
                     {"16小宗料合计", 45, -1.0, 4},
                     {"17小宗料", 45, -1.0, 3},
                     {"18大宗料合计", 955, -1.0, 3},
                     {"19盘重和", 1000, -1.0, 3}},
                    {{"11盘重和", 1000, kg, 0},
                     {"12盘价", 3166, bt, 0},
                     {"13吨价", 3166, t, 0},
                     {"14生产费用", 0, t, 0},
                     {"15其它费用", 0, t, 0},
                     {"16总成本", 3166, t, 0},
                     {"17销价", 0, t, 0},
                     {"18利润", -3166, t, 0},
                     {"20代谢能", 2.641, mj, 2},
                     {"21粗蛋白", 19.73, pc, 2},
                     {"22钙", 0.47, pc, 1},
                     {"23总磷", 0.50, pc, 1},
                     {"24钙磷和", 0.97, pc, 1}}},
                   {"2024\r\n丁",
                    {{"11玉米", 50, 0.0, 1},
                     {"12豆粕", 30, 0.0, 1},
                     {"13麸皮", 15, 0.0, 1},
                     {"14预混料", 4.5, 0.0, 2},
                     {"15食盐", 0.5, 0.0, 2},
                     {"16小宗料合计", 5, -1.0, 4},
                     {"17小宗料", 5, -1.0, 3},
                     {"18大宗料合计", 95, -1.0, 3},
                     {"19盘重和", 100, -1.0, 3}},
                    {{"11盘重和", 100, kg, 0},
                     {"12盘价", 323.45, bt, 0},
                     {"13吨价", 3234.5, t, 0},
                     {"14生产费用", 40, t, 0},
                     {"15其它费用", 0, t, 0},
                     {"16总成本", 3274.5, t, 0},
                     {"17销价", 3400, t, 0},
                     {"18利润", 125.5, t, 0},
                     {"20代谢能", 2.54, mj, 2},
                     {"21粗蛋白", 20.01, pc, 2},
                     {"22钙", 0.58, pc, 1},
                     {"23总磷", 0.55, pc, 1},
                     {"24钙磷和", 1.12, pc, 1}}}});
    EXPECT_EQ(report.printwithprice, 1);
}

TEST_F(ReportCommand, SchemeLabelsAreFourCharactersBeforeTheLineBreak) {
    report_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // A number past 16 bits keeps all its digits.
    w->dw_1.SetItem(row_of(*w, 2024), "prj_num", static_cast<int64_t>(70000));
    // The row that held 2024 is now found by its new number, so this has to follow the change.
    // Kept in 16 bits, 70000 would have turned into 4464.
    tick(*w, {5, 42, 317, 70000});
    w->cb_5.click();
    db::ResultSet rs;
    // Numbers of up to three digits are right-aligned in three places and followed by a blank;
    // four digits fill the label and five make it longer. Blanks sort before digits, so these four
    // labels come out in numeric order.
    ASSERT_EQ(ctx->sqlca.query("SELECT DISTINCT prj_name FROM me_tmp_table ORDER BY 1", {}, rs), 0);
    std::vector<std::string> labels;
    for (const auto& r : rs.rows) labels.push_back(rt::text_or_empty(r[0]));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"  5 \r\n甲", " 42 \r\n乙", "317 \r\n丙", "70000\r\n丁"}));
    EXPECT_EQ(w->selnum, 4);
}

TEST_F(ReportCommand, SevenTickedSchemesAreAccepted) {
    report_plant();
    // Three schemes join the four of report_plant to reach seven, the highest count accepted. They
    // are stored before the sheet opens, so that it loads them with the others.
    for (long n : {6, 7, 8}) scheme(n, "方案" + std::to_string(n), 100, {{1, 100}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    tick(*w, {5, 6, 7, 8, 42, 317, 2024});
    services->boxes.clear();
    w->cb_5.click();
    EXPECT_TRUE(services->boxes.empty()) << box_texts()[0];
    EXPECT_EQ(w->selnum, 7);
    EXPECT_EQ(report.selnum, 7);
    // Nine lines for each scheme: five raw materials and four totals.
    EXPECT_EQ(rows_of(ctx->sqlca, kMaterialRows).size(), 7u * 9);
    // Thirteen lines for each scheme: eight for weight and money, 11 to 18, and five for levels,
    // 20 to 24.
    EXPECT_EQ(rows_of(ctx->sqlca, kCostRows).size(), 7u * 13);
}

TEST_F(ReportCommand, WithoutMinorIngredientsTheMinorTotalsAreZero) {
    report_plant();
    // Type 1 marks a bulk raw material, so premix and salt change groups and no minor one is left.
    exec("UPDATE mc_table SET material_stype = 1");
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    tick(*w, {5});
    w->cb_5.click();
    const auto rows = rows_of(ctx->sqlca, kMaterialRows);
    ASSERT_EQ(rows.size(), 9u);
    // The first five rows are the raw materials, whose labelno follows the type. Premix and salt
    // had 2 in the other tests and have 1 here.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rt::long_or_zero(rows[i][4]), 1) << i;
    EXPECT_EQ(rt::text_or_empty(rows[5][0]), "16小宗料合计");
    // The totals of an empty group are written as 0; their lines are neither dropped nor left
    // null.
    EXPECT_DOUBLE_EQ(rows[5][1].as_double(), 0);
    EXPECT_DOUBLE_EQ(rows[6][1].as_double(), 0);
    EXPECT_DOUBLE_EQ(rows[7][1].as_double(), 500);  // all five are bulk now
}

TEST_F(ReportCommand, WithoutRawMaterialsOnlyTheTotalsAreWritten) {
    report_plant();
    // Without entries in this table the sheet has no raw material columns, while the schemes
    // themselves remain and can be ticked.
    exec("DELETE FROM mc_table");
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    tick(*w, {42});
    w->cb_5.click();
    const auto rows = rows_of(ctx->sqlca, kMaterialRows);
    std::vector<std::string> names;
    for (const auto& r : rows) {
        names.push_back(rt::text_or_empty(r[0]));
        EXPECT_DOUBLE_EQ(r[1].as_double(), 0);
    }
    // The prefixes run on from the last raw material. With five of them the totals are numbered 16
    // to 19, with none they start at 11.
    EXPECT_EQ(names,
              (std::vector<std::string>{"11小宗料合计", "12小宗料", "13大宗料合计", "14盘重和"}));
}

TEST_F(ReportCommand, AnEmptyBatchWeightGivesEmptyFigures) {
    report_plant();
    // The weight is emptied in the database before the sheet opens, so the null arrives by the
    // normal retrieval.
    exec("UPDATE vuto_m_table SET prj_unit = NULL WHERE prj_num = 42");
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    tick(*w, {42});
    w->cb_5.click();
    const auto rows = rows_of(ctx->sqlca, kMaterialRows);
    ASSERT_EQ(rows.size(), 9u);
    // A null weight has to pass through to the kilograms as null. A 0 would look like a real
    // amount.
    EXPECT_TRUE(rows[0][1].is_null());  // kilograms of an unknown batch
    EXPECT_NEAR(rows[0][2].as_double(), 2.65, 1e-12);
    const auto costs = rows_of(ctx->sqlca, kCostRows);
    EXPECT_TRUE(costs[0][1].is_null());  // 11盘重和
    // The price per ton comes from the proportions and needs no batch weight, so it is the same
    // 3166 as with the weight known.
    EXPECT_NEAR(costs[2][1].as_double(), 3166, 1e-9);
}

// One way to make the report command refuse. `arrange` changes the opened sheet just before the
// click.
struct Refusal {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the list.
    const char* name;
    std::function<void(CommandsFixture&, w_me_manage&)> arrange;
    // Matched as a substring, so the wording around it may vary.
    const char* text;  // part of the warning
};

// Takes the table helpers from ReportCommand and adds the parameter, so each case runs against a
// fresh fixture.
class ReportRefusal : public ReportCommand, public ::testing::WithParamInterface<Refusal> {};

// Each refusal shows one warning and touches neither table: the earlier rows stay and nothing
// is left open for a later COMMIT.
TEST_P(ReportRefusal, LeavesBothTablesAndTheTransactionAsTheyWere) {
    const Refusal& c = GetParam();
    report_plant();
    // Without rows in the tables beforehand, a command that clears them before refusing would go
    // unnoticed.
    earlier_run();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // A value the command would overwrite if it went ahead: these cases tick at most eight
    // schemes, and none is accepted. Finding 3 afterwards shows that the refusal came before
    // selnum was set.
    w->selnum = 3;
    c.arrange(*this, *w);
    services->boxes.clear();
    // Read after `arrange`, since that step may use the connection itself. What counts is that the
    // click does not change the state.
    const bool open_before = ctx->sqlca.in_transaction();
    w->cb_5.click();
    EXPECT_EQ(ctx->sqlca.in_transaction(), open_before);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
    EXPECT_NE(services->boxes[0].text.find(c.text), std::string::npos) << services->boxes[0].text;
    EXPECT_TRUE(services->modal_runs.empty()) << "no price question";
    EXPECT_EQ(w->selnum, 3);
    // The report_open case opens the window itself, hence its count of 1. Turning one side into
    // std::string makes the comparison one of text and not of pointers.
    EXPECT_EQ(report.opened, c.name == std::string("report_open") ? 1 : 0);
    expect_earlier_rows();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportRefusal,
    ::testing::Values(Refusal{"eight_ticked",
                              [](CommandsFixture& f, w_me_manage& w) {
                                  // Four new rows and the four of report_plant make eight, one
                                  // over the limit. The new rows are not saved, so the count is
                                  // taken from the sheet and not from the database.
                                  for (long n = 100; n < 104; ++n) {
                                      const long r = w.dw_1.InsertRow(0);
                                      w.dw_1.SetItem(r, "prj_num", static_cast<int64_t>(n));
                                      w.dw_1.SetItem(r, "prj_hname", "方案" + std::to_string(n));
                                      w.dw_1.SetItem(r, "prj_rep7", 1);
                                  }
                                  f.tick(w, {5, 42, 317, 2024});
                              },
                              "选择的方案数不能超过 7 ！"},
                      Refusal{"none_ticked",
                              [](CommandsFixture&, w_me_manage& w) {
                                  // A tick on row 1 must not count as a scheme, or the report
                                  // would go ahead with prices as proportions.
                                  w.dw_1.SetItem(1, "prj_rep7", 1);  // the price row is no scheme
                              },
                              "请选择方案 ！"},
                      Refusal{"duplicate_label",
                              [](CommandsFixture& f, w_me_manage& w) {
                                  // cb_9 copies the current row, so row 42 has to be made current
                                  // first.
                                  ASSERT_EQ(w.dw_1.SetRow(f.row_of(w, 42)), 1);
                                  w.cb_9.click();  // the copy carries number and name
                                  f.tick(w, {42});
                                  // The copy is the current row after cb_9. It is ticked by its
                                  // position, because its number, 42, is shared with the original.
                                  w.dw_1.SetItem(w.dw_1.GetRow(), "prj_rep7", 1);
                              },
                              "两个方案号为 42、名称为“乙”"},
                      Refusal{"empty_number",
                              [](CommandsFixture& f, w_me_manage& w) {
                                  // The ticks are set while 317 still has its number, since tick
                                  // and row_of find rows by it. Scheme 5 is left valid, so one
                                  // faulty scheme among good ones is enough to refuse.
                                  f.tick(w, {5, 317});
                                  w.dw_1.SetItem(f.row_of(w, 317), "prj_num",
                                                 rt::Value::null(rt::Kind::Long));
                              },
                              "“丙”没有方案号"},
                      Refusal{"empty_name",
                              [](CommandsFixture& f, w_me_manage& w) {
                                  f.tick(w, {5});
                                  // A name of blanks alone counts as no name. The warning then has
                                  // to identify the scheme by its number.
                                  w.dw_1.SetItem(f.row_of(w, 5), "prj_hname", " ");
                              },
                              "方案号为 5 的方案没有方案名称"},
                      Refusal{"report_open",
                              [](CommandsFixture& f, w_me_manage& w) {
                                  // Opened by its class name ahead of the command, which then
                                  // finds it already there.
                                  rt::Runtime::current().Open("w_me_prj_thereport");
                                  f.tick(w, {5});
                              },
                              "报表窗口已打开 ！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportCommand, AFailingInsertLeavesBothTablesOneErrorAndNoReport) {
    report_plant();
    earlier_run();
    // The trigger is created after earlier_run, whose own insert into tmp_table it would stop. It
    // blocks that table alone, so the old row in me_tmp_table can survive only if both tables are
    // changed in one transaction and rolled back together.
    exec(
        "CREATE TRIGGER no_costs BEFORE INSERT ON tmp_table BEGIN SELECT RAISE(ABORT, '不许写入'); "
        "END");
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    tick(*w, {5});
    services->boxes.clear();
    w->cb_5.click();
    ASSERT_EQ(services->boxes.size(), 1u) << box_texts()[0];
    EXPECT_EQ(services->boxes[0].title, "错误");
    // The database's own message has to reach the user inside the error box.
    EXPECT_NE(services->boxes[0].text.find("不许写入"), std::string::npos);
    EXPECT_EQ(report.opened, 0);
    // selnum keeps its value from opening, as a failed run has reported no scheme.
    EXPECT_EQ(w->selnum, 0);
    expect_earlier_rows();
}

TEST_F(ReportCommand, ACancelledPriceQuestionChangesNothing) {
    report_plant();
    earlier_run();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    tick(*w, {5});
    answer_prices(2);
    w->cb_5.click();
    // The popup itself answers a cancel with 2, as the PricePopup cases show. The command takes
    // that as a stop and leaves 0 in the sheet, so 2 does not stay behind as a price choice.
    EXPECT_EQ(w->printwithprice, 0);
    EXPECT_EQ(report.opened, 0);
    expect_earlier_rows();
}

// Closing the popup by its close box keeps the 0 written at its opening: with prices.
TEST_F(ReportCommand, ThePopupClosedByItsCloseBoxReportsWithPrices) {
    report_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    tick(*w, {5});
    // Set to 1 as if the last report had gone without prices. The popup's opening has to overwrite
    // it, or closing by the box would repeat the old choice.
    w->printwithprice = 1;
    w->cb_5.click();  // no driver: the popup's loop ends as the close box ends it
    EXPECT_EQ(services->modal_runs, std::vector<std::string>{"w_me_popup_reportwithp"});
    EXPECT_EQ(w->printwithprice, 0);
    EXPECT_EQ(report.printwithprice, 0);
    const auto rows = rows_of(ctx->sqlca, kMaterialRows);
    EXPECT_NEAR(rows[0][2].as_double(), 2.65, 1e-12);
}

// One path through the popup: whether rb_2 is clicked, which button ends it, and the value
// expected in the sheet afterwards.
struct PopupCase {
    const char* name;
    bool choose_without;
    bool confirm;
    // 0 is with prices, 1 without and 2 cancelled.
    int answer;
};

class PricePopup : public CommandsFixture, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PricePopup, AnswersThroughTheSheet) {
    const PopupCase& c = GetParam();
    report_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // 7 is none of the three answers, so the 0 seen by the driver must have been written when the
    // popup opened.
    w->printwithprice = 7;
    bool waited = true;
    // The lambda may hold references to the locals, because Open below runs it and returns before
    // they go out of scope.
    services->drive_modal([&](rt::Window& d) {
        auto& p = static_cast<w_me_popup_reportwithp&>(d);
        EXPECT_EQ(w->printwithprice, 0);  // written at opening
        if (c.choose_without) p.rb_2.click();
        // The two buttons exclude each other: exactly one is checked, whether or not rb_2 was
        // clicked.
        EXPECT_NE(p.rb_1.Checked(), p.rb_2.Checked());
        (c.confirm ? p.cb_1 : p.cb_2).click();
        // Either button has to close the popup at once, within its click.
        waited = p.is_open() == false;
    });
    // The sheet is passed along because the popup writes its answer into that window and returns
    // nothing itself.
    ctx->runtime.Open(w_me_popup_reportwithp::class_name, w);
    EXPECT_TRUE(waited);
    EXPECT_EQ(w->printwithprice, c.answer);
}

// The last case makes sure that cancelling wins over a choice already made: rb_2 would give 1, but
// 2 is expected.
INSTANTIATE_TEST_SUITE_P(Choices, PricePopup,
                         ::testing::Values(PopupCase{"confirmed_as_opened", false, true, 0},
                                           PopupCase{"without_prices", true, true, 1},
                                           PopupCase{"cancelled", false, false, 2},
                                           PopupCase{"without_prices_cancelled", true, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsFixture, PricePopupControls) {
    // Built without being opened, so there is no sheet to write to and the radio buttons show
    // their initial state.
    w_me_popup_reportwithp p(*ctx);
    EXPECT_EQ(p.Title(), "报表设置");
    EXPECT_EQ(p.window_type, rt::WindowType::Response);
    EXPECT_EQ(test_support::geometry(p), (std::vector<int>{812, 611, 1368, 813}));
    EXPECT_EQ(p.back_color(), 12632256);
    test_support::expect_controls(p, {{"cb_2", "退出", 1002, 307, 245, 90, 3},
                                      {"cb_1", "确认", 1002, 118, 245, 90, 20},
                                      {"rb_2", "不打印价格", 165, 381, 461, 77, 0},
                                      {"rb_1", "打印价格", 165, 227, 388, 77, 0},
                                      {"gb_1", "", 84, 80, 845, 486, 10}});
    EXPECT_TRUE(p.rb_1.Checked());
    EXPECT_FALSE(p.rb_2.Checked());
    for (const rt::Control* c : p.controls()) {
        // The group box has a larger font than the other controls, so the expected size depends on
        // the kind of control.
        const int points = c->kind() == rt::ControlKind::GroupBox ? 12 : 10;
        EXPECT_EQ(c->font(), (rt::Font{"Arial", points, 400})) << c->name();
    }
    for (const rt::Control* c :
         {static_cast<rt::Control*>(&p.rb_1), static_cast<rt::Control*>(&p.rb_2),
          static_cast<rt::Control*>(&p.gb_1)}) {
        EXPECT_EQ(c->text_color(), 16711680) << c->name();
        EXPECT_EQ(c->back_color(), 12632256) << c->name();
    }
}

// The report opens as a sheet of the frame filling its work area, and so does every sheet.
TEST_F(ReportCommand, TheReportSheetOpensLayeredInTheFrame) {
    report_plant();
    // The frame is opened by its class name, so its classes have to be registered first.
    sib::register_frame_classes(*ctx);
    auto* frame = dynamic_cast<sib::w_genapp_frame*>(ctx->runtime.Open("w_genapp_frame"));
    ASSERT_NE(frame, nullptr);
    // Opened as a sheet of the frame and not through open_sheet(), because the report is to join
    // the same frame as the window that starts it.
    auto* w = dynamic_cast<w_me_manage*>(ctx->runtime.open_sheet("w_me_manage", *frame));
    ASSERT_NE(w, nullptr);
    tick(*w, {5, 42});
    w->cb_5.click();
    // The command returns no window, so the report is looked up by its class name. Null here would
    // mean that it was not opened.
    rt::Window* r = ctx->runtime.global_reference("w_me_prj_thereport");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->is_sheet());
    EXPECT_EQ(r->parent_window(), frame);
    EXPECT_TRUE(frame->mainclose);
    // Both sheets start at 0, 0 and take the whole work area, so the report lies exactly over the
    // sheet it came from.
    for (rt::Window* s : {r, static_cast<rt::Window*>(w)}) {
        EXPECT_EQ(test_support::geometry(*s),
                  (std::vector<int>{0, 0, frame->WorkSpaceWidth(), frame->WorkSpaceHeight()}));
    }
    EXPECT_EQ(report.selnum, 2);
    // A second report command while it is open refuses before touching anything.
    services->boxes.clear();
    w->cb_5.click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|报表窗口已打开 ！"});
    // Still 1: the second click neither opened another report nor opened the first one anew.
    EXPECT_EQ(report.opened, 1);
}

}  // namespace
}  // namespace app::testing
