#pragma once

// The application on a fresh demo database for the desktop tests: its frame shown, every
// message box answered with its first button and recorded, and the windows opened from the
// frame's menu as the user opens them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/desk/application.h"
#include "app/desk/frame_window.h"
#include "app/desk/grid_widget.h"
#include "app/desk/qt_services.h"
#include "app/desk/renderer.h"
#include "tests/desk/screenshot.h"

namespace desk_test {

class DesktopApp : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_app();
        ASSERT_TRUE(dir.isValid());
        desk::StartOptions o;
        o.database = (dir.path() + "/feedmill.db").toStdString();
        app = std::make_unique<desk::Application>(o);
        app->context().cmonth = 12;  // the month of the demo selection
        app->services().set_dialog_hook([this](QDialog& d) {
            if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->windowTitle().toStdString() + "/" + box->text().toStdString());
                box->buttons().front()->click();
                return true;
            }
            return false;
        });
        ASSERT_NE(app->open_frame(), nullptr);
        fw = app->frame_window();
        fw->resize(1280, 900);
        fw->show();
    }
    void TearDown() override { app->services().set_dialog_hook(nullptr); }

    // Chooses a menu item of the frame (it must be enabled) and lets the desktop catch up.
    void choose(const char* item) {
        QAction* a = fw->action(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        QCoreApplication::processEvents();
    }

    // The user presses a button, or types into a field and leaves it, in a window on screen.
    void click(const rt::Control& c) {
        auto* button = qobject_cast<QAbstractButton*>(app->renderer().widget_of(c));
        ASSERT_NE(button, nullptr) << c.name();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The user double-clicks the cell of `column` in `row` of a grid on screen: a press and
    // release, then the double click, as the window system delivers them.
    void double_click(dw::DataWindow& g, long row, const char* column) {
        auto* grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(g));
        ASSERT_NE(grid, nullptr) << g.name();
        const QRect cell = grid->cell_rect(row, column);
        ASSERT_FALSE(cell.isEmpty()) << row << " " << column;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void edit(const rt::Control& c, const std::string& text) {
        auto* field = qobject_cast<QLineEdit*>(app->renderer().widget_of(c));
        ASSERT_NE(field, nullptr) << c.name();
        field->setText(QString::fromStdString(text));
        emit field->editingFinished();
    }

    // The frame's 存储数据… with the save dialog answering `path`; answers how many save dialogs
    // showed. Message boxes are answered with their first button and their texts recorded.
    int save_with_the_menu(const std::string& path) {
        int file_dialogs = 0;
        app->services().set_dialog_hook([&](QDialog& d) {
            if (auto* fd = dynamic_cast<QFileDialog*>(&d)) {
                ++file_dialogs;
                fd->selectFile(QString::fromStdString(path));
                static_cast<QDialog*>(fd)->accept();
                return true;
            }
            if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->text().toStdString());
                box->buttons().front()->click();
                return true;
            }
            return false;
        });
        choose("m_savedata");
        app->services().set_dialog_hook(nullptr);
        return file_dialogs;
    }

    // Every control stands where its window puts it, shown exactly when it is visible, and a
    // button reads its text and is enabled as its control is.
    void expect_in_place(const rt::Window& w) {
        const desk::Units u = app->renderer().units();
        for (rt::Control* c : w.controls()) {
            SCOPED_TRACE(c->name());
            QWidget* widget = app->renderer().widget_of(*c);
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->isVisible(), c->Visible());
            if (!c->Visible()) continue;
            EXPECT_EQ(widget->geometry(), u.rect(c->X(), c->Y(), c->Width(), c->Height()));
            if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
                EXPECT_EQ(b->text().toStdString(), c->Text());
                EXPECT_EQ(b->isEnabled(), c->Enabled());
            }
        }
    }
    // The scroll area a widget stands in (a sheet's client area; none: nullptr).
    static QScrollArea* scroller_of(QWidget* w) {
        for (QWidget* p = w; p != nullptr; p = p->parentWidget()) {
            if (auto* s = qobject_cast<QScrollArea*>(p)) return s;
        }
        return nullptr;
    }
    // The whole widget is on screen: not cut by a scroll area, its sheet or the MDI area.
    static bool wholly_shown(QWidget* w) {
        return w->isVisible() && w->visibleRegion().boundingRect() == w->rect();
    }

    // Dark pixels of the first row's cell of `column` (its value is drawn).
    int ink(dw::DataWindow& g, const char* column) {
        auto* grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(g));
        if (grid == nullptr) return 0;
        const QRect cell = grid->cell_rect(1, column);
        if (cell.isEmpty()) return 0;
        return desk_test::dark_pixels(grid->viewport()->grab().toImage(), cell);
    }

    QTemporaryDir dir;
    std::unique_ptr<desk::Application> app;
    desk::FrameWindow* fw = nullptr;
    std::vector<std::string> boxes;
};

}  // namespace desk_test
