// Sheets tiled in a frame of 800 by 600 pixels are smaller than their designs: each scrolls, so
// that its 存储 can be brought into view and pressed through the widgets; maximised again it
// needs no scroll bars.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>
#include <functional>

#include "common/sheet.h"
#include "platform/grid/engine/datawindow.h"
#include "tests/desk/desktop_fixture.h"

namespace {

dw::DataWindow& grid(rt::Window& w, const char* name) {
    return dynamic_cast<dw::DataWindow&>(*w.control(name));
}

struct Tiled {
    const char* item;         // the sheet's menu item
    const char* save_button;  // its 存储
    std::function<void(rt::Window&)> edit;
};

const Tiled kSheets[] = {
    {"m_me_manage", "cb_3", [](rt::Window& w) { grid(w, "dw_1").SetItem(2, "prj_unit", 250.0); }},
    {"m_mec", "cb_1", [](rt::Window& w) { grid(w, "dw_1").SetItem(1, "material_sort", 9); }},
    {"m_kc", "cb_5",
     [](rt::Window& w) { grid(w, "dw_3").SetItem(1, "element_kc_sub_element_sval", 9.1); }},
    {"m_inventmat_manag", "cb_2", [](rt::Window& w) { grid(w, "dw_1").DeleteRow(1); }},
};

using TiledOnDesktop = desk_test::DesktopApp;

TEST_F(TiledOnDesktop, EachSheetsSaveButtonIsReachedByScrolling) {
    fw->resize(800, 600);
    std::vector<app::Sheet*> sheets;
    for (const Tiled& t : kSheets) {
        choose(t.item);
        auto* s = dynamic_cast<app::Sheet*>(app->context().runtime.active_window());
        ASSERT_NE(s, nullptr) << t.item;
        app->renderer().user_action([&] { t.edit(*s); });
        ASSERT_TRUE(s->has_unsaved_changes()) << t.item;
        sheets.push_back(s);
    }
    choose("m_tile");

    int cut = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(kSheets[i].item);
        app::Sheet& s = *sheets[i];
        QWidget* button = app->renderer().widget_of(*s.control(kSheets[i].save_button));
        ASSERT_NE(button, nullptr);
        if (!wholly_shown(button)) ++cut;
        QScrollArea* scroller = scroller_of(button);
        ASSERT_NE(scroller, nullptr) << "the sheet cannot scroll";
        // Every control lies within what the scroll bars reach.
        const QRect reach(QPoint(0, 0), scroller->widget()->size());
        for (rt::Control* c : s.controls()) {
            if (!c->Visible()) continue;
            EXPECT_TRUE(reach.contains(app->renderer().widget_of(*c)->geometry())) << c->name();
        }
        scroller->ensureWidgetVisible(button);
        QCoreApplication::processEvents();
        ASSERT_TRUE(wholly_shown(button));
        // Scrolling kept the controls at their places in the sheet's design.
        const desk::Units u = app->renderer().units();
        const rt::Control& c = *s.control(kSheets[i].save_button);
        EXPECT_EQ(button->geometry(), u.rect(c.X(), c.Y(), c.Width(), c.Height()));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(s.has_unsaved_changes()) << "存储 stored the edit";
    }
    EXPECT_GE(cut, 1) << "tiling cut a button off";
    desk_test::save(desk_test::render(*fw), "tiled_sheets");

    // Given the frame's whole work area again, a sheet needs no scroll bars.
    QMdiSubWindow* sub = app->renderer().sheet_of(*sheets[0]);
    sub->showMaximized();
    QCoreApplication::processEvents();
    QScrollArea* scroller = scroller_of(app->renderer().widget_of(*sheets[0]->control("cb_3")));
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
}

}  // namespace
