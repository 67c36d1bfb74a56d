// The purchase statistics report's open event: the period, material and plant the dialog
// chose, the texts of the report, both nested reports retrieved with them, the empty period;
// the design the family's base is given.

#include <gtest/gtest.h>

#include "tests/reports/stats/stats_fixture.h"

namespace app::testing {
namespace {

using StatsOpen = StatsFixture;

// Besides the three corn purchases, purchases(3) buys corn on 2026-10-31, soy meal and a neighbour
// plant's corn. The row count of 3 therefore also proves the filters on period, material and
// plant.
TEST_F(StatsOpen, ShowsThePurchasesOfTheChosenMaterialInThePeriodWithTheTotals) {
    purchases(3);
    w_inventmat_graph_broz& w = open_report();
    EXPECT_EQ(w.Title(), "原料采购统计分析报表");
    EXPECT_EQ(w.aplant, kPlant);
    EXPECT_EQ(w.dw_1.DataObject(), "dw_inventmat_graph_broz");
    EXPECT_EQ(w.dw_1.ObjectProperty("plant_text", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("form_text", "Text"), "张工");
    EXPECT_EQ(w.dw_1.ObjectProperty("st_title", "Text"), "饲料配方生产管理系统");
    EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), "2026-11-01");
    EXPECT_EQ(w.dw_1.ObjectProperty("eti_text", "Text"), "2026-12-21");
    // The report object shows itself in print preview; the open event leaves that alone.
    EXPECT_TRUE(rt::iequals(w.dw_1.Describe("DataWindow.Print.Preview"), "yes"));
    EXPECT_EQ(w.ls_width, w.WorkSpaceWidth());
    EXPECT_EQ(w.ls_height, w.WorkSpaceHeight());

    // The fixture's function needs its qualified name here: the local cw1 hides it from its own
    // declaration on.
    dw::Grid& cw1 = StatsFixture::cw1(w);
    // An assertion that ends the test, since the loop below reads rows 1 to 3.
    ASSERT_EQ(cw1.RowCount(), 3);
    for (long r = 1; r <= 3; ++r) {
        // Report rows count from 1, the array from 0.
        const Purchase& p = kCornPurchases[r - 1];
        SCOPED_TRACE(r);
        EXPECT_EQ(cw1.GetItemString(r, "material_table_material_ecode").as_string(), kCornCode);
        EXPECT_EQ(cw1.GetItemNumber(r, "plant_material_table_material_code").as_long(), kCorn);
        EXPECT_EQ(cw1.GetItemString(r, "plant_material_table_material_unit").as_string(), p.unit);
        // The value is in the purchase's own unit, with no conversion: row 2 gives 2.7 * 3000 =
        // 8100.
        EXPECT_DOUBLE_EQ(cw1.GetItemNumber(r, "gpval").as_double(), p.price * p.val);
        EXPECT_EQ(
            rt::format(cw1.GetItemDate(r, "plant_material_table_material_date"), "yyyy-mm-dd"),
            p.date);
    }
    EXPECT_EQ(cw1.GetItemString(1, "material_table_material_funit").as_string(), "吨");
    // The total is in the stock unit, so the 3000 kg count as 3 t: 10 + 3 + 4 = 17. Adding the raw
    // quantities would give 3014.
    EXPECT_DOUBLE_EQ(cw1.GetItemNumber(1, "material_all_sum").as_double(), 17);
    EXPECT_DOUBLE_EQ(cw1.GetItemNumber(1, "material_all_gpval").as_double(), 44702);
    // The average is weighted by quantity: 26000 + 8100 + 10602 = 44702, over 17 t, about 2629.53
    // a tonne.
    EXPECT_DOUBLE_EQ(cw1.GetItemNumber(1, "material_all_pfrice").as_double(), 44702.0 / 17);

