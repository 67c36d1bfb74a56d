// The record sheets on the demo database: each opens from the frame's "记录" menu with its
// controls in place, a right click on an editor's grid pops up the selection menu at the
// pointer and its items select all rows or none, and "报表" shows the period dialog.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QtTest/QTest>
#include <cstdlib>

#include "app/desk/grid_widget.h"
#include "app/desk/renderer.h"
#include "platform/siblings/period_dialog.h"
#include "records/record_editor.h"
#include "records/w_mat_sort_for.h"
#include "tests/desk/desktop_fixture.h"

namespace {

// Opens record sheets through the frame's menu and works them with mouse events sent to their
// widgets. open returns the runtime window behind a menu item and makes it active, and grid_of
// finds the widget that draws its dw_1. Menus and dialogs are answered by hooks that run while the
// triggering click is being handled, so each test installs its hook before the click and reads the
// collected results after it.
class RecordsOnDesktop : public desk_test::DesktopApp {
  protected:
    // Opens the sheet from its menu item as the active sheet.
    rt::Window* open(const char* item, const char* cls) {
        choose(item);
        rt::Window* w = app->context().runtime.global_reference(cls);
        // A sheet that did not open is reported here but still returned as null, so callers assert
        // on the result before using it.
        EXPECT_NE(w, nullptr) << cls;
        if (w != nullptr) app->context().runtime.activate(*w);
        QCoreApplication::processEvents();
        return w;
    }

