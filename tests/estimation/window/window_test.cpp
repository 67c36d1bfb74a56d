// The estimation sheet's frame: controls and layout, opening, the sheet protocol, resizing, the
// grids' error events and the exit.

#include <gtest/gtest.h>

#include <algorithm>

#include "estimation_fixture.h"
#include "tests/support/recording_frame.h"
#include "tests/support/window_layout.h"

namespace app::testing {
namespace {

using test_support::expect_controls;

class WindowTest : public EstimationFixture {};

using test_support::RecordingFrame;

TEST_F(WindowTest, ControlsInCreationOrderWithTheirTextsAndPlaces) {
    w_kc w(*ctx);
    EXPECT_EQ(w.Title(), "原料禽代谢能估测");
    EXPECT_EQ(test_support::geometry(w), (std::vector<int>{0, 275, 2911, 1616}));
    EXPECT_EQ(w.back_color(), rt::kColorSilver);
    EXPECT_TRUE(w.resizable && w.min_box && w.max_box && w.title_bar && w.control_menu);
    expect_controls(w, {{"cb_10", "计算结果存库", 1163, 675, 428, 86, 70},
                        {"st_3", "①", 490, 678, 88, 77, 0},
                        {"dw_4", "dw_mat_kc_smp", 1715, 611, 490, 358, 50},
                        {"st_2", "工厂营养素：", 1957, 685, 453, 77, 0},
                        {"cb_6", "数据加载", 1631, 790, 278, 80, 120},
                        {"cb_5", "存储", 1631, 1165, 278, 80, 110},
                        {"cb_4", "删除", 1631, 1040, 278, 80, 130},
                        {"cb_3", "增加<<", 1631, 915, 278, 80, 140},
                        {"dw_3", "dw_kc1", 44, 768, 1547, 717, 100},
                        {"st_1", "", 592, 675, 556, 86, 0},
                        {"cb_1", "公式计算：", 44, 675, 428, 86, 80},
                        {"dw_2", "dw_prj_ele", 1960, 768, 874, 717, 90},
                        {"dw_1", "dw_kc", 44, 32, 2483, 634, 10},
                        {"gb_2", "", 1602, 742, 336, 746, 0},
                        {"gb_1", "", 2538, 3, 296, 666, 0},
                        {"cb_7", "增加", 2564, 64, 245, 80, 40},
                        {"cb_8", "删除", 2564, 192, 245, 80, 30},
                        {"cb_9", "存储", 2564, 320, 245, 80, 20},
                        {"cb_2", "退出", 2564, 448, 245, 80, 150}});
    for (const rt::Control* c : w.controls()) {
        SCOPED_TRACE(c->name());
        EXPECT_EQ(c->Visible(), c != &w.dw_4);
        if (c->kind() == rt::ControlKind::DataWindow) continue;
        const bool large = c == &w.st_3 || c == &w.st_1;
        EXPECT_EQ(c->font(), (rt::Font{"Arial", large ? 10 : 9, 400}));
        if (c->kind() != rt::ControlKind::CommandButton) {
            EXPECT_EQ(c->back_color(), rt::kColorSilver);
        }
    }
    EXPECT_EQ(w.st_1.border_style, rt::Border::Lowered);
}

TEST_F(WindowTest, TheShownGridsScrollLiveAndOnlyTheEntryGridSplits) {
    w_kc w(*ctx);
    struct Case {
        const dw::DataWindow& grid;
        bool bars, split;
    };
    for (const Case& c :
         {Case{w.dw_1, true, true}, Case{w.dw_2, true, false}, Case{w.dw_3, false, false}}) {
        SCOPED_TRACE(c.grid.name());
        EXPECT_EQ(c.grid.border_style, rt::Border::Lowered);
        EXPECT_TRUE(c.grid.live_scroll);
        EXPECT_EQ(c.grid.hscroll_bar, c.bars);
        EXPECT_EQ(c.grid.vscroll_bar, c.bars);
        EXPECT_EQ(c.grid.split_hscroll, c.split);
    }
}

TEST_F(WindowTest, OpeningReadsThePlantsDataAndLoadsTheFirstEntry) {
    two_entries();
    // Another plant's and another month's data stay out.
    entry(1, "代谢能", "1", "", 11);
    input(1, "代谢能", "粗蛋白", 1.0, 11);
    entry(1, "代谢能", "1", "", 12, kOtherPlant);
    input(1, "代谢能", "粗蛋白", 1.0, 12, kOtherPlant);
    w_kc* w = open_kc();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->aplant, kPlant);
    EXPECT_EQ(w->aproject, "system");
    EXPECT_EQ(w->amonth, 12);
    EXPECT_EQ(w->atype, 1);
    EXPECT_EQ(w->st_3.Text(), "①");
    EXPECT_EQ(w->st_1.Text(), "");
    EXPECT_EQ(w->ls_width, w->WorkSpaceWidth());
    EXPECT_EQ(w->ls_height, w->WorkSpaceHeight());

