// The three record sheets as their designs lay them out, and how they follow the work space
// on resize: the least size, the remembered size, minimising and restoring.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records_fixture.h"
#include "tests/support/window_layout.h"

namespace app::testing {
namespace {

using test_support::expect_controls;

class LayoutTest : public RecordsFixture {};

// Compares each sheet as it opens, before the test delivers a size of its own, with its design.
// The sheets are not closed in between, so the later ones open beside the earlier ones.
TEST_F(LayoutTest, ControlsInCreationOrderWithTheirTextsAndPlaces) {
    struct Case {
        const char* cls;
        // X, y, width and height, in the order geometry() gives them.
        std::vector<int> window;
        std::vector<test_support::Placed> controls;
        int points;
    } cases[] = {
        {"w_inventmat_manag",
         {0, 451, 2688, 1808},
         {{"cb_4", "报表", 611, 64, 260, 80, 20},
          {"cb_3", "退出", 870, 64, 260, 80, 10},
          {"cb_2", "存储", 351, 64, 260, 80, 30},
          {"cb_1", "删除", 91, 64, 260, 80, 50},
          {"dw_1", "dw_invent_matall_manag", 40, 195, 2571, 1466, 40},
          {"gb_1", "", 40, 0, 2571, 166, 0}},
         9},
        {"w_invent_prj_manag",
         {4, 451, 2534, 1738},
         {{"cb_4", "报表", 600, 58, 245, 80, 20},
          {"cb_3", "退出", 848, 58, 245, 80, 10},
          {"cb_2", "存储", 351, 58, 245, 80, 30},
          {"cb_1", "删除", 102, 58, 245, 80, 50},
          {"dw_1", "dw_invent_prjall", 51, 179, 2403, 1427, 40},
          {"gb_1", "", 51, 0, 2403, 166, 0}},
         9},
        {"w_mat_sort_for",
         {0, 288, 2882, 1606},
         {{"cb_2", "退出", 2575, 278, 238, 80, 3},
          {"cb_1", "存储", 2575, 48, 238, 80, 20},
          {"dw_1", "dw_mat_sort_for_1", 11, 48, 2531, 1421, 10}},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        auto* w = dynamic_cast<Sheet*>(ctx->runtime.open_sheet(c.cls, *frame));
        // A failed ASSERT leaves the whole test, so the sheets after this one go unchecked; the
        // EXPECTs below let the loop go on.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(test_support::geometry(*w), c.window);
        EXPECT_EQ(w->back_color(), rt::kColorSilver);
        EXPECT_EQ(w->Icon(), "Mivo2.ico");
        EXPECT_TRUE(w->min_box && w->max_box && w->resizable && w->control_menu);
        expect_controls(*w, c.controls);
        for (rt::Control* control : w->controls()) {
            if (auto* b = dynamic_cast<rt::CommandButton*>(control)) {
                EXPECT_EQ(b->font(), (rt::Font{"Arial", c.points, 400})) << b->name();
                // "退出" is the cancel button: Esc presses it.
                EXPECT_EQ(b->is_cancel, b->Text() == "退出") << b->name();
            }
            if (auto* g = dynamic_cast<dw::DataWindow*>(control)) {
                EXPECT_TRUE(g->hscroll_bar && g->vscroll_bar && g->live_scroll);
                EXPECT_EQ(g->border_style, rt::Border::Lowered);
            }
        }
    }
}

// How a control follows a change of the work space.
struct Follows {
    // A false flag is checked too: that value must then stay exactly as it was. Nothing here moves
    // down, so the vertical position has no flag.
    const char* control;
    bool moves_right, widens, heightens;
};

// Delivers one sequence of sizes to each sheet and compares the listed controls with their places
// at 2600 by 1700. The steps build on each other: a refused size must leave what the last accepted
// one set, so their order matters.
TEST_F(LayoutTest, ResizeFollowsTheChangeSinceTheLastAcceptedSize) {
    const std::vector<Follows> editor = {{"dw_1", false, true, true},
                                         {"gb_1", false, true, false},
                                         {"cb_1", false, false, false},
                                         {"cb_4", false, false, false}};
    const std::vector<Follows> sort_editor = {
        {"dw_1", false, true, true}, {"cb_1", true, false, false}, {"cb_2", true, false, false}};
    // The underscore keeps the outer Sheet type visible, which the cast below needs. The lists are
    // held by reference and must outlive this array.
    struct Sheet_ {
        const char* cls;
        const std::vector<Follows>& follows;
    } sheets[] = {{"w_inventmat_manag", editor},
                  {"w_invent_prj_manag", editor},
                  {"w_mat_sort_for", sort_editor}};
    // From 2600 by 1700; the change is counted from there, and the remembered size is the
    // last accepted one.
    struct Step {
        const char* what;
        rt::SizeType type;
        int width, height;
        // Distance from the 2600 by 1700 start, not from the step before: the least size gives
        // 1000 - 2600 = -1600 and 700 - 1700 = -1000.
        int dx, dy;
        // A size too small in one direction is refused whole, so 999 by 1700 leaves both numbers
        // alone, while 1000 by 700 itself is taken. Minimising reports 0 by 0 and must not be
        // remembered either.
        int remembered_width, remembered_height;
    } steps[] = {
        {"width 999", rt::SizeType::Restored, 999, 1700, 0, 0, 2600, 1700},
        {"height 699", rt::SizeType::Restored, 2600, 699, 0, 0, 2600, 1700},
        {"the least size", rt::SizeType::Restored, 1000, 700, -1600, -1000, 1000, 700},
        {"minimised", rt::SizeType::Minimized, 0, 0, -1600, -1000, 1000, 700},
        {"restored", rt::SizeType::Restored, 1000, 700, -1600, -1000, 1000, 700},
        {"back", rt::SizeType::Restored, 2600, 1700, 0, 0, 2600, 1700},
        {"too narrow", rt::SizeType::Restored, 900, 1700, 0, 0, 2600, 1700},
        {"wider by 200", rt::SizeType::Restored, 2800, 1700, 200, 0, 2800, 1700},
        {"maximised", rt::SizeType::Maximized, 3000, 1900, 400, 200, 3000, 1900},
    };
    for (const Sheet_& s : sheets) {
        SCOPED_TRACE(s.cls);
        auto* w = dynamic_cast<Sheet*>(ctx->runtime.open_sheet(s.cls, *frame));
        ASSERT_NE(w, nullptr);
        // Brings the sheet to a known size first, so the places recorded next do not depend on the
        // work space it opened with.
        w->deliver_resize(rt::SizeType::Restored, 2600, 1700);
        std::vector<std::vector<int>> start;
        for (const Follows& f : s.follows) {
            const rt::Control& c = *w->control(f.control);
            start.push_back({c.X(), c.Y(), c.Width(), c.Height()});
        }
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            w->deliver_resize(step.type, step.width, step.height);
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((std::vector<long>{w->ls_width, w->ls_height}),
                      (std::vector<long>{step.remembered_width, step.remembered_height}));
            for (size_t i = 0; i < s.follows.size(); ++i) {
                const Follows& f = s.follows[i];
                const rt::Control& c = *w->control(f.control);
                const std::vector<int>& g = start[i];
                // For "wider by 200" the grid's width must be its start plus 200 and its height
                // unchanged, while the buttons of w_mat_sort_for keep their width and sit 200
                // further right.
                EXPECT_EQ(test_support::geometry(c),
                          (std::vector<int>{g[0] + (f.moves_right ? step.dx : 0), g[1],
                                            g[2] + (f.widens ? step.dx : 0),
                                            g[3] + (f.heightens ? step.dy : 0)}))
                    << f.control;
            }
        }
    }
}

// A remembered size left at zero would make the first resize count the whole work space as growth,
// so it must equal the work space as soon as the sheet is open.
TEST_F(LayoutTest, OpenRemembersTheWorkSpaceSoTheFirstResizeChangesNothing) {
    for (const char* cls : {"w_inventmat_manag", "w_invent_prj_manag", "w_mat_sort_for"}) {
        SCOPED_TRACE(cls);
        auto* w = dynamic_cast<Sheet*>(ctx->runtime.open_sheet(cls, *frame));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ls_width, w->WorkSpaceWidth());
        EXPECT_EQ(w->ls_height, w->WorkSpaceHeight());
        // The grid still has its design width, the same number as in the layout test above.
        // std::string makes == compare the text, not the pointers.
        EXPECT_EQ(w->control("dw_1")->Width(), cls == std::string("w_mat_sort_for")      ? 2531
                                               : cls == std::string("w_inventmat_manag") ? 2571
                                                                                         : 2403);
    }
}

}  // namespace
}  // namespace app::testing
