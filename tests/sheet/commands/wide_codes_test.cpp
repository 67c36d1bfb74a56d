// Raw-material codes beyond 16 bits: the scheme import finds a scheme's proportion by the whole
// code, and saving a scheme as a raw material stores the whole code it was given. Codes 65537
// and 98305 would come out as 1 and -32767 if they were held in 16 bits, so a code cut short
// finds corn's proportion or nothing at all.

#include <gtest/gtest.h>

#include "platform/siblings/w_def_mec_material.h"
#include "tests/sheet/commands/commands_fixture.h"

namespace app::testing {
namespace {

// A minor raw material of the plant with a code beyond 16 bits, and its proportion in the
// imported scheme.
struct WideCode {
    long code;
    const char* name;
    long slot;
    double proportion;
};

const WideCode kWide[] = {
    {32768, "石粉", 6, 2.5},
    {65537, "鱼粉", 7, 7},
    {98305, "磷酸氢钙", 10, 0.5},
};

class WideCodes : public CommandsFixture {
  protected:
    void SetUp() override {
        report_plant();
        int sort = 3;
        for (const WideCode& m : kWide) {
            material(m.code, m.name, 5000, "吨", {{"ele_5", 20}});
            select_material(m.code, m.name, m.slot, 2, sort++, 5000, "吨");
        }
        formula_scheme("高码料", {{1, 55}, {2, 25}, {32768, 2.5}, {65537, 7}, {98305, 0.5}});
    }

    // The sheet column of raw material `code`, from the calculator row that holds it.
    static int column_of(w_me_manage& w, long code) {
        for (long r = 1; r <= w.dw_2.RowCount(); ++r) {
            const rt::Value c = w.dw_2.GetItemNumber(r, "material_table_material_code");
            if (!c.is_null() && c.as_long() == code)
                return w.mat_col_start + static_cast<int>(r) - 1;
        }
        return 0;
    }
};

TEST_F(WideCodes, TheImportFindsEveryProportionByItsWholeCode) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->mat_col_end - w->mat_col_start, 8);
    services->drive_modal([](rt::Window& d) { static_cast<w_me_reals_sel_p&>(d).cb_1.click(); });
    w->cb_10.click();
    const long r = w->dw_1.RowCount();
    ASSERT_EQ(rt::text_or_empty(w->dw_1.GetItemString(r, "prj_hname")), "高码料");
    struct Want {
        long code;
        double proportion;
    };
    const Want want[] = {{1, 55}, {2, 25},      {3, 0},     {8, 0},
                         {9, 0},  {32768, 2.5}, {65537, 7}, {98305, 0.5}};
    for (const Want& m : want) {
        SCOPED_TRACE(m.code);
        const int c = column_of(*w, m.code);
        ASSERT_GT(c, 0);
        EXPECT_DOUBLE_EQ(cell(*w, r, c), m.proportion);
        EXPECT_DOUBLE_EQ(
            num(w->dw_2.GetItemNumber(c - w->mat_col_start + 1, "material_table_material_hper")),
            m.proportion);
    }
    // The calcium level counts the three wide-coded raw materials at 20 % each.
    EXPECT_NEAR(cell(*w, r, w->ele_col_start + 2), (0.02 * 55 + 0.33 * 25 + 20 * 10) / 100, 1e-12);
    // (2650×55 + 3600×25 + 5000×(2.5 + 7 + 0.5)) / 100
    EXPECT_EQ(w->Title(), "配方生产单操作与管理 （配方成本：2857.50，配比和：90.00）");
}

class WideCodeSaved : public CommandsFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override { report_plant(); }
};

// The dialog takes the code as typed and the sheet stores it whole: 65537 and 65538 held in 16
// bits would be corn's and soybean meal's codes 1 and 2, which stay as they were.
TEST_P(WideCodeSaved, SavingAsARawMaterialStoresTheWholeCode) {
    const std::string code = GetParam();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1.SetRow(row_of(*w, 5)), 1);
    services->drive_modal([code](rt::Window& d) {
        auto& dlg = static_cast<sib::w_def_mec_material&>(d);
        dlg.sle_code.Text(code);
        dlg.sle_name.Text("浓缩料" + code);
        dlg.cb_ok.click();
    });
    services->boxes.clear();
    w->cb_11.click();
    EXPECT_TRUE(services->boxes.empty()) << box_texts().front();
    EXPECT_EQ(w->amaterial_code, std::stoll(code));
    db::ResultSet rs;
    ASSERT_EQ(ctx->sqlca.query("SELECT material_code, material_name FROM material_table WHERE "
                               "plant_name = :plant AND prj_name = 'system' AND material_month "
                               "= 12 AND material_name LIKE '浓缩料%'",
                               {{"plant", kPlant}}, rs),
              0)
        << ctx->sqlca.SQLErrText;
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0][0].as_long(), std::stoll(code));
    EXPECT_EQ(rt::text_or_empty(rs.rows[0][1]), "浓缩料" + code);
    rs.rows.clear();
    ASSERT_EQ(ctx->sqlca.query("SELECT material_name FROM material_table WHERE plant_name = "
                               ":plant AND prj_name = 'system' AND material_code IN (1, 2) ORDER "
                               "BY material_code",
                               {{"plant", kPlant}}, rs),
              0);
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rt::text_or_empty(rs.rows[0][0]), "玉米");
    EXPECT_EQ(rt::text_or_empty(rs.rows[1][0]), "豆粕");
}

INSTANTIATE_TEST_SUITE_P(Codes, WideCodeSaved,
                         ::testing::Values("32768", "65537", "65538", "123456789"),
                         [](const auto& p) { return std::string("code_") + p.param; });

}  // namespace
}  // namespace app::testing