    ASSERT_EQ(w->dw_1.RowCount(), 2);
    EXPECT_EQ(w->dw_1.GetRow(), 1);
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(1, "material_name")), "玉米");
    // The formulas are the sixth to eighth columns.
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(1, 6)), "2.5+0.04*{E2}+0.08*{E3}");
    EXPECT_EQ(rt::text_or_empty(w->dw_1.GetItemString(1, 7)), "3+0.2*{E19}");
    // The first entry is loaded: its record and its inputs only, in the catalogue's order.
    ASSERT_EQ(w->dw_4.RowCount(), 1);
    EXPECT_EQ(w->dw_4.GetItemNumber(1, "material_code").as_long(), 1);
    EXPECT_EQ(shown_inputs(*w), (std::vector<std::string>{"粗蛋白=8.7", "粗脂肪=3.6"}));
    EXPECT_EQ(w->dw_3.FilteredCount(), 2);
    // The plant's list holds its stored nutrients, selected or not, and no computed one.
    std::vector<std::string> names;
    for (long r = 1; r <= w->dw_2.RowCount(); ++r) {
        names.push_back(rt::text_or_empty(w->dw_2.GetItemString(r, "element_name")));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"代谢能", "粗蛋白", "粗脂肪", "粗纤维", "粗灰分"}));
    EXPECT_TRUE(services->boxes.empty()) << ::testing::PrintToString(box_texts());
}

TEST_F(WindowTest, AnInputWhoseNutrientLeftTheCatalogueStillShows) {
    two_entries();
    input(1, "代谢能", "已删营养素", 2.0);
    w_kc* w = open_kc();
    EXPECT_EQ(shown_inputs(*w),
              (std::vector<std::string>{"已删营养素=2", "粗蛋白=8.7", "粗脂肪=3.6"}));
}

