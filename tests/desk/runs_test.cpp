// End to end on the demo database: 配方 → 按当前组份对方案批运算 opens as a work sheet with its
// controls in place and a run fills the result window; the formula-run dialogs and the
// run-status window open over their openers, and the keys behave as the dialogs' scripts
// expect: Enter on a focused button is that button, Enter after an edit moves on, numeric masks
// take numbers of their shape.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>

#include "app/desk/renderer.h"
#include "platform/siblings/frame.h"
#include "platform/siblings/w_batret_month.h"
#include "platform/siblings/w_fm_tv.h"
#include "platform/siblings/w_random_tv.h"
#include "runs/w_input_sfm.h"
#include "runs/w_input_valid.h"
#include "runs/w_month_sel_bprj.h"
#include "runs/w_multiprj_singleprj_rstatus.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class RunsOnDesktop : public desk_test::DesktopApp {
  protected:
    template <class W>
    W& widget(const rt::Control& c) {
        auto* w = qobject_cast<W*>(app->renderer().widget_of(c));
        EXPECT_NE(w, nullptr) << c.name();
        return *w;
    }
    // A window of the model brought to the front with the keyboard focus, as the person sees it.
    void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }
    template <class Opener>
    Opener& open_opener() {
        auto* o = dynamic_cast<Opener*>(
            app->context().runtime.Open(Opener::class_name, app->frame()));
        EXPECT_NE(o, nullptr);
        QCoreApplication::processEvents();
        return *o;
    }
    // The next response window is handed to `person` while it is on the desktop.
    template <class Dialog>
    void when_open(std::function<void(Dialog&, QDialog&)> person) {
        app->services().set_dialog_hook([this, person](QDialog& d) {
            auto* dw = dynamic_cast<desk::DialogWindow*>(&d);
            if (dw == nullptr) return false;
            auto* dialog = dynamic_cast<Dialog*>(&dw->window());
            EXPECT_NE(dialog, nullptr);
            if (dialog == nullptr) return false;
            activate(d);
            person(*dialog, d);
            return true;
        });
    }
};

TEST_F(RunsOnDesktop, TheBatchRunSheetOpensFromTheMenuAndARunFillsTheResultWindow) {
    choose("m_month_sel_bprj");
    app::w_month_sel_bprj* w = app::w_month_sel_bprj::instance();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* sheet = app->renderer().sheet_of(*w);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle().toStdString(), "按当前组份对方案批运算");
    expect_in_place(*w);
    ASSERT_EQ(w->dw_1.RowCount(), 2);
    EXPECT_TRUE(widget<QRadioButton>(w->rb_4).isChecked());
    EXPECT_TRUE(widget<QRadioButton>(w->rb_1).isChecked());

    QTest::mouseClick(&widget<QPushButton>(w->cb_1), Qt::LeftButton);  // 全选择
    QTest::mouseClick(&widget<QRadioButton>(w->rb_3), Qt::LeftButton);  // 优化
    EXPECT_TRUE(w->rb_3.Checked());
    EXPECT_FALSE(widget<QRadioButton>(w->rb_4).isChecked());
    desk_test::save(desk_test::render(*fw), "w_month_sel_bprj");
    QTest::mouseClick(&widget<QPushButton>(w->cb_3), Qt::LeftButton);  // 批运算
    QCoreApplication::processEvents();

    sib::w_batret_month* result = sib::w_batret_month::instance();
    ASSERT_NE(result, nullptr);
    QDialog* window = app->renderer().dialog_of(*result);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "批运算结果");
    auto& text = widget<QPlainTextEdit>(result->mle_1);
    EXPECT_TRUE(text.isReadOnly());
    // The header and one line per scheme, each CR LF one line break.
    ASSERT_EQ(text.blockCount(), 4);  // the last line ends the text
    EXPECT_EQ(text.document()->findBlockByNumber(0).text().toStdString(),
              "方案名\t\t\t原成本\t现成本\t差值");
    EXPECT_EQ(text.toPlainText().count(QChar('\r')), 0);
    EXPECT_EQ(text.toPlainText().count(QString::fromUtf8("！")), 0) << text.toPlainText().toStdString();
    // Tab stops every 8 characters of a fixed-pitch face in which a Chinese character is two.
    const QFontMetricsF m(text.font());
    EXPECT_DOUBLE_EQ(text.tabStopDistance(), 8 * m.horizontalAdvance(' '));
    EXPECT_DOUBLE_EQ(m.horizontalAdvance(QString::fromUtf8("方")), 2 * m.horizontalAdvance('a'));
    EXPECT_EQ(window->geometry().size(), window->size());
    desk_test::save(desk_test::render(*window), "w_batret_month");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(RunsOnDesktop, TheConfidenceDialogOpensOverItsOpenerAndEnterOnCancelCancels) {
    sib::w_random_tv& o = open_opener<sib::w_random_tv>();
    QDialog* opener = app->renderer().dialog_of(o);
    ASSERT_NE(opener, nullptr);
    expect_in_place(o);
    bool seen = false;
    when_open<app::w_input_valid>([&](app::w_input_valid& d, QDialog& dialog) {
        seen = true;
        EXPECT_EQ(dialog.parentWidget(), opener);
        EXPECT_TRUE(dialog.isModal());
        expect_in_place(d);
        EXPECT_EQ(widget<QLineEdit>(d.em_1).text().toStdString(), "0.95");
        // The mask takes numbers of its shape only.
        auto& value = widget<QLineEdit>(d.em_1);
        value.setFocus();
        value.selectAll();
        QTest::keyClicks(&value, "12.345678x");
        EXPECT_EQ(value.text().toStdString(), "1.3456");  // "2" and "x" do not fit
        desk_test::save(desk_test::render(dialog), "w_input_valid");
        auto& cancel = widget<QPushButton>(d.cb_2);
        cancel.setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &cancel);
        QTest::keyClick(&cancel, Qt::Key_Return);
        EXPECT_FALSE(d.is_open());
    });
    QTest::mouseClick(&widget<QPushButton>(o.cb_1), Qt::LeftButton);
    app->services().set_dialog_hook(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(o.torun);
    EXPECT_EQ(o.thevalid, 0.95);
    EXPECT_TRUE(boxes.empty()) << "确认 was pressed too: " << boxes.front();
    EXPECT_FALSE(app->services().KeyDown(rt::KeyCode::Enter));
}