    desk::GridWidget* grid_of(rt::Window& w) {
        // Gives null when the widget is of another type; the window itself must have a control
        // named dw_1, as the pointer is dereferenced.
        return qobject_cast<desk::GridWidget*>(app->renderer().widget_of(*w.control("dw_1")));
    }
};

TEST_F(RecordsOnDesktop, EachSheetOpensFromTheRecordsMenuWithItsControlsInPlace) {
    struct Case {
        const char* item;
        const char* cls;
        const char* title;
    } cases[] = {{"m_inventmat_manag", "w_inventmat_manag", "原料采购信息"},
                 {"m_invent_prj_manag", "w_invent_prj_manag", "配方生产信息"},
                 {"m_mat_sort_for", "w_mat_sort_for", "原料排序值输入"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        rt::Window* w = open(c.item, c.cls);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(app->renderer().sheet_of(*w)->windowTitle().toStdString(), c.title);
        expect_in_place(*w);
        auto* grid = dynamic_cast<dw::DataWindow*>(w->control("dw_1"));
        EXPECT_GT(grid->RowCount(), 0) << "the demo plant's records";
        EXPECT_TRUE(fw->action("m_savedata")->isEnabled());
        const QImage shot = desk_test::render(*fw);
        EXPECT_FALSE(desk_test::save(shot, c.cls).isEmpty());
        // Counts colours in the grid's own viewport, so the frame and the other controls cannot
        // make an empty grid pass.
        EXPECT_GT(desk_test::distinct_colours(grid_of(*w)->viewport()->grab().toImage()), 4);
        // Each sheet is closed before the next opens, so every case starts without the one before
        // it.
        app->context().runtime.Close(*w);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(RecordsOnDesktop, RightClickPopsTheSelectionMenuAtThePointer) {
    for (const char* cls : {"w_inventmat_manag", "w_invent_prj_manag"}) {
        SCOPED_TRACE(cls);
        auto* w = dynamic_cast<app::RecordEditor*>(open(
            cls == std::string("w_inventmat_manag") ? "m_inventmat_manag" : "m_invent_prj_manag",
            cls));
        ASSERT_NE(w, nullptr);
        desk::GridWidget* grid = grid_of(*w);
        ASSERT_NE(grid, nullptr);
        // Rows count from 1 but the column list from 0, so this is the second column of the second
        // row.
        const QRect cell = grid->cell_rect(2, w->dw_1.columns()[1].name);
        // An empty rectangle would have no usable centre, and the clicks below would miss the
        // cell.
        ASSERT_FALSE(cell.isEmpty());

        // A left click selects the row; a right click pops up the menu and selects nothing.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(w->dw_1.IsSelected(2));
        // Filled in by the hook while the menu is up and checked once the click has returned.
        struct Shown {
            QPoint at;
            QStringList items;
            QImage image;
        } shown;
        const QString choose_text = "全选";
        app->services().set_menu_hook([&](QMenu& menu, const QPoint& at) -> QAction* {
            // popup returns at once, where exec would wait for a user, so the hook can read and
            // grab the menu before closing it.
            menu.popup(at);
            QCoreApplication::processEvents();
            shown.at = at;
            for (QAction* a : menu.actions()) shown.items << a->text();
            shown.image = menu.grab().toImage();
            QAction* pick = nullptr;
            for (QAction* a : menu.actions())
                if (a->text() == choose_text) pick = a;
            menu.close();
            return pick;
        });
        // Thirty pixels off the centre is far more than the tolerance of 3 used below, so a menu
        // placed at the cell's centre would fail.
        const QPoint press = cell.center() + QPoint(30, 0);
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, press);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, press);
        // The hook refers to locals of this pass of the loop, so it is removed before they go.
        app->services().set_menu_hook(nullptr);

        EXPECT_EQ(shown.items, (QStringList{"全选", "全不选"}));
        const QPoint pointer = grid->viewport()->mapToGlobal(press);
        EXPECT_LE((shown.at - pointer).manhattanLength(), 3)
            << shown.at.x() << "," << shown.at.y() << " against " << pointer.x() << ","
            << pointer.y();
        for (long r = 1; r <= w->dw_1.RowCount(); ++r) EXPECT_TRUE(w->dw_1.IsSelected(r)) << r;
        // Selecting all rows must leave the current row where the left click put it.
        EXPECT_EQ(w->dw_1.GetRow(), 2);

        // The frame with the menu drawn where it popped up, for looking at.
        QImage shot = desk_test::render(*fw);
        {
            QPainter p(&shot);
            // The hook was given a screen position, while the picture of the frame starts at the
            // frame's own corner.
            p.drawImage(fw->mapFromGlobal(shown.at), shown.image);
        }
        EXPECT_FALSE(shown.image.isNull());
        EXPECT_FALSE(desk_test::save(shot, QString(cls) + "_popup").isEmpty());

        // The second item selects none; a dismissed menu changes nothing.
        for (const char* text : {"全不选", ""}) {
            app->services().set_menu_hook([&](QMenu& menu, const QPoint&) -> QAction* {
                for (QAction* a : menu.actions())
                    if (a->text() == text) return a;
                // Null stands for closing the menu without a choice. That pass follows the one
                // that cleared the selection, so the rows must still be unselected.
                return nullptr;
            });
            QTest::mousePress(grid->viewport(), Qt::RightButton, {}, press);
            // Only the press is sent this time, and the hook goes right after it, so the menu has
            // to open and be answered within the press.
            app->services().set_menu_hook(nullptr);
            for (long r = 1; r <= w->dw_1.RowCount(); ++r) EXPECT_FALSE(w->dw_1.IsSelected(r));
        }
        app->context().runtime.Close(*w);
        QCoreApplication::processEvents();
    }
}

TEST_F(RecordsOnDesktop, ReportShowsThePeriodDialog) {
    auto* w = dynamic_cast<app::RecordEditor*>(open("m_invent_prj_manag", "w_invent_prj_manag"));
    ASSERT_NE(w, nullptr);
    bool seen = false;
    app->services().set_dialog_hook([&](QDialog& d) {
        if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
            boxes.push_back(box->text().toStdString());
            box->buttons().front()->click();
            return true;
        }
        // The dialog is recognised through the runtime's active window; while that is something
        // else, the hook reports the dialog as not handled.
        auto* period = dynamic_cast<sib::PeriodDialog*>(app->context().runtime.active_window());
        if (period == nullptr) return false;
        seen = true;
        d.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(desk_test::save(desk_test::render(d), "w_date_define_2").isEmpty());
        EXPECT_EQ(d.windowTitle().toStdString(), "配方生产报表期间");
        // The production report is registered: OK can open it.
        EXPECT_TRUE(app->renderer().widget_of(period->cb_1)->isEnabled());
        // This click goes to the control rather than its widget, so it is wrapped in the
        // renderer's user_action; the mouse click on cb_4 below goes through the widget.
        app->renderer().user_action([&] { period->cb_2.click(); });
        return true;
    });
    QTest::mouseClick(app->renderer().widget_of(w->cb_4), Qt::LeftButton);
    // The flag is set inside the hook, so this fails if the button did nothing or opened another
    // kind of window.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