TEST_F(WindowTest, AnEmptyPlantOpensWithEmptyGrids) {
    two_entries();
    ctx->cplant.clear();
    w_kc* w = open_kc();
    EXPECT_EQ(w->aplant, "");
    EXPECT_EQ(w->dw_1.RowCount(), 0);
    EXPECT_EQ(w->dw_3.RowCount() + w->dw_3.FilteredCount(), 0);
    EXPECT_EQ(w->dw_2.RowCount(), 0);
    EXPECT_EQ(w->dw_4.RowCount(), 0);
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(WindowTest, ActivationFitsTheMenuForAWorkSheetAndClosingPostsNothing) {
    RecordingFrame frame;
    ctx->frame = &frame;
    w_kc* w = open_kc();
    ctx->runtime.process_posted();
    for (const auto& [menu, kind] : frame.menus) EXPECT_EQ(menu, &frame.menu);
    frame.menus.clear();
    w->trigger_event("dw_active", {rt::Value(true)});
    ctx->runtime.process_posted();
    EXPECT_EQ(frame.menus, (std::vector<std::pair<rt::Object*, int>>{{&frame.menu, 3}}));
    // The frame's save, read and print commands do nothing here.
    for (const char* e : {"dw_savedata", "dw_readdata", "dw_print"}) {
        EXPECT_EQ(w->trigger_event(e), 0) << e;
    }
    ctx->runtime.Close(*w);
    ctx->runtime.process_posted();
    EXPECT_EQ(frame.closes, 0);
    ctx->frame = nullptr;
}

TEST_F(WindowTest, MinimisingIsIgnoredAndEveryOtherSizeIsLaidOut) {
    w_kc* w = open_kc();
    const int width = w->ls_width, height = w->ls_height;
    w->deliver_resize(rt::SizeType::Minimized, 0, 0);
    EXPECT_EQ(w->ls_width, width);
    EXPECT_EQ(w->ls_height, height);
    EXPECT_EQ(w->dw_1.Width(), 2483);
    // The restore brings back the size stored before: nothing moves.
    w->deliver_resize(rt::SizeType::Restored, width, height);
    EXPECT_EQ(w->dw_1.Width(), 2483);
    EXPECT_EQ(w->dw_3.Height(), 717);
    // No least size: a tiny work space is laid out too, a negative size taken as none.
    w->deliver_resize(rt::SizeType::Restored, 40, 30);
    EXPECT_EQ(w->ls_width, 40);
    EXPECT_EQ(w->dw_1.Width(), std::max(0, 2483 + 40 - width));
}

TEST_F(WindowTest, ResizeSplitsTheWidthChangeBetweenTheLowerGrids) {
    struct Geometry {
        const char* control;
        int x, y, w, h;
    };
    struct Case {
        int dw, dh;
        std::vector<Geometry> want;
    };
    const Case cases[] = {
        {200,
         100,
         {{"dw_1", 44, 32, 2683, 634},
          {"dw_3", 44, 768, 1647, 817},
          {"dw_2", 2060, 768, 974, 817},
          {"st_2", 2057, 685, 453, 77},
          {"gb_2", 1702, 742, 336, 846},
          {"gb_1", 2738, 3, 296, 666},
          {"cb_3", 1731, 915, 278, 80},
          {"cb_4", 1731, 1040, 278, 80},
          {"cb_5", 1731, 1165, 278, 80},
          {"cb_6", 1731, 790, 278, 80},
          {"cb_7", 2764, 64, 245, 80},
          {"cb_8", 2764, 192, 245, 80},
          {"cb_9", 2764, 320, 245, 80},
          {"cb_2", 2764, 448, 245, 80},
          {"cb_1", 44, 675, 428, 86},
          {"st_3", 490, 678, 88, 77},
          {"st_1", 592, 675, 556, 86},
          {"cb_10", 1163, 675, 428, 86},
          {"dw_4", 1715, 611, 490, 358}}},
        // Odd changes: the halves are cut toward zero, the whole change is taken exactly.
        {-3, 0, {{"dw_1", 44, 32, 2480, 634}, {"dw_3", 44, 768, 1545, 717}}},
        {3, 0, {{"dw_1", 44, 32, 2486, 634}, {"dw_3", 44, 768, 1548, 717}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dw << " by " << c.dh);
        w_kc* w = open_kc();
        const int width = w->ls_width, height = w->ls_height;
        w->deliver_resize(rt::SizeType::Restored, width + c.dw, height + c.dh);
        for (const Geometry& g : c.want) {
            SCOPED_TRACE(g.control);
            const rt::Control* control = w->control(g.control);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(test_support::geometry(*control), (std::vector<int>{g.x, g.y, g.w, g.h}));
        }
        EXPECT_EQ(w->ls_width, width + c.dw);
        EXPECT_EQ(w->ls_height, height + c.dh);
        ctx->runtime.Close(*w);
    }
}

TEST_F(WindowTest, RefusedValuesAndDatabaseErrorsAreReportedByTheSheet) {
    two_entries();
    w_kc* w = open_kc();
    // Letters typed as an input value.
    w->dw_3.click(1, "element_kc_sub_element_sval");
    ASSERT_EQ(w->dw_3.type("abc"), 1);
    EXPECT_EQ(w->dw_3.AcceptText(), -1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|输入值不合法，请重新输入 ！"});
    EXPECT_EQ(w->dw_3.GetItemNumber(1, "element_kc_sub_element_sval").as_double(), 8.7);

    // A formula refused while formula 3 is in use names formula 3.
    services->boxes.clear();
    w->dw_1.click(1, "element_formula3");
    EXPECT_EQ(w->atype, 3);
    ASSERT_EQ(w->dw_1.type("{E99}"), 1);
    EXPECT_EQ(w->dw_1.AcceptText(), -1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"错误|预测公式3语法错误 ！"});
    EXPECT_TRUE(w->dw_1.GetItemString(1, "element_formula3").is_null());

    // A failing update of the entries, the inputs and the record goes to mivoerror.
    for (dw::DataWindow* grid : {&w->dw_1, &w->dw_3, &w->dw_4}) {
        SCOPED_TRACE(grid->name());
        services->boxes.clear();
        EXPECT_EQ(grid->raise("dberror", {rt::Value(int64_t{19}), rt::Value("约束冲突")}), 1);
        ASSERT_EQ(services->boxes.size(), 1u);
        EXPECT_EQ(services->boxes[0].title, "错误");
        EXPECT_NE(services->boxes[0].text.find("约束冲突"), std::string::npos);
    }
}

TEST_F(WindowTest, ExitClosesAtOnceWithoutSavingOrAsking) {
    two_entries();
    w_kc* w = open_kc();
    ctx->runtime.activate(*w);
    w->dw_3.SetItem(1, "element_kc_sub_element_sval", 99.0);
    w->cb_2.click();
    EXPECT_EQ(w_kc::instance(), nullptr);
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(stored_inputs().at(1), "1|代谢能|粗蛋白|8.7");
}

}  // namespace
}  // namespace app::testing
