// The production formula sheet's lists on the demo database: each column locator shows every
// column of its list whole with a vertical scroll bar for more rows than it shows, and the
// scheme import dialog's headings read whole.

#include <gtest/gtest.h>

#include <QScrollBar>

#include "app/desk/grid_widget.h"
#include "app/desk/renderer.h"
#include "app/desk/window_host.h"
#include "platform/siblings/w_popup_mc.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_reals_sel_p.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class ListsOnDesktop : public desk_test::DesktopApp {
  protected:
    void SetUp() override {
        DesktopApp::SetUp();
        if (HasFatalFailure()) return;
        choose("m_me_manage");
        if (HasFatalFailure()) return;
        sheet = app::w_me_manage::instance();
        ASSERT_NE(sheet, nullptr);
    }
    desk::GridWidget* grid_of(dw::DataWindow& g) {
        return qobject_cast<desk::GridWidget*>(app->renderer().widget_of(g));
    }
    // Every column of the grid's first row stands whole in the viewport, and so does its heading
    // above it: the list has nothing to scroll across to.
    void expect_whole(dw::DataWindow& g) {
        desk::GridWidget* grid = grid_of(g);
        ASSERT_NE(grid, nullptr);
        const desk::Units u = app->renderer().units();
        for (const dw::Element& e : g.definition().objects) {
            if (!dw::iequals(e.kind, "column")) continue;
            SCOPED_TRACE(e.name());
            const QRect cell = grid->cell_rect(1, e.name());
            ASSERT_FALSE(cell.isEmpty());
            EXPECT_EQ(cell.width(), u.px_x(static_cast<int>(e.props.get_long("width"))));
        }
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
    }
    app::w_me_manage* sheet = nullptr;
};

TEST_F(ListsOnDesktop, EachLocatorShowsItsColumnsWholeAndScrollsItsRows) {
    struct Case {
        rt::CommandButton& button;
        const char* locator;
    };
    for (const Case& c : {Case{sheet->cb_6, "w_popup_mc"}, Case{sheet->cb_7, "w_popup_ec"}}) {
        SCOPED_TRACE(c.locator);
        c.button.click();
        QCoreApplication::processEvents();
        auto* w =
            dynamic_cast<sib::ColumnLocator*>(app->context().runtime.global_reference(c.locator));
        ASSERT_NE(w, nullptr);
        ASSERT_GT(w->dw_1.RowCount(), 0);
        EXPECT_TRUE(w->dw_1.vscroll_bar);
        expect_whole(w->dw_1);
        QDialog* dialog = app->renderer().dialog_of(*w);
        ASSERT_NE(dialog, nullptr);
        desk_test::save(desk_test::render(*dialog), c.locator);
        // More rows than the list shows: the vertical scroll bar comes, and the columns stay
        // whole beside it.
        while (w->dw_1.RowCount() < 40)
            w->dw_1.RowsCopy(1, 1, dw::Buffer::Primary, w->dw_1, 1, dw::Buffer::Primary);
        app->renderer().refresh();
        QCoreApplication::processEvents();
        desk::GridWidget* grid = grid_of(w->dw_1);
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
        EXPECT_GT(grid->verticalScrollBar()->maximum(), 0);
        expect_whole(w->dw_1);
        desk_test::save(desk_test::render(*dialog), QString(c.locator) + "_scrolling");
        app->context().runtime.Close(*w);
        app->context().runtime.activate(*sheet);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Its columns stand whole, beside the vertical scroll bar of a plant with many schemes too.
TEST_F(ListsOnDesktop, TheImportDialogsHeadingsReadWhole) {
    bool shown = false;
    app->services().set_dialog_hook([&](QDialog& d) {
        auto* dw = dynamic_cast<desk::DialogWindow*>(&d);
        if (dw == nullptr || dw->window().class_name() != "w_me_reals_sel_p") return false;
        auto& dlg = static_cast<app::w_me_reals_sel_p&>(dw->window());
        shown = true;
        expect_whole(dlg.dw_1);
        desk_test::save(desk_test::render(d), "w_me_reals_sel_p_headings");
        while (dlg.dw_1.RowCount() < 30) {
            dlg.dw_1.RowsCopy(1, 1, dw::Buffer::Primary, dlg.dw_1, 1, dw::Buffer::Primary);
        }
        app->renderer().refresh();
        QCoreApplication::processEvents();
        EXPECT_TRUE(grid_of(dlg.dw_1)->verticalScrollBar()->isVisible());
        expect_whole(dlg.dw_1);
        desk_test::save(desk_test::render(d), "w_me_reals_sel_p_scrolling");
        dlg.cb_2.click();
        return true;
    });
    sheet->cb_10.click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
