// Saving the sheet: prices and unit, the monthly records and the schemes in one transaction,
// the mode stamped into every scheme, and what a failed or refused save leaves behind.

#include "tests/sheet/window/sheet_fixture.h"
#include "tests/support/temp_dir.h"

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

namespace app::testing {
namespace {

TEST_F(SheetSave, OpeningAndSavingWithoutEditsWritesNoScheme) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}, {4, 40}});
    scheme(2, "乙", 100, {{1, 70}, {2, 1}, {4, 29}});
    {
        w_me_manage* w = open_sheet();
        ASSERT_NE(w, nullptr);
        w->cb_3.click();  // the figures are stored as the sheet computes them
        w->Close();
    }
    // Stored figures that differ from a recomputation only in their last bits, as sums added in
    // another order do.
    exec(
        "UPDATE vuto_m_table SET prj_cost = prj_cost * (1 + 4e-16), ename_1 = ename_1 * (1 - "
        "4e-16)");
    exec("CREATE TABLE written (prj_num INTEGER)");
    exec(
        "CREATE TRIGGER scheme_written AFTER UPDATE ON vuto_m_table BEGIN "
        "INSERT INTO written VALUES (new.prj_num); END");
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    for (long r = 2; r <= w->dw_1.RowCount(); ++r)
        EXPECT_EQ(w->dw_1.item_status(r, 0, dw::Buffer::Primary), dw::RowStatus::NotModified)
            << "row " << r;
    w->cb_3.click();
    EXPECT_TRUE(rows("SELECT prj_num FROM written").rows.empty());

    // A real change of a figure is written: only the scheme whose raw material got dearer.
    edit(*w, 1, kCorn, "3");
    w->cb_3.click();
    const db::ResultSet written = rows("SELECT DISTINCT prj_num FROM written ORDER BY prj_num");
    EXPECT_EQ(written.rows.size(), 2u) << "both schemes use corn";
}

TEST_F(SheetSave, RowsReadFromAFileBelongToTheSheetsPlant) {
    standard_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    test_support::TempDir dir;
    const std::string path = dir.file("rows_other_plant.txt");
    test_support::write_file(
        path,
        "prj_num\tplant_name\tprj_name\tprj_hname\tprj_unit\tmcode_1\tmcode_4\n"
        "7\t别的饲料厂\tsystem\t外来方案\t100\t50\t50\n");
    services->answer_file_dialog(1, path);
    w->trigger_event("dw_readdata");
    ASSERT_EQ(w->dw_1.RowCount(), 2);
    EXPECT_EQ(w->dw_1.GetItemString(2, "plant_name").as_string(), kPlant);
    w->cb_3.click();
    EXPECT_EQ(rows("SELECT plant_name FROM vuto_m_table WHERE prj_hname = '外来方案'")
                  .rows.at(0)
                  .at(0)
                  .as_string(),
              kPlant);
}

}  // namespace
}  // namespace app::testing
