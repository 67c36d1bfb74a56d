// Saving the sheet: prices and unit, the monthly records and the schemes in one transaction,
// the mode stamped into every scheme, and what a failed or refused save leaves behind.

#include "tests/sheet/window/sheet_fixture.h"

namespace app::testing {
namespace {

constexpr int kCorn = 12, kSoy = 13;

class SheetSave : public SheetFixture {
  protected:
    db::ResultSet rows(const std::string& sql) {
        db::ResultSet rs;
        EXPECT_EQ(ctx->sqlca.query(sql, {}, rs), 0) << ctx->sqlca.SQLErrText;
        return rs;
    }
    void edit(w_me_manage& w, long row, int column, const std::string& text) {
        ASSERT_EQ(w.dw_1.key_move(row, column), 1);
        ASSERT_EQ(w.dw_1.type(text), 1);
        ASSERT_EQ(w.dw_1.key_move(row, column == kCorn ? kSoy : kCorn), 1);
    }
};

TEST_F(SheetSave, StoresPricesUnitRecordsAndSchemes) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    scheme(2, "乙", 100, {{1, 70}, {4, 30}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    edit(*w, 2, kCorn, "55");
    w->ddlb_1.user_select(1);  // 吨
    edit(*w, 1, kSoy, "3700");
    services->boxes.clear();
    w->cb_3.click();
    EXPECT_TRUE(services->boxes.empty()) << box_texts()[0];

    const db::ResultSet mc = rows(
        "SELECT material_code, material_price, material_unit FROM mc_table ORDER BY material_code");
    ASSERT_EQ(mc.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(mc.rows[0][1].as_double(), 2650);
    EXPECT_DOUBLE_EQ(mc.rows[1][1].as_double(), 3700);
    EXPECT_DOUBLE_EQ(mc.rows[2][1].as_double(), 12000);
    for (const auto& r : mc.rows) EXPECT_EQ(r[2].as_string(), "吨");
    // The month's raw-material records follow.
    const db::ResultSet mt =
        rows("SELECT material_price, material_unit FROM material_table WHERE material_code = 2");
    EXPECT_DOUBLE_EQ(mt.rows[0][0].as_double(), 3700);
    EXPECT_FALSE(ctx->plant_retrievemat);

    const db::ResultSet s =
        rows("SELECT prj_hname, mcode_1, prj_cost, prj_rep1 FROM vuto_m_table ORDER BY prj_num");
    ASSERT_EQ(s.rows.size(), 2u);  // never the price row
    EXPECT_DOUBLE_EQ(s.rows[0][1].as_double(), 55);
    EXPECT_NEAR(s.rows[0][2].as_double(), (2650 * 55 + 3700 * 40) / 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.rows[1][3].as_double(), 0);

    // The sheet shows the stored schemes under a fresh price row.
    ASSERT_EQ(w->dw_1.RowCount(), 3);
    EXPECT_EQ(w->price_row(), 1);
    EXPECT_DOUBLE_EQ(cell(*w, 1, kSoy), 3700);
    EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), 55);

    // A second save without edits changes nothing.
    w->cb_3.click();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM vuto_m_table").rows[0][0].as_long(), 2);
    EXPECT_DOUBLE_EQ(cell(*w, 1, kSoy), 3700);
}

TEST_F(SheetSave, TheModeIsStampedIntoEveryScheme) {
    standard_plant();
    scheme(5, "甲", 1000, {{1, 600}, {4, 400}}, 2);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->selinst, 1);
    // A row added as the add command does: the column's initial mark 0 and a smaller number.
    const long r = w->dw_1.InsertRow(0);
    w->dw_1.SetItem(r, "prj_num", 1);
    w->dw_1.SetItem(r, "prj_hname", "新方案");
    w->dw_1.SetItem(r, "plant_name", kPlant);
    w->cb_3.click();
    const db::ResultSet s = rows("SELECT prj_hname, prj_rep1 FROM vuto_m_table ORDER BY prj_num");
    ASSERT_EQ(s.rows.size(), 2u);
    for (const auto& row : s.rows) EXPECT_DOUBLE_EQ(row[1].as_double(), 2) << row[0].as_string();

    w->Close();
    w_me_manage* again = open_sheet();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->selinst, 1);
}

TEST_F(SheetSave, AFailedSaveKeepsTheEditsAndChangesNothing) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    scheme(2, "乙", 100, {{1, 70}, {4, 30}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    edit(*w, 1, kCorn, "3");  // a price: mc_table would be written first
    edit(*w, 2, kCorn, "50");
    w->dw_1.SetItem(3, "prj_hname", "甲");  // the key of another scheme
    services->boxes.clear();
    w->cb_3.click();

    ASSERT_FALSE(services->boxes.empty());
    EXPECT_EQ(services->boxes.back().title, "错误");
    EXPECT_NE(services->boxes.back().text.find("存储失败"), std::string::npos);
    EXPECT_DOUBLE_EQ(
        rows("SELECT material_price FROM mc_table WHERE material_code = 1").rows[0][0].as_double(),
        2.65);
    EXPECT_DOUBLE_EQ(
        rows("SELECT mcode_1 FROM vuto_m_table WHERE prj_num = 1").rows[0][0].as_double(), 60);
    // On screen: the edits and the price row.
    ASSERT_EQ(w->dw_1.RowCount(), 3);
    EXPECT_EQ(w->price_row(), 1);
    EXPECT_DOUBLE_EQ(cell(*w, 1, kCorn), 3);
    EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), 50);

    // Corrected, the save goes through, still without the price row.
    w->dw_1.SetItem(3, "prj_hname", "丙");
    services->boxes.clear();
    w->cb_3.click();
    EXPECT_TRUE(services->boxes.empty()) << box_texts()[0];
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM vuto_m_table WHERE prj_hname = '原料价格'").rows[0][0].as_long(),
        0);
    EXPECT_DOUBLE_EQ(
        rows("SELECT material_price FROM mc_table WHERE material_code = 1").rows[0][0].as_double(),
        3);
    EXPECT_EQ(rows("SELECT prj_hname FROM vuto_m_table ORDER BY prj_num").rows[1][0].as_string(),
              "丙");
}

TEST_F(SheetSave, AChangedSelectionStoresNothing) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    edit(*w, 2, kCorn, "50");
    // Meanwhile the selection window gives soybean meal's slot to another raw material.
    exec("UPDATE mc_table SET m_Number = 9 WHERE material_code = 2");
    services->boxes.clear();
    w->cb_3.click();
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "错误");
    EXPECT_NE(services->boxes[0].text.find("重新打开"), std::string::npos);
    EXPECT_DOUBLE_EQ(rows("SELECT mcode_1 FROM vuto_m_table").rows[0][0].as_double(), 60);
    EXPECT_DOUBLE_EQ(cell(*w, 2, kCorn), 50);
}

}  // namespace
}  // namespace app::testing
