// Cell edits of the sheet grid: the limits of an amount in both modes, the recomputation of a
// scheme and of every scheme after a price edit, batch weights, the price row's fixed cells,
// and the focus, click and error events.

#include <array>

#include "platform/siblings/functions.h"
#include "tests/sheet/window/sheet_fixture.h"

namespace app::testing {
namespace {

// Grid column numbers of the raw materials in the standard plant. They do not follow the material
// numbers: soybean meal is number 4 in scheme() and mcode_4 in the grid, yet stands in column 13,
// right after corn.
constexpr int kCorn = 12, kSoy = 13, kPremix = 14;
// The first nutrient column, directly behind the three raw materials; adding a material to the
// standard plant would shift it.
constexpr int kMe = 15;

class SheetEdit : public SheetFixture {
  protected:
    // Types `text` into (row, column) and leaves the cell; answers whether it was accepted.
    bool type_into(w_me_manage& w, long row, int column, const std::string& text) {
        EXPECT_EQ(w.dw_1.key_move(row, column), 1);
        EXPECT_EQ(w.dw_1.type(text), 1);
        // An edit is checked when the focus leaves its cell, so the target must differ from the
        // edited column: corn leaves to soybean meal, any other column to corn. The row stays the
        // same, which keeps row focus events out of the result.
        const int next = column == kCorn ? kSoy : kCorn;
        return w.dw_1.key_move(row, next) == 1;
    }
};

// One typed amount and its expected fate. The limit is 100 in proportion mode and the scheme's
// weight of 500 in batch mode.
struct LimitCase {
    bool batch;
    const char* text;
    bool accepted;
    bool by_rule = false;  // refused by the column's rule: the mode buttons stay enabled
};

class AmountLimits : public SheetEdit, public ::testing::WithParamInterface<LimitCase> {};

// The check rounds to two decimals: 100.004 counts as 100.00 and passes, while 100.01 is refused.
// With 60 already in the other cell, a typed 100 makes a sum of 160 and is still accepted, so the
// sum of the row plays no part.
TEST_P(AmountLimits, OnlyTheTypedValueIsCheckedAtTwoDecimals) {
    const LimitCase& c = GetParam();
    standard_plant();
    // Another cell already holds 60: only the typed value is compared with the limit.
    scheme(1, "甲", c.batch ? 500 : 100, {{4, c.batch ? 300.0 : 60.0}}, c.batch ? 2 : 0);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Clears what opening the sheet may have shown, so that the box checks below see the edit
    // alone.
    services->boxes.clear();
    const bool accepted = type_into(*w, 2, kCorn, c.text);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(w->errinst, 0);
    if (c.accepted) {
        // Rounding serves the check only; the cell keeps the value as typed, 100.004 included.
        EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), rt::Double(c.text));
        EXPECT_TRUE(services->boxes.empty());
        EXPECT_TRUE(w->rb_1.Enabled());
    } else {
        // The scheme was stored without corn, so a refused edit has to leave the cell at 0.
        EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), 0);
        ASSERT_EQ(box_texts(), std::vector<std::string>{"错误|输入值不合法，请重新输入 ！"});
        // A value above the limit disables both mode buttons until a valid one is entered. A
        // refusal by the column's rule, as for -1, leaves them enabled.
        EXPECT_EQ(w->rb_1.Enabled(), c.by_rule);
        EXPECT_EQ(w->rb_2.Enabled(), c.by_rule);
        // Moving on with a valid value enables the mode buttons again.
        w->dw_1.type("1");
        // The refused edit kept the focus in the corn cell, so the new text replaces it there
        // without moving back first.
        EXPECT_EQ(w->dw_1.key_move(2, kSoy), 1);
        EXPECT_TRUE(w->rb_1.Enabled());
        EXPECT_TRUE(w->rb_2.Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AmountLimits,
    ::testing::Values(LimitCase{false, "100", true}, LimitCase{false, "100.004", true},
                      LimitCase{false, "100.01", false}, LimitCase{false, "-1", false, true},
                      LimitCase{true, "500", true}, LimitCase{true, "500.004", true},
                      LimitCase{true, "500.01", false}));