    // The months, their quantities in the stock unit too (10 t and 3000 kg in November).
    dw::Grid& cw2 = w.dw_1.nested_report("cw2");
    ASSERT_EQ(cw2.RowCount(), 2);
    EXPECT_EQ(cw2.GetItemString(1, "purchase_month").as_string(), "2026-11");
    EXPECT_DOUBLE_EQ(cw2.GetItemNumber(1, "month_val").as_double(), 13);
    // November joins the tonne and kilogram purchases: 26000 + 8100 = 34100.
    EXPECT_DOUBLE_EQ(cw2.GetItemNumber(1, "month_value").as_double(), 34100);
    EXPECT_DOUBLE_EQ(cw2.GetItemNumber(1, "month_price").as_double(), 34100.0 / 13);
    EXPECT_EQ(cw2.GetItemString(2, "purchase_month").as_string(), "2026-12");
    EXPECT_DOUBLE_EQ(cw2.GetItemNumber(2, "month_val").as_double(), 4);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(StatsOpen, APeriodWithoutPurchasesShowsTheTextsAndNoRows) {
    purchases(3);
    // The last purchase is dated 2026-12-02, so January 2027 matches none of the records just
    // bought.
    w_inventmat_graph_broz& w = open_report(kCorn, {2027, 1, 1}, {2027, 1, 31});
    EXPECT_EQ(StatsFixture::cw1(w).RowCount(), 0);
    EXPECT_EQ(w.dw_1.nested_report("cw2").RowCount(), 0);
    EXPECT_EQ(w.dw_1.ObjectProperty("plant_text", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), "2027-01-01");
    EXPECT_EQ(w.dw_1.ObjectProperty("eti_text", "Text"), "2027-01-31");
    // The outer report keeps a row of its own while both nested reports are empty, so its page
    // text can still be read from row 1.
    EXPECT_EQ(w.dw_1.GetItemString(1, "pagestr").as_string(), "第 1 页 共 1 页");
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(StatsOpen, AnotherPlantOrMakerChosenLaterChangesNothingShown) {
    purchases(2);
    w_inventmat_graph_broz& w = open_report();
    // These are changed after the open event has run; the sheet must keep the values it took then.
    ctx->cplant = "别的饲料厂";
    ctx->formmak = "李工";
    EXPECT_EQ(w.aplant, kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("plant_text", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("form_text", "Text"), "张工");
    EXPECT_EQ(StatsFixture::cw1(w).RowCount(), 2);
}

// Opened by anything but its dialog, the open event ends with the runtime's error report.
TEST_F(StatsOpen, WithoutItsDialogTheOpenEventFails) {
    purchases(1);
    // Opening by class name skips the dialog that open_report() drives. Open still hands back the
    // window although its open event failed, so the state left behind can be checked.
    auto* w = dynamic_cast<w_inventmat_graph_broz*>(
        ctx->runtime.Open(w_inventmat_graph_broz::class_name));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "应用程序运行错误");
    EXPECT_NE(services->boxes[0].text.find("w_date_define_3"), std::string::npos);
    // A purchase exists, so zero rows shows that the event ended without filling the report.
    EXPECT_EQ(StatsFixture::cw1(*w).RowCount(), 0);
}

TEST_F(StatsOpen, DesignAndTheSaveDialogsEightTypes) {
    const ReportDesign& d = w_inventmat_graph_broz::kDesign;
    EXPECT_EQ(d.title, "原料采购统计分析报表");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.width, d.height}),
              (std::vector<int>{22, 22, 2033, 1453}));
    // The order and the spacing are compared exactly, including the blank before *.CSV and the
    // Excel entry that stands both third and seventh.
    EXPECT_EQ(ReportSheet::filter_of(d.file_types),
              "文本文件(由tab符分隔列) (*.TXT),*.TXT,文本文件(由逗号符分隔列) (*.CSV), *.CSV,"
              "EXCEL格式文件 (*.XLS),*.XLS,DBASE格式文件 (*.DBF),*.DBF,LOTUS格式文件 (*.WKS),"
              "*.WKS,WORD 格式文件 (*.DOC),*.DOC,EXCEL格式文件 (*.XLS),*.XLS,HTML格式文件 "
              "(*.HTM),*.HTM");
    purchases(1);
    w_inventmat_graph_broz& w = open_report();
    // The opened control must have taken its place from the design checked above.
    EXPECT_EQ(w.dw_1.X(), 22);
    EXPECT_EQ(w.dw_1.Width(), 2033);
}

}  // namespace
}  // namespace app::testing
