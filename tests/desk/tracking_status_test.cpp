// The frame's status line after "存储" of the tracking sheet on the demo database: the version
// picker sees the sheet's own plant, scheme and month 0 while it is open, and afterwards the
// status line shows the working context as it is again, month 12 included.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/desk/renderer.h"
#include "app/desk/window_host.h"
#include "archive/w_make_doc_trace.h"
#include "platform/siblings/w_prjver_select.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class TrackingStatusOnDesktop : public desk_test::DesktopApp {};

TEST_F(TrackingStatusOnDesktop, TheStatusLineShowsTheMonthAgainAfterSaving) {
    app->context().cproject = "肉鸡前期料";
    choose("m_make_doc_trace");
    app::w_make_doc_trace* w = app::w_make_doc_trace::instance();
    ASSERT_NE(w, nullptr);
    const QString before = fw->status_label()->text();
    ASSERT_TRUE(before.contains(QString::fromUtf8("月份：12"))) << before.toStdString();

    int pickers = 0;
    app->services().set_dialog_hook([&](QDialog& d) {
        auto* dw = dynamic_cast<desk::DialogWindow*>(&d);
        if (dw == nullptr || dw->window().class_name() != sib::w_prjver_select::class_name)
            return false;
        ++pickers;
        EXPECT_EQ(app->context().cmonth, 0);
        QTest::mouseClick(qobject_cast<QPushButton*>(app->renderer().widget_of(
                              static_cast<sib::w_prjver_select&>(dw->window()).cb_2)),
                          Qt::LeftButton);
        return true;
    });
    auto* save = qobject_cast<QPushButton*>(app->renderer().widget_of(w->cb_3));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    QCoreApplication::processEvents();

    ASSERT_EQ(pickers, 1) << "the scheme has a version: the picker opens";
    EXPECT_EQ(app->context().cmonth, 12);
    EXPECT_EQ(fw->status_label()->text().toStdString(), before.toStdString());
    desk_test::save(desk_test::render(*fw), "w_make_doc_trace_saved");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
