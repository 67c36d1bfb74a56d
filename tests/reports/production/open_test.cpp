// The production report sheet's open event: the plant's production records of the period from
// the dialog that opened it, shown in print preview with the plant, the formula maker, the
// application title and the two dates in its texts.

#include <gtest/gtest.h>

#include "platform/siblings/frame.h"
#include "tests/reports/production/production_fixture.h"
#include "tests/support/window_layout.h"

namespace app::testing {
namespace {

using ProductionOpen = ProductionFixture;

TEST_F(ProductionOpen, ShowsThePeriodsRecordsOfThePlantInPreviewWithItsTexts) {
    produce(3);
    record("别的饲料厂", "别厂料", 500, 1000, 2, {2003, 3, 10});
    record(kPlant, "二月料", 500, 1000, 2, {2003, 2, 28});
    record(kPlant, "四月料", 500, 1000, 2, {2003, 4, 1});
    w_invent_matall_2& w = open();

    EXPECT_EQ(w.Title(), "配方生产报表");
    EXPECT_EQ((std::vector<int>{w.X(), w.Y(), w.Width(), w.Height()}),
              (std::vector<int>{4, 246, 2125, 1616}));
    test_support::expect_controls(w, {{"dw_1", "dw_prj_make_date", 33, 29, 2022, 1446, 1}});
    EXPECT_EQ(w.aplant, kPlant);
    ASSERT_EQ(w.dw_1.RowCount(), 3);
    for (long i = 1; i <= 3; ++i)
        EXPECT_EQ(w.dw_1.GetItemString(i, "prj_name").as_string(), kRecords[i - 1].name);
    EXPECT_EQ(w.dw_1.GetItemNumber(2, "sumval").as_double(), 16250);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_plant", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_form", "Text"), "张工");
    EXPECT_EQ(w.dw_1.ObjectProperty("st_title", "Text"), "饲料配方生产管理系统");
    EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), "2003-03-01");
    EXPECT_EQ(w.dw_1.ObjectProperty("eti_text", "Text"), "2003-03-31");
    EXPECT_TRUE(rt::iequals(w.dw_1.Describe("DataWindow.Print.Preview"), "yes"));
    EXPECT_EQ(w.printallpages, 0);
    EXPECT_EQ(w.apage, 0);
    EXPECT_EQ(w.ls_width, w.WorkSpaceWidth());
    EXPECT_EQ(w.ls_height, w.WorkSpaceHeight());
    EXPECT_TRUE(services->boxes.empty());
}

// Periods the sheet takes as they stand: without records, ending on the last day of a year,
// starting after they end (the retrieval gets them unchanged and finds nothing).
TEST_F(ProductionOpen, AnyPeriodIsShownAsItStandsEvenWithoutRecords) {
    produce(3);
    struct Case {
        rt::Date st, ft;
        const char *st_text, *ft_text;
        long rows;
    };
    const Case cases[] = {
        {{2003, 1, 1}, {2003, 2, 28}, "2003-01-01", "2003-02-28", 0},
        {{2002, 12, 1}, {2002, 12, 31}, "2002-12-01", "2002-12-31", 0},
        {{2003, 3, 6}, {2003, 3, 6}, "2003-03-06", "2003-03-06", 1},
        {{2003, 3, 31}, {2003, 3, 1}, "2003-03-31", "2003-03-01", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.st_text);
        w_invent_matall_2& w = open(c.st, c.ft);
        EXPECT_EQ(w.dw_1.RowCount(), c.rows);
        EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), c.st_text);
        EXPECT_EQ(w.dw_1.ObjectProperty("eti_text", "Text"), c.ft_text);
        EXPECT_EQ(w.dw_1.ObjectProperty("text_plant", "Text"), kPlant);
        EXPECT_TRUE(rt::iequals(w.dw_1.Describe("DataWindow.Print.Preview"), "yes"));
        ctx->runtime.Close(w);
    }
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(ProductionOpen, AnotherPlantChosenLaterChangesNothingShownOrExported) {
    produce(2);
    w_invent_matall_2& w = open();
    ctx->cplant = "别的饲料厂";
    ctx->formmak = "李工";
    EXPECT_EQ(w.aplant, kPlant);
    EXPECT_EQ(w.dw_1.RowCount(), 2);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_plant", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_form", "Text"), "张工");
    ASSERT_EQ(w.savexlsfile(w.dw_1, file("a.xls")), 1);
    EXPECT_EQ(office::excel::load_workbook_file(file("a.xls"))->worksheet(1).text(5, 3), kPlant);
}

// The road of the user: 报表 → 配方生产报表 in the frame's menu opens the period dialog; the dates
// typed, "确定" opens the report as a sheet of the frame while the dialog is still open (the sheet
// reads its period from it), and the dialog closes.
TEST_F(ProductionOpen, TheReportMenuReachesTheReportThroughItsPeriodDialog) {
    produce(3);
    sib::register_frame_classes(*ctx);
    auto* f =
        dynamic_cast<sib::w_genapp_frame*>(ctx->runtime.Open(sib::w_genapp_frame::class_name));
    ASSERT_NE(f, nullptr);
    const sib::MenuItem* item = f->menu().item("m_invent_matall_2");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "配方生产报表");
    EXPECT_TRUE(item->enabled);
    services->drive_modal([&](rt::Window& w) {
        auto& period = dynamic_cast<sib::w_date_define_2&>(w);
        EXPECT_EQ(period.parent_window(), f);
        EXPECT_TRUE(period.cb_1.Enabled());
        period.em_1.user_edit("2003-03-06");
        period.em_2.user_edit("2003-03-31");
        period.cb_1.click();
    });
    EXPECT_EQ(f->menu_select("m_invent_matall_2"), 1);
    ctx->runtime.process_posted();
    w_invent_matall_2* w = w_invent_matall_2::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->is_sheet());
    EXPECT_EQ(w->parent_window(), f);
    EXPECT_EQ(sib::w_date_define_2::instance(), nullptr);
    EXPECT_EQ(w->dw_1.RowCount(), 2);
    EXPECT_EQ(w->dw_1.ObjectProperty("sti_text", "Text"), "2003-03-06");
    EXPECT_EQ(w->dw_1.ObjectProperty("eti_text", "Text"), "2003-03-31");
    EXPECT_EQ(f->menu().sheet_kind(), 2);
    EXPECT_TRUE(services->boxes.empty());
}

// Opened without its period dialog the open event stops where it reads the period: the
// runtime reports it, the plant is copied, nothing else is done.
TEST_F(ProductionOpen, WithoutItsPeriodDialogTheOpenEventStopsAtThePeriod) {
    produce(1);
    auto* w = dynamic_cast<w_invent_matall_2*>(ctx->runtime.Open(w_invent_matall_2::class_name));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "应用程序运行错误");
    EXPECT_NE(services->boxes[0].text.find("w_date_define_2"), std::string::npos);
    EXPECT_EQ(w->aplant, kPlant);
    EXPECT_EQ(w->dw_1.ObjectProperty("text_plant", "Text"), "");
    EXPECT_EQ(w->dw_1.RowCount(), 0);
    EXPECT_FALSE(rt::iequals(w->dw_1.Describe("DataWindow.Print.Preview"), "yes"));
}

}  // namespace
}  // namespace app::testing
