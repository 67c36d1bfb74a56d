// The purchase report sheet's open event: the period of the open dialog in its texts, both
// nested reports retrieved with that period and the plant, the report left out of preview.

#include <gtest/gtest.h>

#include "tests/reports/purchase/purchase_fixture.h"

namespace app::testing {
namespace {

using PurchaseOpen = PurchaseFixture;

TEST_F(PurchaseOpen, RetrievesThePlantsPurchasesOfThePeriodWithItsTexts) {
    standard_records();
    w_invent_matall& w = open({2026, 12, 1}, {2026, 12, 21});
    EXPECT_EQ(w.Title(), "原料采购报表");
    EXPECT_EQ(w.aplant, kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("plant_text", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("form_text", "Text"), "张工");
    EXPECT_EQ(w.dw_1.ObjectProperty("st_title", "Text"), "饲料配方生产管理系统");
    EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), "2026-12-01");
    EXPECT_EQ(w.dw_1.ObjectProperty("eti_text", "Text"), "2026-12-21");
    EXPECT_FALSE(rt::iequals(w.dw_1.Describe("DataWindow.Print.Preview"), "yes"));
    EXPECT_EQ(w.ls_width, w.WorkSpaceWidth());
    EXPECT_EQ(w.ls_height, w.WorkSpaceHeight());

    dw::Grid& cwx = child(w, "cwx");
    // Of the five standard purchases, the one of 30 November falls outside the period and one
    // belongs to another plant; the remaining three are of two raw materials, one summary row
    // each.
    ASSERT_EQ(cwx.RowCount(), 2);
    EXPECT_EQ(cwx.GetItemString(1, "material_table_material_ecode").as_string(), "YM01");
    // 20 t and 5000 kg of the same material add up in tonnes: 20 + 5 = 25.
    EXPECT_DOUBLE_EQ(cwx.GetItemNumber(1, "gpval").as_double(), 25);
    // The total over both summary rows, 25 + 8, can already be read at row 1.
    EXPECT_DOUBLE_EQ(cwx.GetItemNumber(1, "spgval").as_double(), 33);
    dw::Grid& cwy = child(w, "cwy");
    ASSERT_EQ(cwy.RowCount(), 3);
    // Rows follow the raw material first and the date within it, not the order of insertion: 3 and
    // 10 December for code 101, then 5 December for code 102.
    EXPECT_EQ(cwy.GetItemDate(1, "material_date").as_date(), (rt::Date{2026, 12, 3}));
    EXPECT_EQ(cwy.GetItemDate(3, "material_date").as_date(), (rt::Date{2026, 12, 5}));
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(PurchaseOpen, ThePeriodsBoundsAreItsFirstAndLastDays) {
    standard_records();
    struct Case {
        rt::Date from, to;
        // The first period starts and ends on purchase days, and both count. The second keeps only
        // 5 December, as the purchase of 4 December is another plant's. The third is a single day.
        long summary, detail;
    } cases[] = {{{2026, 12, 3}, {2026, 12, 10}, 2, 3},
                 {{2026, 12, 4}, {2026, 12, 9}, 1, 1},
                 {{2026, 11, 30}, {2026, 11, 30}, 1, 1}};
    for (const Case& c : cases) {
        w_invent_matall& w = open(c.from, c.to);
        EXPECT_EQ(child(w, "cwx").RowCount(), c.summary);
        EXPECT_EQ(child(w, "cwy").RowCount(), c.detail);
        // open() looks the sheet up by its type, so each pass closes its sheet before the next one
        // opens.
        ctx->runtime.Close(w);
    }
}

TEST_F(PurchaseOpen, APeriodWithoutPurchasesOpensEmptyWithItsTexts) {
    standard_records();
    w_invent_matall& w = open({2027, 1, 1}, {2027, 1, 31});
    // child() throws when a nested report is absent, so 0 means a report that is there without
    // rows.
    EXPECT_EQ(child(w, "cwx").RowCount(), 0);
    EXPECT_EQ(child(w, "cwy").RowCount(), 0);
    EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), "2027-01-01");
    EXPECT_EQ(w.dw_1.ObjectProperty("plant_text", "Text"), kPlant);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(PurchaseOpen, WithoutItsPeriodDialogTheOpenEventFails) {
    standard_records();
    // Opened directly instead of through open(), so no dialog has supplied a period; the window is
    // still returned, with one message box and no rows.
    auto* w = dynamic_cast<w_invent_matall*>(ctx->runtime.Open(w_invent_matall::class_name));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_NE(services->boxes[0].text.find("w_date_define"), std::string::npos);
    EXPECT_EQ(child(*w, "cwx").RowCount(), 0);
}

}  // namespace
}  // namespace app::testing
