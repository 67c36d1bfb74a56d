// The scheme import dialog: the plant's formula schemes listed, the one confirmed appended to
// the sheet with its proportions and the cost and levels of the sheet's calculator.

#include <gtest/gtest.h>

#include <functional>

#include "tests/sheet/commands/commands_fixture.h"
#include "tests/support/window_layout.h"

namespace app::testing {
namespace {

// Runs the import dialog from the sheet's button and checks the row it appends. SetUp stores the
// plant and two schemes before a test opens the sheet. import_with hands over the driver first and
// clicks afterwards, because the click runs the modal dialog and the driver has to act inside that
// loop. When it returns the dialog has closed, so the tests then read the new last row, the
// sheet's title and the cleared instance().
class SchemeImport : public CommandsFixture {
  protected:
    void SetUp() override {
        report_plant();
        // Both schemes add up to 100. The first uses the sheet's five raw materials; the second
        // leaves out 3 and 9 and has 77, which is no column of the sheet.
        formula_scheme("A肉鸡料", {{1, 60}, {2, 25}, {3, 10}, {8, 4}, {9, 1}});
        formula_scheme("B猪料", {{1, 70}, {2, 20}, {8, 5}, {77, 5}});
    }
    // Opens the dialog from the sheet's button with `driver` acting in it.
    void import_with(w_me_manage& w, std::function<void(w_me_reals_sel_p&)> driver) {
        services->drive_modal(
            [driver](rt::Window& d) { driver(static_cast<w_me_reals_sel_p&>(d)); });
        w.cb_10.click();
    }
    // Rows count from 1 in the order the schemes are listed, so row 2 is B猪料. The click on the row
    // has to come first, because cb_1 takes the current row.
    static void confirm_row(w_me_reals_sel_p& d, long row) {
        d.dw_1.click(row, "prj_name");
        d.cb_1.click();
    }
};

TEST_F(SchemeImport, ASchemeOfAllTheSheetsMaterialsGetsItsCostAndLevels) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const long rows = w->dw_1.RowCount();
    import_with(*w, [](w_me_reals_sel_p& d) { d.cb_1.click(); });  // the first row is current
    ASSERT_EQ(w->dw_1.RowCount(), rows + 1);
    // The import appends at the end and row numbers start at 1, so the new row's number equals the
    // new row count.
    const long r = rows + 1;
    EXPECT_EQ(w->dw_1.GetRow(), r);
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(r, "prj_hname")), "A肉鸡料");
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(r, "prj_name")), "system");
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(r, "plant_name")), kPlant);
    // An imported scheme has no number yet, and its batch weight starts at 100, so amounts and
    // percentages are the same figures.
    EXPECT_TRUE(w->dw_1.GetItemNumber(r, "prj_num").is_null());
    EXPECT_DOUBLE_EQ(item(*w, r, "prj_unit"), 100);
    const std::vector<double> amounts{60, 25, 10, 4, 1};
    // The loop relies on kCorn to kSalt being consecutive and in the order of `amounts`. The rows
    // of dw_2 follow the same order but count from 1, hence the + 1.
    for (int c = kCorn; c <= kSalt; ++c) {
        EXPECT_DOUBLE_EQ(cell(*w, r, c), amounts[static_cast<size_t>(c - kCorn)]) << c;
        EXPECT_DOUBLE_EQ(num(w->dw_2.GetItemNumber(c - kCorn + 1, "material_table_material_hper")),
                         amounts[static_cast<size_t>(c - kCorn)]);
    }
    // (2650×60 + 3600×25 + 1900×10 + 12000×4 + 900×1) / 100
    EXPECT_NEAR(item(*w, r, "prj_cost"), 3169, 1e-9);
    // Premix and salt add no energy: (194.4 + 59.6525 + 13.6) / 100 = 2.676525.
    EXPECT_NEAR(cell(*w, r, kMe), (3.24 * 60 + 2.3861 * 25 + 1.36 * 10) / 100, 1e-12);
    EXPECT_NEAR(cell(*w, r, kCa), 0.5059, 1e-12);
    EXPECT_NEAR(cell(*w, r, kCaP), 0.5059 + 0.4892, 1e-12);
    EXPECT_EQ(w->Title(), "配方生产单操作与管理 （配方成本：3169.00，配比和：100.00）");
    EXPECT_EQ(w_me_reals_sel_p::instance(), nullptr);
}

