// The selection window: opening, the slot tables, the title, the sheet protocol and the layout.

#include <gtest/gtest.h>

#include "selection_fixture.h"
#include "tests/support/recording_frame.h"

namespace app::testing {
namespace {

class WindowTest : public SelectionFixture {};

using test_support::RecordingFrame;

TEST_F(WindowTest, PlantWithoutSelectionOpensEmpty) {
    w_mec* w = open_mec();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：0，营养素数：0）");
    EXPECT_EQ(w->getmenumber(1), 1);
    EXPECT_EQ(w->getmenumber(2), 1);
    EXPECT_EQ(w->aplant, kPlant);
    EXPECT_EQ(w->amonth, 12);
    EXPECT_EQ(w->rsdata, 0);
    EXPECT_FALSE(w->hidechanged);
    EXPECT_EQ(w->ls_width, w->WorkSpaceWidth());
}

TEST_F(WindowTest, ControlsInCreationOrderWithTheirTextsAndPlaces) {
    w_mec w(*ctx);
    EXPECT_EQ(w.Title(), "原料、营养素选定");
    EXPECT_EQ(test_support::geometry(w), (std::vector<int>{0, 278, 2889, 1642}));
    EXPECT_EQ(w.back_color(), 12632256);
    expect_controls(w, {{"dw_3", "dw_ec_all", 99, 720, 695, 806, 90},
                        {"cb_6", "删除原料", 662, 1376, 355, 93, 40},
                        {"cb_5", "删除营养素", 2300, 1376, 424, 93, 80},
                        {"cb_4", "增加营养素", 1825, 1376, 424, 93, 30},
                        {"cb_3", "增加原料", 227, 1376, 355, 93, 50},
                        {"cb_2", "退出", 1430, 1376, 304, 93, 60},
                        {"cb_1", "存储", 1101, 1376, 304, 93, 70},
                        {"dw_2", "dw_ec", 1423, 134, 1357, 1133, 100},
                        {"dw_1", "dw_mc", 48, 134, 1357, 1133, 20},
                        {"gb_2", "", 15, 1312, 2809, 179, 91},
                        {"gb_1", "原料、营养素选定", 15, 29, 2809, 1296, 10}});
    EXPECT_FALSE(w.dw_3.Visible());
    for (const rt::CommandButton* b : {&w.cb_1, &w.cb_2, &w.cb_3, &w.cb_4, &w.cb_5, &w.cb_6}) {
        EXPECT_EQ(b->font().face, "Arial") << b->name();
        EXPECT_EQ(b->font().weight, 400) << b->name();
    }
    EXPECT_EQ(w.gb_1.back_color(), 12632256);
    EXPECT_EQ(w.gb_2.back_color(), 12632256);
}

TEST_F(WindowTest, GridsScrollBothWaysLiveAndTheShownOnesSplit) {
    w_mec w(*ctx);
    struct Case {
        const dw::DataWindow& grid;
        bool split;
    };
    for (const Case& c : {Case{w.dw_1, true}, Case{w.dw_2, true}, Case{w.dw_3, false}}) {
        SCOPED_TRACE(c.grid.name());
        EXPECT_TRUE(c.grid.hscroll_bar);
        EXPECT_TRUE(c.grid.vscroll_bar);
        EXPECT_EQ(c.grid.split_hscroll, c.split);
        EXPECT_TRUE(c.grid.live_scroll);
        EXPECT_EQ(c.grid.border_style, rt::Border::None);
        EXPECT_FALSE(c.grid.bring_to_top);
    }
}

TEST_F(WindowTest, TitleCountsBothSelections) {
    for (long code = 1; code <= 12; ++code) select_material(code, "原料", code);
    for (long code = 1; code <= 25; ++code) select_nutrient(code, "营养素", code, "Y");
    select_nutrient(26, "只作分量", 26, "N");  // held, not shown: not counted
    w_mec* w = open_mec();
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：12，营养素数：25）");
}

TEST_F(WindowTest, OpeningMarksSlotsOfShownMaterialsAndOfEveryNutrientRow) {
    select_material(1, "玉米", 1);
    select_material(2, "豆粕", 2);
    select_material(3, "鱼粉", 4);
    select_material(4, "麸皮", 7, 0, 2000, kOtherPlant);
    select_nutrient(1, "代谢能", 3, "Y");
    select_nutrient(2, "钙", 5, "N");
    w_mec* w = open_mec();
    EXPECT_EQ(used(w->amat), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(used(w->aele), (std::vector<int>{3, 5}));
    EXPECT_EQ(w->Title(), "原料、营养素选定（原料数：3，营养素数：1）");
    EXPECT_EQ(w->dw_3.RowCount(), 2);
}

TEST_F(WindowTest, SlotBook) {
    w_mec* w = open_mec();
    for (int s : {1, 2, 4}) w->setmenumber(1, s, 1);
    EXPECT_EQ(w->getmenumber(1), 3);
    EXPECT_EQ(w->setmenumber(1, 3, 1), 1);
    EXPECT_EQ(w->getmenumber(1), 5);

    for (int s = 1; s <= 80; ++s) w->setmenumber(2, s, 1);
    EXPECT_EQ(w->getmenumber(2), 0);
    EXPECT_EQ(w->setmenumber(2, 80, 0), 1);
    EXPECT_EQ(w->getmenumber(2), 80);

    const auto amat = w->amat;
    const auto aele = w->aele;
    EXPECT_EQ(w->getmenumber(3), 0);
    EXPECT_EQ(w->setmenumber(3, 5, 1), 0);
    // Slots outside 1 to 80 are refused too, whatever the kind.
    EXPECT_EQ(w->setmenumber(1, 0, 1), 0);
    EXPECT_EQ(w->setmenumber(2, 81, 1), 0);
    EXPECT_EQ(w->amat, amat);
    EXPECT_EQ(w->aele, aele);
}

TEST_F(WindowTest, SlotOfGridValue) {
    struct Case {
        rt::Value v;
        std::optional<int> slot;
    };
    const Case cases[] = {{rt::Value::null(rt::Kind::Decimal), std::nullopt},
                          {rt::Value(0.0), std::nullopt},
                          {rt::Value(81.0), std::nullopt},
                          {rt::Value(-3.0), std::nullopt},
                          {rt::Value("5"), std::nullopt},
                          {rt::Value(1.0), 1},
                          {rt::Value(80.9), 80},
                          {rt::Value(int64_t{42}), 42}};
    for (const Case& c : cases) {
        EXPECT_EQ(w_mec::slot_of(c.v), c.slot) << rt::String(c.v);
    }
}

TEST_F(WindowTest, ActivationFitsTheFrameMenuForADataEntrySheet) {
    RecordingFrame frame;
    ctx->frame = &frame;
    w_mec* w = open_mec();
    ctx->runtime.process_posted();
    EXPECT_FALSE(frame.menus.empty());
    for (const auto& [menu, kind] : frame.menus) EXPECT_EQ(menu, &frame.menu);
    frame.menus.clear();
    w->trigger_event("dw_active");  // posts dw_setmenu, which runs when the event has ended
    EXPECT_EQ(frame.menus, (std::vector<std::pair<rt::Object*, int>>{{&frame.menu, 1}}));
    ctx->frame = nullptr;
}

TEST_F(WindowTest, ResizeSplitsTheWidthChangeBetweenTheGrids) {
    struct Case {
        const char* name;
        int dw, dh;
        int dw_1_width, dw_2_x, gb_1_width, gb_2_y, cb_1_x, cb_1_y;
    };
    // Starting from dw_1 1357 wide, dw_2 at x 1423, gb_1 2809 wide, gb_2 at y 1312, cb_1 at
    // (1101, 1376).
    const Case cases[] = {
        {"wider_100", 100, 0, 1407, 1473, 2909, 1312, 1151, 1376},
        {"taller_60", 0, 60, 1357, 1423, 2809, 1372, 1101, 1436},
        {"wider_3", 3, 0, 1358, 1424, 2812, 1312, 1102, 1376},
        {"narrower_3", -3, 0, 1355, 1421, 2806, 1312, 1099, 1376},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w_mec w(*ctx);
        w.ls_width = 2000;
        w.ls_height = 1000;
        w.resize(0, 2000 + c.dw, 1000 + c.dh);
        EXPECT_EQ(w.dw_1.Width(), c.dw_1_width);
        EXPECT_EQ(w.dw_2.X(), c.dw_2_x);
        EXPECT_EQ(w.dw_2.Width(), c.dw_1_width);
        EXPECT_EQ(w.gb_1.Width(), c.gb_1_width);
        EXPECT_EQ(w.gb_2.Y(), c.gb_2_y);
        EXPECT_EQ(w.cb_1.X(), c.cb_1_x);
        EXPECT_EQ(w.cb_1.Y(), c.cb_1_y);
        EXPECT_EQ(w.dw_1.Height(), 1133 + c.dh);
        EXPECT_EQ(w.dw_3.Width(), 695);
        EXPECT_EQ(w.ls_width, 2000 + c.dw);
    }
}

TEST_F(WindowTest, MinimisedResizeChangesNothingAndTheNextIsMeasuredFromBefore) {
    w_mec w(*ctx);
    w.ls_width = 2000;
    w.ls_height = 1000;
    w.resize(1, 0, 0);
    EXPECT_EQ(w.ls_width, 2000);
    EXPECT_EQ(w.dw_1.Width(), 1357);
    w.resize(0, 2100, 1000);
    EXPECT_EQ(w.dw_1.Width(), 1407);
}

TEST_F(WindowTest, ExitClosesTheSheetWithoutAQuestion) {
    select_material(1, "玉米", 1);
    w_mec* w = open_mec();
    services->answer_message_box(1);
    w->cb_6.click();
    services->boxes.clear();
    w->cb_2.click();
    EXPECT_EQ(w_mec::instance(), nullptr);
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(stored_materials().size(), 1u);
}

TEST_F(WindowTest, RecordsOutOfStepAreReportedAndTheWindowStillOpens) {
    // The same raw material in another slot in another month.
    select_material(1, "玉米", 1);
    exec(
        "INSERT INTO mc_table (plant_name, prj_name, material_month, material_code, m_Number) "
        "VALUES (:plant, 'system', 11, 1, 7)",
        {{"plant", kPlant}});
    w_mec* w = open_mec();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1.RowCount(), 1);
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].title, "警告");
    EXPECT_NE(services->boxes[0].text.find("原料记录没有同步"), std::string::npos);
}

}  // namespace
}  // namespace app::testing