TEST_F(SheetEdit, AnAmountRecomputesItsSchemeOnly) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 35}, {2, 5}});
    scheme(2, "乙", 100, {{1, 70}, {4, 30}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Taken before the edit, to show that the cost of the second scheme stays as it was.
    const double other = item(*w, 3, "prj_cost");
    ASSERT_TRUE(type_into(*w, 2, kCorn, "50"));
    // The amounts now add up to 90, but the cost still divides by 100 and not by their sum.
    EXPECT_NEAR(item(*w, 2, "prj_cost"),
                (corn_per_t() * 50 + soy_per_t() * 35 + premix_per_t() * 5) / 100, 1e-9);
    // Corn gives 3.24 * 0.5 = 1.62 and soybean meal 2.39 * 0.35 = 0.8365, together 2.4565; the
    // premix adds nothing to this nutrient.
    EXPECT_NEAR(cell(*w, 2, kMe), 3.24 * 0.5 + 2.39 * 0.35, 1e-12);
    EXPECT_DOUBLE_EQ(item(*w, 3, "prj_cost"), other);
    // The title follows when the focus moves on.
    EXPECT_EQ(w->Title(), "配方生产单操作与管理 （配方成本：3185.00，配比和：90.00）");
}

// Going from 100 to 200 doubles each amount, 60 to 120 and 40 to 80. The shares stay equal, so
// cost and nutrient level must not move.
TEST_F(SheetEdit, BatchWeightEditsRescaleTheAmounts) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}}, 2);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const double cost = item(*w, 2, "prj_cost");
    const double me = cell(*w, 2, kMe);
    ASSERT_TRUE(w->dw_1.key_move(2, w->dw_1.column_number("prj_unit")) == 1);
    w->dw_1.type("200");
    ASSERT_EQ(w->dw_1.key_move(2, kCorn), 1);
    EXPECT_DOUBLE_EQ(item(*w, 2, "prj_unit"), 200);
    EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), 120);
    EXPECT_DOUBLE_EQ(cell(*w, 2, kSoy), 80);
    EXPECT_DOUBLE_EQ(item(*w, 2, "prj_cost"), cost);
    EXPECT_NEAR(cell(*w, 2, kMe), me, 1e-12);
    // The same weight again changes nothing.
    ASSERT_EQ(w->dw_1.key_move(2, w->dw_1.column_number("prj_unit")), 1);
    w->dw_1.type("200");
    // The factor is new weight over old weight, here 200 / 200, so the corn stays at 120 and is
    // not doubled once more.
    ASSERT_EQ(w->dw_1.key_move(2, kCorn), 1);
    EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), 120);
}

TEST_F(SheetEdit, AZeroBatchWeightNeverDivides) {
    standard_plant();
    // The stored amounts of 60 and 40 already exceed the weight of 0. Opening accepts them, but
    // the cost is null because there is no weight to divide by.
    scheme(1, "甲", 0, {{1, 60}, {4, 40}}, 2);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->dw_1.GetItemNumber(2, "prj_cost").is_null());
    // Only 0 fits a batch of 0 kg, and it gives no figures.
    EXPECT_FALSE(type_into(*w, 2, kCorn, "1"));
    // The refused 1 is still being edited in the corn cell, so 0 is typed over it in place.
    ASSERT_EQ(w->dw_1.type("0"), 1);
    ASSERT_EQ(w->dw_1.key_move(2, kPremix), 1);
    EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), 0);
    ASSERT_EQ(w->dw_1.type("60"), 1);
    ASSERT_EQ(w->dw_1.key_move(2, kCorn), -1);  // 60 kg do not fit a batch of 0 kg
    ASSERT_EQ(w->dw_1.type("0"), 1);
    // The focus can leave the premix cell only once 0 has replaced the refused 60.
    ASSERT_EQ(w->dw_1.key_move(2, kCorn), 1);
    EXPECT_TRUE(w->dw_1.GetItemNumber(2, "prj_cost").is_null());
    // A real batch weight keeps the kilograms and gives the row its figures.
    ASSERT_EQ(w->dw_1.key_move(2, w->dw_1.column_number("prj_unit")), 1);
    w->dw_1.type("100");
    ASSERT_EQ(w->dw_1.key_move(2, kCorn), 1);
    // With an old weight of 0 there is no ratio to rescale by, so the 40 stays 40 and now means 40
    // percent of 100.
    EXPECT_DOUBLE_EQ(cell(*w, 2, kSoy), 40);
    // Corn was set to 0 and the premix too, which leaves soybean meal as the only part of the
    // cost.
    EXPECT_NEAR(item(*w, 2, "prj_cost"), soy_per_t() * 40 / 100, 1e-9);
    EXPECT_NEAR(cell(*w, 2, kMe), 2.39 * 0.4, 1e-12);
}