TEST_F(SchemeImport, MissingAndUnknownRawMaterialsAndTheBatchWeightTitle) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Batch-weight mode has to be chosen before the import, as the title is built from the mode in
    // force when the row arrives.
    w->rb_2.click();
    import_with(*w, [](w_me_reals_sel_p& d) { confirm_row(d, 2); });
    const long r = w->dw_1.RowCount();
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(r, "prj_hname")), "B猪料");
    // Bran is not in the scheme; raw material 77 has no column in the sheet.
    EXPECT_DOUBLE_EQ(cell(*w, r, kBran), 0);
    // Salt is missing from the scheme as well, so its cell gets 0 and not null.
    EXPECT_DOUBLE_EQ(cell(*w, r, kSalt), 0);
    EXPECT_DOUBLE_EQ(cell(*w, r, kPremix), 5);
    EXPECT_DOUBLE_EQ(item(*w, r, "prj_rep1"), 0);
    // The 5 of raw material 77 brings no cost, yet the divisor stays the batch weight of 100:
    // 317500 / 100 = 3175. The title's sum counts the sheet's columns alone, 70 + 20 + 5 = 95.
    EXPECT_NEAR(item(*w, r, "prj_cost"), (2650 * 70 + 3600 * 20 + 12000 * 5) / 100.0, 1e-9);
    EXPECT_EQ(w->Title(),
              "配方生产单操作与管理 （配方成本：3175.00，盘重：100.00，盘重和：95.00）");
}

TEST_F(SchemeImport, AnUnknownModeLeavesTheTitle) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Modes 0 and 1 each have a title text of their own. With 2 the row is still imported but the
    // title keeps its old text.
    w->selinst = 2;
    const std::string title = w->Title();
    import_with(*w, [](w_me_reals_sel_p& d) { d.cb_1.click(); });
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(w->dw_1.RowCount(), "prj_hname")), "A肉鸡料");
    EXPECT_EQ(w->Title(), title);
}

TEST_F(SchemeImport, ADoubleClickImportsAsAClickAndConfirmationWould) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    import_with(*w, [](w_me_reals_sel_p& d) {
        d.dw_1.click(2, "prj_name");
        EXPECT_TRUE(d.dw_1.IsSelected(2));
        // The third argument is the row, here the one just clicked. The event alone has to import
        // and close, as cb_1 is not clicked.
        d.dw_1.raise("doubleclicked",
                     {rt::Value(0), rt::Value(0), rt::Value(2), rt::Value("prj_name")});
    });
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(w->dw_1.RowCount(), "prj_hname")), "B猪料");
    EXPECT_EQ(w_me_reals_sel_p::instance(), nullptr);
}

TEST_F(SchemeImport, TheLatestMonthOfACodeSuppliesItsProportion) {
    // This adds a second proportion, 99, for raw material 1 under month 11. The expected 60 comes
    // from formula_scheme's own row, which has to carry a later month.
    exec(
        "INSERT INTO material_table (material_code, plant_name, prj_name, material_month, "
        "material_rper) VALUES (1, :plant, 'A肉鸡料', 11, 99)",
        {{"plant", kPlant}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    import_with(*w, [](w_me_reals_sel_p& d) { d.cb_1.click(); });
    EXPECT_DOUBLE_EQ(cell(*w, w->dw_1.RowCount(), kCorn), 60);
}

TEST_F(SchemeImport, ClicksOutsideTheRowsAndTheCancelChangeNothing) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const long rows = w->dw_1.RowCount();
    import_with(*w, [](w_me_reals_sel_p& d) {
        d.dw_1.click(1, "prj_name");
        // Row 0 stands for a click beside the rows. It must not clear the selection of row 1, and
        // a double click there must neither import nor close the dialog.
        d.dw_1.click(0, "");
        EXPECT_TRUE(d.dw_1.IsSelected(1));
        d.dw_1.raise("doubleclicked", {rt::Value(0), rt::Value(0), rt::Value(0), rt::Value("")});
        EXPECT_TRUE(d.is_open());
        d.cb_2.click();
    });
    EXPECT_EQ(w->dw_1.RowCount(), rows);
}

TEST_F(SchemeImport, AFailedRetrievalAppendsNoRow) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const long rows = w->dw_1.RowCount();
    import_with(*w, [&](w_me_reals_sel_p& d) {
        // The column is renamed once the dialog is up, so the list of schemes has loaded and the
        // failure falls on the retrieval started by cb_1. The dialog stays open after it and has
        // to be ended by cb_2.
        exec("ALTER TABLE material_table RENAME COLUMN material_rper TO material_rper_old");
        d.cb_1.click();
        EXPECT_TRUE(d.is_open());
        d.cb_2.click();
    });
    EXPECT_EQ(w->dw_1.RowCount(), rows);
}

