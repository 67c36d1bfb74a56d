// The usage report sheet's open event: the plant's usage records of the period chosen in its
// dialog, in print preview with the plant, the formula maker, the title and the period in its
// texts; the dialog reached from the frame's 报表 menu.

#include <gtest/gtest.h>

#include "platform/siblings/frame.h"
#include "tests/reports/usage/usage_fixture.h"
#include "tests/support/window_layout.h"

namespace app::testing {
namespace {

using UsageOpen = UsageFixture;

TEST_F(UsageOpen, ShowsThePlantsUsageOfThePeriodInPreviewWithItsTexts) {
    uses(3);
    use({9, "B9", "别厂玉米", "吨", 1, 1, "2003-03-10", "", ""}, "别的饲料厂");
    use({1004, "A1004", "麸皮", "吨", 1, 1, "2003-02-28", "", ""});  // the day before
    use({1005, "A1005", "石粉", "吨", 1, 2, "2003-03-31", "", ""});  // the last day
    w_invent_matall_1& w = open();
    EXPECT_EQ(w.Title(), "原料使用报表");
    test_support::expect_controls(w, {{"dw_1", "dw_plant_mat_cost_date", 33, 32, 2022, 1443, 1}});
    EXPECT_EQ(ReportSheet::filter_of(w_invent_matall_1::kDesign.file_types),
              "文本文件(由tab符分隔列) (*.TXT),*.TXT,文本文件(由逗号符分隔列) (*.CSV), *.CSV,"
              "DBASE格式文件 (*.DBF),*.DBF,LOTUS格式文件 (*.WKS),*.WKS,WORD 格式文件 (*.DOC),*.DOC,"
              "EXCEL格式文件 (*.XLS),*.XLS,HTML格式文件 (*.HTM),*.HTM");
    EXPECT_EQ(w.aplant, kPlant);
    ASSERT_EQ(w.dw_1.RowCount(), 4);
    EXPECT_EQ(w.dw_1.GetItemString(1, "material_name").as_string(), "玉米");
    EXPECT_EQ(w.dw_1.GetItemString(3, "material_table_material_ecode").as_string(), "A1003");
    EXPECT_EQ(w.dw_1.GetItemString(4, "material_name").as_string(), "石粉");
    EXPECT_EQ(w.dw_1.GetItemNumber(1, "sumText").as_double(), 1248.5);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_plant", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_form", "Text"), "张工");
    EXPECT_EQ(w.dw_1.ObjectProperty("st_title", "Text"), "饲料配方生产管理系统");
    EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), "2003-03-01");
    EXPECT_EQ(w.dw_1.ObjectProperty("eti_text", "Text"), "2003-03-31");
    EXPECT_TRUE(rt::iequals(w.dw_1.Describe("DataWindow.Print.Preview"), "yes"));
    EXPECT_EQ(w.ls_width, w.WorkSpaceWidth());
    EXPECT_EQ(w.ls_height, w.WorkSpaceHeight());
    EXPECT_TRUE(services->boxes.empty());
}