TEST_F(SheetEdit, APriceRecomputesEveryScheme) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 35}, {2, 5}});
    scheme(2, "乙", 100, {{1, 70}, {4, 30}});
    scheme(3, "丙", 100, {{1, 10}, {4, 90}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const double me = cell(*w, 3, kMe);
    // Soybean meal at 4 per 千克 (its own unit is 吨).
    ASSERT_TRUE(type_into(*w, 1, kSoy, "4"));
    // Sheet row, then the percentages of corn, soybean meal and premix, with 0 where the scheme
    // has none.
    const std::vector<std::pair<long, std::array<double, 3>>> rows = {
        {2, {60, 35, 5}}, {3, {70, 30, 0}}, {4, {10, 90, 0}}};
    for (const auto& [r, a] : rows) {
        EXPECT_NEAR(item(*w, r, "prj_cost"),
                    (corn_per_t() * a[0] + 4000 * a[1] + premix_per_t() * a[2]) / 100, 1e-9)
            << r;
    }
    // The calculator holds the price per the material's own unit, so 4 per 千克 arrives as 4000 per
    // 吨.
    EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(2, "material_table_material_price")), 4000);
    EXPECT_DOUBLE_EQ(cell(*w, 3, kMe), me);
    // Editing the price row loads no other scheme: the calculator still shows the 60 percent corn
    // of the first one.
    EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(1, "material_table_material_hper")), 60);
    EXPECT_EQ(w->Title(), "配方生产单操作与管理 （原料价格编辑行）");
}

// The sheet has just its price row here, so the price must reach the calculator without any scheme
// to recompute; 3 per 千克 becomes 3000.
TEST_F(SheetEdit, APriceTypedWithoutSchemesStillReachesTheCalculator) {
    standard_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(type_into(*w, 1, kCorn, "3"));
    EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(1, "material_table_material_price")), 3000);
}

TEST_F(SheetEdit, ThePriceRowsFixedCellsCannotBeEdited) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    for (const char* column : {"prj_hname", "prj_num", "prj_unit", "prj_make"}) {
        SCOPED_TRACE(column);
        const int c = w->dw_1.column_number(column);
        ASSERT_EQ(w->dw_1.key_move(1, c), 1);
        w->dw_1.type("9");
        w->dw_1.key_move(1, kCorn);
        // The result of the move is ignored on purpose: whether the edit is refused or dropped,
        // the row has to remain the price row.
        EXPECT_EQ(w->price_row(), 1);
    }
    EXPECT_EQ(w->dw_1.GetItemString(1, "prj_hname").as_string(), "原料价格");
    EXPECT_DOUBLE_EQ(item(*w, 1, "prj_num"), 0);
    EXPECT_DOUBLE_EQ(item(*w, 1, "prj_unit"), 0);
}

// The stored scheme has the same name, number 0 and weight 0 as the price row, so cell contents
// cannot tell the two apart.
TEST_F(SheetEdit, AStoredSchemeLookingLikeThePriceRowIsNotTheOne) {
    standard_plant();
    scheme(0, "原料价格", 0, {{1, 60}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->price_row(), 1);
    EXPECT_FALSE(w->is_price_row(2));
    w->dw_1.RowsDiscard(1, 1, dw::Buffer::Primary);
    // Discarding row 1 moves the lookalike up into its place, and the answer must be 0 for no
    // price row instead of 1.
    EXPECT_EQ(w->price_row(), 0);
}

TEST_F(SheetEdit, ClickOnAFixedPriceCellGoesToTheFirstPrice) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // A click answers 1 when it was redirected to the first price and 0 when it takes its normal
    // course, as on a price cell or in a scheme row.
    EXPECT_EQ(w->dw_1.click(1, "prj_num"), 1);
    EXPECT_EQ(w->dw_1.GetRow(), 1);
    EXPECT_EQ(w->dw_1.GetColumn(), kCorn);
    EXPECT_EQ(w->dw_1.click(1, "mcode_4"), 0);
    EXPECT_EQ(w->dw_1.GetColumn(), kSoy);
    EXPECT_EQ(w->dw_1.click(2, "prj_num"), 0);
}

TEST_F(SheetEdit, ClickOnAFixedPriceCellWithoutRawMaterialsDoesNothing) {
    standard_plant();
    // The raw materials must go before the sheet opens, since its price columns come from them.
    // The click still answers 1, but there is no price cell to go to and the focus stays.
    exec("DELETE FROM mc_table");
    scheme(1, "甲", 100, {});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const long row = w->dw_1.GetRow();
    const int column = w->dw_1.GetColumn();
    EXPECT_EQ(w->dw_1.click(1, "prj_hname"), 1);
    EXPECT_EQ(w->dw_1.GetRow(), row);
    EXPECT_EQ(w->dw_1.GetColumn(), column);
}

