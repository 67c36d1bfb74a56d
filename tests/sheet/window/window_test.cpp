// The sheet window: its controls, the sheet protocol with the frame, the export of ticked
// schemes, the layout on resize and the column scrolling of both panes.

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/siblings/w_def_mec_material.h"
#include "platform/siblings/w_popup_mc.h"
#include "tests/sheet/window/sheet_fixture.h"
#include "tests/support/recording_frame.h"
#include "tests/support/recording_printer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window_layout.h"

namespace app::testing {
namespace {

using test_support::RecordingFrame;
using test_support::RecordingPrinter;

// Gives the export and import tests a directory for their files. SheetResize derives from this
// class as well, so anything added here also runs for the resize cases. Tests that show rows store
// them with standard_plant() and scheme() before open_sheet(), so that the rows are there when the
// sheet opens.
class SheetWindow : public SheetFixture {
  protected:
    test_support::TempDir dir;
};

TEST_F(SheetWindow, ControlsInCreationOrderWithTheirTextsPlacesAndTabOrder) {
    // Built directly and not through open_sheet(), so no plant data is needed and the checks see
    // the state that construction alone leaves.
    w_me_manage w(*ctx);
    EXPECT_EQ(w.Title(), "配方生产单操作与管理");
    EXPECT_EQ(test_support::geometry(w), (std::vector<int>{0, 278, 2889, 1635}));
    EXPECT_EQ(w.back_color(), 12632256);
    // Tab order 0: the control never takes the focus.
    test_support::expect_controls(w, {{"dw_4", "", 1412, 0, 1328, 362, 20},
                                      {"dw_3", "dw_me_join_ele", 2516, 42, 494, 362, 180},
                                      {"cb_11", "以原料存储", 2282, 1382, 300, 93, 210},
                                      {"ddlb_1", "", 1715, 10, 753, 458, 190},
                                      {"st_1", "原料价格单位：", 1174, 22, 512, 70, 0},
                                      {"cb_10", "方案导入", 677, 1382, 278, 93, 60},
                                      {"rb_2", "按盘重运算", 523, 22, 611, 77, 170},
                                      {"rb_1", "按配比运算", 22, 22, 457, 77, 160},
                                      {"cb_9", "行拷贝", 1174, 1382, 241, 93, 100},
                                      {"cb_8", "增加", 1419, 1382, 212, 93, 110},
                                      {"cb_7", "营养素列定位", 325, 1382, 347, 93, 40},
                                      {"cb_6", "原料列定位", 29, 1382, 293, 93, 30},
                                      {"cb_5", "报表", 958, 1382, 212, 93, 70},
                                      {"cb_4", "删除", 1851, 1382, 212, 93, 140},
                                      {"cb_3", "存储", 2066, 1382, 212, 93, 150},
                                      {"dw_einst", "dw_ec", 88, 1360, 417, 358, 120},
                                      {"dw_minst", "dw_mc", 139, 1344, 227, 358, 50},
                                      {"cb_2", "退出", 2586, 1382, 212, 93, 200},
                                      {"cb_1", "插入", 1635, 1382, 212, 93, 130},
                                      {"dw_1", "", 22, 112, 2790, 1210, 10},
                                      {"gb_1", "none", 15, 10, 1152, 384, 0},
                                      {"dw_2", "", 1390, 0, 1390, 1142, 80},
                                      {"gb_2", "", 22, 1318, 2790, 176, 0}});
    // The order counts, since a unit can be chosen by its position, as user_select(1) does; a
    // sorted list would move the entries.
    EXPECT_EQ(w.ddlb_1.items(), (std::vector<std::string>{"吨", "千克", "克", "毫克"}));
    EXPECT_FALSE(w.ddlb_1.sorted);
    EXPECT_FALSE(w.ddlb_1.allow_edit);
    EXPECT_TRUE(w.rb_1.Checked());
    EXPECT_FALSE(w.rb_2.Checked());
    EXPECT_FALSE(w.st_1.Enabled());
    EXPECT_FALSE(w.st_1.focus_rectangle);
    // Only the sheet grid, the buttons, the mode row and the button frame are shown.
    std::vector<std::string> hidden;
    for (const rt::Control* c : w.controls()) {
        if (!c->Visible()) hidden.push_back(c->name());
    }
    EXPECT_EQ(hidden,
              (std::vector<std::string>{"dw_4", "dw_3", "dw_einst", "dw_minst", "gb_1", "dw_2"}));
    // Arial of normal weight everywhere: 9 points on the buttons, 10 on the mode row, 12 on the
    // group boxes.
    for (const rt::Control* c : w.controls()) {
        if (dynamic_cast<const dw::DataWindow*>(c) != nullptr) continue;
        SCOPED_TRACE(c->name());
        const int points = c->kind() == rt::ControlKind::CommandButton ? 9
                           : c->kind() == rt::ControlKind::GroupBox    ? 12
                                                                       : 10;
        EXPECT_EQ(c->font(), (rt::Font{"Arial", points, 400}));
    }
    for (const rt::Control* c : std::initializer_list<const rt::Control*>{
             &w.st_1, &w.rb_1, &w.rb_2, &w.ddlb_1, &w.gb_1, &w.gb_2}) {
        EXPECT_EQ(c->back_color(), 12632256) << c->name();
    }
    EXPECT_EQ(w.gb_2.text_color(), 33554432);
}

TEST_F(SheetWindow, TheOpenSheetIsTheClassesGlobalReference) {
    standard_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w_me_manage::instance(), w);
}

TEST_F(SheetWindow, GridsCarryTheirBorderScrollAndStackingSettings) {
    w_me_manage w(*ctx);
    struct Case {
        const dw::DataWindow& grid;
        rt::Border border;
        bool h, v, split, live, top;
    };
    using B = rt::Border;
    // Only dw_1 has split scrolling, which gives it the second pane that
    // ColumnScrollingPicksThePane moves through the properties ending in 2.
    for (const Case& c : {Case{w.dw_1, B::Lowered, true, true, true, true, false},
                          Case{w.dw_2, B::Lowered, true, true, false, true, true},
                          Case{w.dw_4, B::None, true, true, false, true, false},
                          Case{w.dw_3, B::None, false, false, false, true, false},
                          Case{w.dw_einst, B::None, false, false, false, true, false},
                          Case{w.dw_minst, B::None, false, false, false, true, false}}) {
        SCOPED_TRACE(c.grid.name());
        EXPECT_EQ(c.grid.border_style, c.border);
        EXPECT_EQ(c.grid.hscroll_bar, c.h);
        EXPECT_EQ(c.grid.vscroll_bar, c.v);
        EXPECT_EQ(c.grid.split_hscroll, c.split);
        EXPECT_EQ(c.grid.live_scroll, c.live);
        EXPECT_EQ(c.grid.bring_to_top, c.top);
    }
}

TEST_F(SheetWindow, SheetProtocolReachesTheFrame) {
    standard_plant();
    RecordingFrame frame;
    ctx->frame = &frame;
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Opening may already have recorded a menu; without this the count of 1 below might not belong
    // to dw_active alone.
    frame.menus.clear();
    w->trigger_event("dw_active", rt::Args{rt::Value(true)});
    // Runs the posted events now, so that work the event puts off is done before the menus are
    // counted.
    ctx->runtime.process_posted();
    ASSERT_EQ(frame.menus.size(), 1u);
    EXPECT_EQ(frame.menus[0], (std::pair<rt::Object*, int>{&frame.menu, 1}));
    w->Close();
    EXPECT_EQ(frame.closes, 1);
}

TEST_F(SheetWindow, SavedataExportsTheTickedSchemesOnly) {
    standard_plant();
    // Scheme i lands in row i + 1, because row 1 holds the prices: five schemes make six rows, and
    // the ticks on rows 3 and 5 pick schemes 2 and 4.
    for (int i = 1; i <= 5; ++i) scheme(i, "方案" + std::to_string(i), 100, {{1, 10.0 * i}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1.RowCount(), 6);
    w->dw_1.SetItem(1, "prj_rep7", 1);  // the price row is never exported
    w->dw_1.SetItem(3, "prj_rep7", 1);
    w->dw_1.SetItem(5, "prj_rep7", 1);
    const std::string path = dir.file("ticked.txt");
    services->answer_file_dialog(1, path);
    w->trigger_event("dw_savedata");
    ASSERT_EQ(w->dw_4.RowCount(), 2);
    EXPECT_EQ(w->dw_4.GetItemString(1, "prj_hname").as_string(), "方案2");
    EXPECT_EQ(w->dw_4.GetItemString(2, "prj_hname").as_string(), "方案4");
    const std::string text = test_support::read_file(path);
    // Three line ends are one heading line and two schemes, so the ticked price row is not among
    // them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_EQ(text.rfind("prj_rep7\tprj_num\t", 0), 0u);

    // A second export starts afresh; nothing ticked gives the warning only.
    w->dw_1.SetItem(3, "prj_rep7", 0);
    // Row 1 is still ticked here, so this also shows that a tick on the price row alone counts as
    // no choice.
    w->dw_1.SetItem(5, "prj_rep7", 0);
    services->boxes.clear();
    w->trigger_event("dw_savedata");
    EXPECT_EQ(w->dw_4.RowCount(), 0);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|请选择生产配方方案 ！"});
    // The one dialog is that of the first export: the warning comes without asking for a file.
    EXPECT_EQ(services->file_dialogs.size(), 1u);
}

TEST_F(SheetWindow, PrintSendsTheSheetGridWithItsPriceRowToThePrinter) {
    standard_plant();
    scheme(1, "方案1", 100, {{1, 10.0}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Handed to nothing, so it has to exist before dw_print is triggered to catch the printing.
    RecordingPrinter printer;
    w->trigger_event("dw_print");
    EXPECT_EQ(printer.printed, std::vector<const dw::Grid*>{&w->dw_1});
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(w->dw_1.Describe("DataWindow.Print.DocumentName"), "mivo50");
}

TEST_F(SheetWindow, ReaddataAppendsRowsFromAFile) {
    standard_plant();
    scheme(1, "甲", 100, {{1, 60}});
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    const std::string path = dir.file("in.txt");
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before dw_readdata opens the file.
    std::ofstream(path) << "prj_num\tprj_hname\tmcode_1\n7\t导入\t42.5\n";
    services->answer_file_dialog(1, path);
    w->trigger_event("dw_readdata");
    ASSERT_EQ(w->dw_1.RowCount(), 3);
    EXPECT_EQ(w->dw_1.GetItemString(3, "prj_hname").as_string(), "导入");
    // mcode_1 is column 12 of the sheet, so the amount is not placed by its third position in the
    // file.
    EXPECT_DOUBLE_EQ(cell(*w, 3, 12), 42.5);
}

// The two changes are differences from the opened window, whereas cb_9_x and cb_9_y are final
// positions.
struct ResizeCase {
    const char* name;
    std::vector<std::array<long, 3>> sizes;  // sizetype, width, height, in order
    long dw_1_width_change, dw_1_height_change, cb_9_x, cb_9_y;
};

class SheetResize : public SheetWindow, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(SheetResize, ControlsFollowTheChangeSinceTheLastAcceptedSize) {
    const ResizeCase& c = GetParam();
    standard_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // Fixes the remembered size after opening, so that the cases count from 2000 by 1000 whatever
    // size the window opened with.
    w->ls_width = 2000;
    w->lss_height = 1000;
    const int width = w->dw_1.Width(), height = w->dw_1.Height();
    const int gb_y = w->gb_2.Y();
    for (const auto& s : c.sizes) w->resize(s[0], s[1], s[2]);
    EXPECT_EQ(w->dw_1.Width() - width, c.dw_1_width_change);
    EXPECT_EQ(w->dw_1.Height() - height, c.dw_1_height_change);
    EXPECT_EQ(w->gb_2.Width() - 2790, c.dw_1_width_change);
    EXPECT_EQ(w->gb_2.Y() - gb_y, c.dw_1_height_change);
    // cb_9 moves by half the change in width, and the fraction is dropped after adding: 1174 +
    // 50.5 gives 1224 for 101 more, 1174 - 50.5 gives 1123 for 101 less. Its y takes the whole
    // change in height, as in 1382 + 50 = 1432.
    EXPECT_EQ(w->cb_9.X(), c.cb_9_x);
    EXPECT_EQ(w->cb_9.Y(), c.cb_9_y);
    EXPECT_EQ(w->rb_1.X(), 22);
    EXPECT_EQ(w->ddlb_1.Width(), 753);
}

// The minimised case passes size type 1, which changes nothing whatever the numbers. In the last
// case 990 by 800 is skipped and leaves the remembered size alone, so 1200 by 800 gives 1200 -
// 2000 = -800 and 800 - 1000 = -200. Had the skipped size been remembered, the width would have
// changed by 1200 - 990 = 210.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SheetResize,
    ::testing::Values(
        ResizeCase{"wider", {{0, 2101, 1000}}, 101, 0, 1224, 1382},
        ResizeCase{"narrower", {{0, 1899, 1000}}, -101, 0, 1123, 1382},
        ResizeCase{"taller", {{0, 2000, 1050}}, 0, 50, 1174, 1432},
        ResizeCase{"minimised", {{1, 2500, 1500}}, 0, 0, 1174, 1382},
        ResizeCase{
            "too_small_then_accepted", {{0, 990, 800}, {0, 1200, 800}}, -800, -200, 774, 1182}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SheetWindow, ColumnScrollingPicksThePane) {
    standard_plant();
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // An unknown column gives 0, and so does the successful scroll below, so the return value does
    // not tell them apart; the positions do.
    EXPECT_EQ(w->scname_1("no_such_column"), 0);
    // With the second pane's maximum at 59, scname_1 scrolls the first pane and the second stays
    // at 0; at 60, scname_2 scrolls the second and the first keeps 5559. Both positions start from
    // 0 so that a move can be seen.
    w->dw_1.set_scroll_property("HorizontalScrollMaximum2", 59);
    w->dw_1.set_scroll_property("HorizontalScrollPosition", 0);
    w->dw_1.set_scroll_property("HorizontalScrollPosition2", 0);
    EXPECT_EQ(w->scname_1("mcode_4"), 0);
    EXPECT_EQ(w->dw_1.Describe("DataWindow.HorizontalScrollPosition"), "5559");
    EXPECT_EQ(w->dw_1.Describe("DataWindow.HorizontalScrollPosition2"), "0");
    w->dw_1.set_scroll_property("HorizontalScrollMaximum2", 60);
    EXPECT_EQ(w->trigger_event("scname_2", rt::Args{rt::Value("ename_1")}), 0);
    EXPECT_EQ(w->dw_1.Describe("DataWindow.HorizontalScrollPosition2"),
              w->dw_1.Describe("ename_1.X"));
    EXPECT_EQ(w->dw_1.Describe("DataWindow.HorizontalScrollPosition"), "5559");
}

}  // namespace
}  // namespace app::testing

namespace app::testing {
namespace {

TEST_F(SheetWindow, ColumnLocatorsScrollTheSheet) {
    standard_plant();
    w_me_manage::register_class(*ctx);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    auto* mc = dynamic_cast<sib::w_popup_mc*>(ctx->runtime.Open("w_popup_mc"));
    ASSERT_NE(mc, nullptr);
    ASSERT_EQ(mc->dw_1.RowCount(), 3);
    // Row 2 of the list leads to mcode_4, hence the same 5559 as in ColumnScrollingPicksThePane.
    // Row 9 lies past the three rows and gives 0.
    EXPECT_EQ(mc->locate(2), 1);  // soybean meal, slot 4
    EXPECT_EQ(w->dw_1.Describe("DataWindow.HorizontalScrollPosition"), "5559");
    EXPECT_EQ(mc->locate(9), 0);
    auto* ec = dynamic_cast<sib::w_popup_ec*>(ctx->runtime.Open("w_popup_ec"));
    ASSERT_NE(ec, nullptr);
    EXPECT_EQ(ec->dw_1.RowCount(), 4);
    // The test does not raise the second pane's maximum, and here the nutrient column moves the
    // first pane.
    EXPECT_EQ(ec->locate(1), 1);
    EXPECT_EQ(w->dw_1.Describe("DataWindow.HorizontalScrollPosition"),
              w->dw_1.Describe("ename_1.X"));
}

TEST_F(SheetWindow, NewMaterialDialogWritesTheSheetsAnswerFields) {
    standard_plant();
    w_me_manage::register_class(*ctx);
    w_me_manage* w = open_sheet();
    ASSERT_NE(w, nullptr);
    // A leftover value, so that the 0 after cancelling must have been written by the dialog.
    w->amaterial_code = 5;
    // Cancelled: code 0.
    services->drive_modal(
        [](rt::Window& d) { static_cast<sib::w_def_mec_material&>(d).cb_cancel.click(); });
    // A modal Open returns after the dialog has closed, so the steps have to be handed to
    // drive_modal beforehand. The sheet is passed along as the window that gets the answers.
    ctx->runtime.Open("w_def_mec_material", w);
    EXPECT_EQ(w->amaterial_code, 0);
    // A used code is refused, then a free one is taken.
    services->drive_modal([&](rt::Window& d) {
        auto& dlg = static_cast<sib::w_def_mec_material&>(d);
        dlg.sle_code.Text("2");
        dlg.sle_name.Text("肉鸡预混");
        dlg.cb_ok.click();
        // The refusal leaves the dialog open with its fields, so the name typed once is still
        // there when 901 is accepted.
        EXPECT_TRUE(dlg.is_open());
        dlg.sle_code.Text("901");
        dlg.sle_ecode.Text("F01");
        dlg.cb_ok.click();
    });
    ctx->runtime.Open("w_def_mec_material", w);
    EXPECT_EQ(w->amaterial_code, 901);
    EXPECT_EQ(w->amaterial_ecode, "F01");
    EXPECT_EQ(w->amaterial_name, "肉鸡预混");
    EXPECT_EQ(w->amaterial_type, "能量");
    EXPECT_EQ(w->aplant_name, kPlant);
    ASSERT_FALSE(services->boxes.empty());
    EXPECT_EQ(services->boxes.back().text, "原料编号 2 已经使用 ！");
}

}  // namespace
}  // namespace app::testing