TEST_F(RunsOnDesktop, EnterMovesThroughTheSafetyMarginDialogToConfirm) {
    sib::w_fm_tv& o = open_opener<sib::w_fm_tv>();
    QDialog* opener = app->renderer().dialog_of(o);
    ASSERT_NE(opener, nullptr);
    when_open<app::w_input_sfm>([&](app::w_input_sfm& d, QDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), opener);
        for (rt::Control* c : d.controls()) {
            if (c == &d.ddlb_1) continue;  // a list's height is its closed height
            SCOPED_TRACE(c->name());
            EXPECT_EQ(app->renderer().widget_of(*c)->geometry(),
                      app->renderer().units().rect(c->X(), c->Y(), c->Width(), c->Height()));
        }
        auto& margin = widget<QLineEdit>(d.em_1);
        auto& premix = widget<QLineEdit>(d.em_2);
        auto& unit = widget<QComboBox>(d.ddlb_1);
        EXPECT_EQ(QApplication::focusWidget(), &margin);  // the first of the tab order
        margin.selectAll();
        QTest::keyClicks(&margin, "12345.123456");
        EXPECT_EQ(margin.text().toStdString(), "1234.1234");
        QTest::keyClick(&margin, Qt::Key_Return);
        EXPECT_EQ(d.em_1.Text(), "1234.1234");
        EXPECT_EQ(QApplication::focusWidget(), &premix);
        premix.selectAll();
        QTest::keyClicks(&premix, "2.5");
        QTest::keyClick(&premix, Qt::Key_Return);
        EXPECT_TRUE(d.is_open()) << "Enter after an edit presses no button";
        EXPECT_EQ(QApplication::focusWidget(), &unit);
        desk_test::save(desk_test::render(dialog), "w_input_sfm");
        // Choosing in the list with Enter moves on to 确认.
        QTest::keyClick(&unit, Qt::Key_Down, Qt::AltModifier);
        QWidget* list = unit.view();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(d.ddlb_1.Text(), "千克");
        // The offscreen desktop gives the dialog no activation back when the popup closes.
        activate(dialog);
        EXPECT_EQ(QApplication::focusWidget(), &widget<QPushButton>(d.cb_1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.is_open());
    });
    QTest::mouseClick(&widget<QPushButton>(o.cb_1), Qt::LeftButton);
    app->services().set_dialog_hook(nullptr);
    EXPECT_EQ(o.sparm, 1234.1234);
    EXPECT_EQ(o.fparm, 2.5);
    EXPECT_EQ(o.tmunit, "千克");
    EXPECT_EQ(o.rettype, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(RunsOnDesktop, TheRunStatusWindowOpensOverItsOpener) {
    sib::w_fm_tv& o = open_opener<sib::w_fm_tv>();
    QTest::mouseClick(&widget<QPushButton>(o.cb_2), Qt::LeftButton);
    auto* s = dynamic_cast<app::w_multiprj_singleprj_rstatus*>(
        app->context().runtime.global_reference(app::w_multiprj_singleprj_rstatus::class_name));
    ASSERT_NE(s, nullptr);
    QDialog* window = app->renderer().dialog_of(*s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), app->renderer().dialog_of(o));
    EXPECT_FALSE(window->isModal());
    expect_in_place(*s);
    auto& lines = widget<QPlainTextEdit>(s->mle_1);
    EXPECT_EQ(lines.frameShape(), QFrame::StyledPanel);  // its design gives it a lowered border
    EXPECT_EQ(lines.frameShadow(), QFrame::Sunken);
    EXPECT_EQ(lines.blockCount(), 5);
    EXPECT_EQ(lines.document()->findBlockByNumber(0).text().toStdString(),
              "安全裕量：5.0000 %");
    desk_test::save(desk_test::render(*window), "w_multiprj_singleprj_rstatus");
    QTest::mouseClick(&widget<QPushButton>(s->cb_1), Qt::LeftButton);
    EXPECT_EQ(app->context().runtime.global_reference(app::w_multiprj_singleprj_rstatus::class_name),
              nullptr);
}

}  // namespace