TEST_F(SheetEdit, RowFocusLoadsTheSchemeAsPercent) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}}, 2);
    scheme(2, "乙", 200, {{1, 50}, {4, 150}}, 2);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1.SetRow(3), 1);
    // Row 3 holds weights: 50 of 200 is 25 percent and 150 of 200 is 75 percent.
    EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(1, "material_table_material_hper")), 25);
    EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(2, "material_table_material_hper")), 75);
    EXPECT_EQ(w->Title(), "配方生产单操作与管理 （配方成本：" +
                              sib::getdecstr((corn_per_t() * 25 + soy_per_t() * 75) / 100, 2) +
                              "，盘重：200.00，盘重和：200.00）");
    ASSERT_EQ(w->dw_1.SetRow(1), 1);
    EXPECT_EQ(w->Title(), "配方生产单操作与管理 （原料价格编辑行）");
    // The price row has no proportions of its own, so the calculator keeps those of the scheme
    // last focused.
    EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(1, "material_table_material_hper")), 25);
}

TEST_F(SheetEdit, DatabaseErrorsGoToTheApplicationsReport) {
    standard_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Raising the event by hand exercises the handler without a failing statement. It must answer
    // 1 and show exactly one box that carries the database's own wording.
    EXPECT_EQ(w->dw_1.raise("dberror", {rt::Value(19), rt::Value("UNIQUE constraint failed"),
                                        rt::Value(""), rt::Value(0), rt::Value(2)}),
              1);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "错误");
    EXPECT_NE(services->boxes[0].text.find("UNIQUE constraint failed"), std::string::npos);
}

struct PlainEditCase {
    const char* column;
    const char* text;
    bool batch;
};

class PlainEdits : public SheetEdit, public ::testing::WithParamInterface<PlainEditCase> {};

// Edits of the scheme's own fields, and of its batch weight in proportion mode or retyped
// unchanged, are accepted and touch no other stored cell.
TEST_P(PlainEdits, ChangeNoOtherStoredCell) {
    const PlainEditCase& c = GetParam();
    standard_plant();
    // The total of 200 matters in both modes: a new weight must not rescale anything in proportion
    // mode, and retyping 200 must not in batch mode.
    scheme(1, "甲", 200, {{1, 120}, {4, 80}}, c.batch ? 2 : 0);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const int edited = w->dw_1.column_number(c.column);
    ASSERT_GT(edited, 0);
    // Snapshot of the scheme row up to ele_col_end. The edited column is blanked so that its
    // change does not count, and NULL gets its own mark so that it differs from an empty text.
    auto row_cells = [&] {
        std::vector<std::string> out;
        for (int col = 1; col < w->ele_col_end; ++col) {
            const rt::Value v = w->dw_1.ObjectData(2, col);
            out.push_back(col == edited ? "" : v.is_null() ? "<null>" : rt::String(v));
        }
        return out;
    };
    const std::vector<std::string> before = row_cells();
    ASSERT_EQ(w->dw_1.key_move(2, edited), 1);
    ASSERT_EQ(w->dw_1.type(c.text), 1);
    ASSERT_EQ(w->dw_1.key_move(2, kCorn), 1);
    EXPECT_TRUE(services->boxes.empty());
    // Both sides go through rt::String, so that a number in the cell compares with the typed text.
    EXPECT_EQ(rt::String(w->dw_1.ObjectData(2, edited)), rt::String(rt::Value(c.text))) << c.column;
    EXPECT_EQ(row_cells(), before) << c.column;
}

INSTANTIATE_TEST_SUITE_P(Columns, PlainEdits,
                         ::testing::Values(PlainEditCase{"prj_hname", "乙", false},
                                           PlainEditCase{"prj_num", "7", false},
                                           PlainEditCase{"prj_make", "30", false},
                                           PlainEditCase{"prj_qita", "12", false},
                                           PlainEditCase{"prj_sell", "4000", false},
                                           PlainEditCase{"prj_unit", "500", false},
                                           PlainEditCase{"prj_unit", "200", true}));

TEST_F(SheetEdit, CellFocusOnThePriceRowNamesItAndEnablesTheModes) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Puts the buttons into the state that an amount above its limit leaves behind; focus on a
    // price cell has to undo it.
    w->rb_1.Enabled(false);
    w->rb_2.Enabled(false);
    ASSERT_EQ(w->dw_1.key_move(1, kSoy), 1);
    EXPECT_EQ(w->Title(), "配方生产单操作与管理 （原料价格编辑行）");
    EXPECT_TRUE(w->rb_1.Enabled());
    EXPECT_TRUE(w->rb_2.Enabled());
    // The calculator keeps the scheme's proportions.
    EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(1, "material_table_material_hper")), 60);
}

}  // namespace
}  // namespace app::testing