// The texts stand whatever the retrieval finds: a period without records, and a start after the
// end, which is passed on as it stands.
TEST_F(UsageOpen, APeriodWithoutRecordsShowsItsTextsAndNoRows) {
    uses(3);
    struct Case {
        rt::Date st, ft;
        const char* sti_text;
        const char* eti_text;
    };
    const Case cases[] = {{{2003, 4, 1}, {2003, 4, 30}, "2003-04-01", "2003-04-30"},
                          {{2003, 3, 31}, {2003, 3, 5}, "2003-03-31", "2003-03-05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sti_text);
        w_invent_matall_1& w = open(c.st, c.ft);
        EXPECT_EQ(w.dw_1.RowCount(), 0);
        EXPECT_EQ(w.dw_1.ObjectProperty("text_plant", "Text"), kPlant);
        EXPECT_EQ(w.dw_1.ObjectProperty("sti_text", "Text"), c.sti_text);
        EXPECT_EQ(w.dw_1.ObjectProperty("eti_text", "Text"), c.eti_text);
        EXPECT_TRUE(rt::iequals(w.dw_1.Describe("DataWindow.Print.Preview"), "yes"));
        ctx->runtime.Close(w);
    }
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(UsageOpen, AnotherPlantChosenLaterChangesNothingShown) {
    uses(2);
    w_invent_matall_1& w = open();
    ctx->cplant = "别的饲料厂";
    ctx->formmak = "李工";
    EXPECT_EQ(w.aplant, kPlant);
    EXPECT_EQ(w.dw_1.RowCount(), 2);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_plant", "Text"), kPlant);
    EXPECT_EQ(w.dw_1.ObjectProperty("text_form", "Text"), "张工");
}

// Without its dialog the sheet cannot know the period: the open event ends with the runtime's
// error after copying the plant, before any text or retrieval.
TEST_F(UsageOpen, WithoutItsDialogTheOpenEventEndsWithAnError) {
    uses(1);
    auto* w = dynamic_cast<w_invent_matall_1*>(ctx->runtime.Open(w_invent_matall_1::class_name));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "应用程序运行错误");
    EXPECT_NE(services->boxes[0].text.find("w_date_define_1"), std::string::npos);
    EXPECT_EQ(w->aplant, kPlant);
    EXPECT_EQ(w->dw_1.ObjectProperty("text_plant", "Text"), "");
    EXPECT_EQ(w->dw_1.RowCount(), 0);
}

// 报表 → 原料使用报表 opens the period dialog over the frame; its OK opens the report as a
// sheet of the frame with the dates typed, and the dialog closes.
TEST_F(UsageOpen, TheReportMenuOpensThePeriodDialogWhoseOkOpensTheSheet) {
    uses(3);
    sib::register_frame_classes(*ctx);
    auto* frame = dynamic_cast<sib::w_genapp_frame*>(ctx->runtime.Open("w_genapp_frame"));
    ASSERT_NE(frame, nullptr);
    const sib::MenuItem* item = frame->menu().item("m_invent_matall_1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "原料使用报表");
    EXPECT_TRUE(item->enabled);
    bool shown = false;
    services->drive_modal([&](rt::Window& w) {
        auto& d = dynamic_cast<sib::w_date_define_1&>(w);
        shown = true;
        EXPECT_EQ(d.Title(), "原料使用报表期间");
        EXPECT_EQ(d.parent_window(), frame);
        EXPECT_TRUE(d.cb_1.Enabled());
        d.em_1.Text("2003-03-06");
        d.em_2.Text("2003-03-07");
        d.cb_1.click();
    });
    EXPECT_EQ(frame->menu_select("m_invent_matall_1"), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ctx->runtime.global_reference("w_date_define_1"), nullptr);
    auto* w = ctx->runtime.instance<w_invent_matall_1>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->is_sheet());
    EXPECT_EQ(w->parent_window(), frame);
    EXPECT_EQ(w->dw_1.RowCount(), 2);
    EXPECT_EQ(w->dw_1.ObjectProperty("sti_text", "Text"), "2003-03-06");
    EXPECT_EQ(w->dw_1.ObjectProperty("eti_text", "Text"), "2003-03-07");
    EXPECT_TRUE(services->boxes.empty());
}

// Where the dialog's class is not registered, the menu item is disabled and opens nothing.
TEST(UsageMenu, TheItemWaitsForItsDialogClass) {
    sib::Context ctx(std::make_unique<rt::HeadlessServices>());
    sib::register_frame_classes(ctx);
    auto* frame = dynamic_cast<sib::w_genapp_frame*>(ctx.runtime.Open("w_genapp_frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->menu().item("m_invent_matall_1")->enabled);
    EXPECT_EQ(frame->menu_select("m_invent_matall_1"), 0);
    EXPECT_EQ(ctx.runtime.global_reference("w_date_define_1"), nullptr);
}

}  // namespace
}  // namespace app::testing
