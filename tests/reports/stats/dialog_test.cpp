// The period-and-material dialog: the plant's raw materials one per code, a raw material
// required, the chosen code (beyond 32 bits too) read by the report while the dialog is open.

#include <gtest/gtest.h>

#include "platform/siblings/frame.h"
#include "tests/reports/stats/stats_fixture.h"

namespace app::testing {
namespace {

using sib::w_date_define_3;

class StatsDialog : public StatsFixture {
  protected:
    // Opens the dialog and lets `user` act in it while it runs.
    void run_dialog(std::function<void(w_date_define_3&)> user) {
        services->drive_modal([user](rt::Window& w) { user(dynamic_cast<w_date_define_3&>(w)); });
        ctx->runtime.Open(w_date_define_3::class_name);
        EXPECT_EQ(w_date_define_3::instance(), nullptr) << "the dialog is still open";
    }
};

TEST_F(StatsDialog, ListsThePlantsRawMaterialsOncePerCodeWithTheLatestName) {
    material(kCorn, "旧玉米", kCornCode, "吨", kPlant, 11);  // an earlier month's name
    material(103, "别厂原料", "A103", "吨", "别的饲料厂");
    buy({150, "外购原料", "吨", 10, 1, "2026-11-02"});  // bought, but without a record
    buy({150, "外购原料(新)", "吨", 10, 1, "2026-11-03"});
    buy({102, "豆粕(采购名)", "吨", 10, 1, "2026-11-03"});
    run_dialog([](w_date_define_3& d) {
        EXPECT_EQ(d.Title(), "原料采购统计分析报表期间");
        EXPECT_EQ(d.report_class(), "w_inventmat_graph_broz");
        EXPECT_EQ(d.window_type, rt::WindowType::Response);
        EXPECT_EQ(d.ddlb_1.items(),
                  (std::vector<std::string>{"101 玉米", "102 豆粕", "150 外购原料(新)"}));
        EXPECT_EQ(d.codes(), (std::vector<int64_t>{101, 102, 150}));
        EXPECT_EQ(d.ddlb_1.selected_index(), 0);
        // Its controls come after the base's, and below the period.
        EXPECT_EQ(d.controls().back(), &d.ddlb_1);
        EXPECT_GT(d.ddlb_1.Y(), d.em_2.Y() + d.em_2.Height());
        EXPECT_LT(d.ddlb_1.Y(), d.WorkSpaceHeight());
        EXPECT_TRUE(d.cb_1.Enabled());
        d.cb_2.click();
    });
    EXPECT_EQ(w_inventmat_graph_broz::instance(), nullptr);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(StatsDialog, OkAsksForARawMaterialBeforeItOpensTheReport) {
    const int64_t big = 4'294'967'397;  // beyond 32 bits
    material(big, "大编码原料", "A9", "吨");
    buy({static_cast<long>(big), "大编码原料", "吨", 5, 2, "2026-12-01"});
    run_dialog([&](w_date_define_3& d) {
        d.cb_1.click();
        EXPECT_TRUE(d.is_open());
        EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|请选择原料 ！"});
        ASSERT_EQ(d.codes().back(), big);
        d.ddlb_1.user_select(d.ddlb_1.total_items());
        EXPECT_EQ(d.ddlb_1.Text(), "4294967397 大编码原料");
        d.cb_1.click();
    });
    w_inventmat_graph_broz* w = w_inventmat_graph_broz::instance();
    ASSERT_NE(w, nullptr);
    dw::Grid& cw1 = StatsFixture::cw1(*w);
    ASSERT_EQ(cw1.RowCount(), 1);
    EXPECT_EQ(cw1.GetItemNumber(1, "plant_material_table_material_code").as_long(), big);
    EXPECT_EQ(services->boxes.size(), 1u);
}

TEST_F(StatsDialog, APlantWithoutRawMaterialsCannotBeReported) {
    ctx->cplant = "空厂";
    run_dialog([&](w_date_define_3& d) {
        EXPECT_EQ(d.ddlb_1.total_items(), 0);
        d.cb_1.click();
        EXPECT_TRUE(d.is_open());
        d.cb_2.click();
    });
    EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|请选择原料 ！"});
    EXPECT_EQ(w_inventmat_graph_broz::instance(), nullptr);
}

// The frame's 报表 item opens the dialog over the frame; its OK opens the report as a sheet of
// the frame while the dialog is still open.
TEST_F(StatsDialog, TheFramesReportItemOpensTheDialogAndItsReportAsASheet) {
    purchases(3);  // one of them in this month, the dialog's default period
    sib::register_frame_classes(*ctx);
    auto* frame = dynamic_cast<sib::w_genapp_frame*>(ctx->runtime.Open("w_genapp_frame"));
    ASSERT_NE(frame, nullptr);
    const sib::MenuItem* item = frame->menu().item("m_inventmat_graph_broz");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "原料采购统计分析报表");
    EXPECT_TRUE(item->enabled);
    services->drive_modal([&](rt::Window& w) {
        auto& d = dynamic_cast<w_date_define_3&>(w);
        EXPECT_EQ(d.parent_window(), frame);
        EXPECT_FALSE(d.is_sheet());
        d.ddlb_1.user_select(1);
        d.cb_1.click();
    });
    EXPECT_EQ(frame->menu_select("m_inventmat_graph_broz"), 1);
    w_inventmat_graph_broz* w = w_inventmat_graph_broz::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->is_sheet());
    EXPECT_EQ(w->parent_window(), frame);
    EXPECT_EQ(StatsFixture::cw1(*w).RowCount(), 1);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(StatsDialog, TheReportItemIsDisabledWithoutTheDialogClass) {
    sib::Context bare(std::make_unique<rt::HeadlessServices>());
    sib::register_frame_classes(bare);
    auto* frame = dynamic_cast<sib::w_genapp_frame*>(bare.runtime.Open("w_genapp_frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->menu().item("m_inventmat_graph_broz")->enabled);
    EXPECT_EQ(frame->menu_select("m_inventmat_graph_broz"), 0);
}

}  // namespace
}  // namespace app::testing