TEST_F(SchemeImport, APlantWithoutSchemesIsToldSoAndTheDialogCloses) {
    // The schemes go before the click, so the dialog finds none. No driver is given because the
    // modal loop must not start at all, which the empty modal_runs confirms.
    exec("DELETE FROM prj_table");
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const long rows = w->dw_1.RowCount();
    services->boxes.clear();
    w->cb_10.click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|该工厂没有实际配方方案 ！"});
    EXPECT_TRUE(services->modal_runs.empty());
    EXPECT_EQ(w_me_reals_sel_p::instance(), nullptr);
    EXPECT_EQ(w->dw_1.RowCount(), rows);
}

// The same scheme twice makes two rows of one name; the save refuses the second as it refuses
// any name used twice, and stores nothing.
TEST_F(SchemeImport, TheSameSchemeTwiceIsRefusedBySaving) {
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const long rows = w->dw_1.RowCount();
    for (int i = 0; i < 2; ++i) import_with(*w, [](w_me_reals_sel_p& d) { d.cb_1.click(); });
    ASSERT_EQ(w->dw_1.RowCount(), rows + 2);
    services->boxes.clear();
    w->cb_3.click();
    ASSERT_FALSE(services->boxes.empty());
    EXPECT_EQ(services->boxes.back().title, "错误");
    std::vector<rt::Value> count;
    ctx->sqlca.select_into("SELECT COUNT(*) FROM vuto_m_table", {}, count);
    // Four is the number of schemes stored before the imports, so the first of the two equal rows
    // was not written either.
    EXPECT_EQ(count[0].as_long(), 4);
}

// The window is built but not opened, so what is checked are its properties as constructed, and no
// plant data is needed.
TEST_F(CommandsFixture, ImportDialogControls) {
    w_me_reals_sel_p d(*ctx);
    EXPECT_EQ(d.Title(), "选择导入方案");
    EXPECT_EQ(d.window_type, rt::WindowType::Response);
    EXPECT_FALSE(d.min_box || d.max_box || d.resizable);
    EXPECT_EQ(d.Icon(), "Mivo2.ico");
    EXPECT_EQ(test_support::geometry(d), (std::vector<int>{293, 288, 2154, 1206}));
    EXPECT_EQ(d.back_color(), 12632256);
    test_support::expect_controls(
        d, {{"dw_2", "dw_me_popup_rprj", 1386, 688, 490, 358, 21},
            {"st_2", "注意：", 1401, 150, 245, 77, 0},
            {"mle_1",
             "   当选择的方案中原料与配方生产单中的 原料不一致时，可能导致配方生产单中方案的配比和"
             "不为100%或盘重和不等于输入的盘重 ！",
             1401, 234, 713, 787, 0},
            {"st_1", "请选择方案：", 55, 54, 453, 77, 0},
            {"cb_2", "取消", 1104, 38, 245, 90, 10},
            {"cb_1", "确认", 720, 38, 245, 90, 30},
            {"dw_1", "dw_theory_sel_p_putodb", 55, 157, 1306, 922, 20}});
    EXPECT_FALSE(d.dw_2.Visible());
    EXPECT_TRUE(d.cb_1.is_default);
    EXPECT_TRUE(d.cb_2.is_cancel);
    EXPECT_EQ(d.dw_1.border_style, rt::Border::Lowered);
    EXPECT_TRUE(d.dw_1.hscroll_bar && d.dw_1.vscroll_bar && d.dw_1.live_scroll);
    EXPECT_EQ(d.mle_1.border_style, rt::Border::None);
    // The casts give the braced list one element type, which the range-for needs to deduce it.
    for (const rt::Control* c :
         {static_cast<rt::Control*>(&d.st_2), static_cast<rt::Control*>(&d.mle_1)}) {
        EXPECT_EQ(c->text_color(), 16711680) << c->name();
    }
}

}  // namespace
}  // namespace app::testing
