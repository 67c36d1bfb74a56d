// End to end on the demo database: the production formula sheet opened from the frame's menu,
// every command button pressed as the user presses it; the price popup and the import dialog
// show their controls where the windows put them, and the report sheet opens filling the
// frame's work area. Screenshots of the dialogs and the arranged frame.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <map>

#include "app/desk/renderer.h"
#include "platform/siblings/frame.h"
#include "platform/siblings/w_def_mec_material.h"
#include "sheet/w_me_manage.h"
#include "sheet/w_me_popup_reportwithp.h"
#include "sheet/w_me_reals_sel_p.h"
#include "tests/desk/desktop_fixture.h"

namespace {

class SheetCommandsOnDesktop : public desk_test::DesktopApp {
  protected:
    using Answer = std::function<void(rt::Window&, QDialog&)>;

    void SetUp() override {
        DesktopApp::SetUp();
        if (HasFatalFailure()) return;
        // The report sheet of a later issue: a plain sheet of its title.
        app->context().runtime.register_class("w_me_prj_thereport", [](rt::Runtime& r) {
            auto w = std::make_unique<rt::Window>(r, "w_me_prj_thereport");
            w->Title("配方生产单报表");
            w->Resize(2776, 1613);
            return w;
        });
        app->services().set_dialog_hook([this](QDialog& d) {
            if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->windowTitle().toStdString() + "/" + box->text().toStdString());
                box->buttons().front()->click();
                return true;
            }
            auto* dw = dynamic_cast<desk::DialogWindow*>(&d);
            if (dw == nullptr) return false;
            const std::string name = dw->window().class_name();
            dialogs.push_back(name);
            auto it = answers.find(name);
            if (it == answers.end()) return false;
            it->second(dw->window(), d);
            return true;
        });
        choose("m_me_manage");
        if (HasFatalFailure()) return;
        sheet = app::w_me_manage::instance();
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->open_failure(), "");
    }

    // The user presses the button's widget.
    void press(rt::Control& control) {
        auto* b = qobject_cast<QAbstractButton*>(app->renderer().widget_of(control));
        ASSERT_NE(b, nullptr) << control.name();
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << control.name();
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    app::w_me_manage* sheet = nullptr;
    std::map<std::string, Answer> answers;
    std::vector<std::string> dialogs;
};

TEST_F(SheetCommandsOnDesktop, RowCommandsChangeTheGrid) {
    const long rows = sheet->dw_1.RowCount();
    press(sheet->cb_8);  // 增加
    EXPECT_EQ(sheet->dw_1.RowCount(), rows + 1);
    EXPECT_EQ(sheet->dw_1.GetRow(), rows + 1);
    press(sheet->cb_1);  // 插入 before the new row
    EXPECT_EQ(sheet->dw_1.RowCount(), rows + 2);
    EXPECT_EQ(sheet->dw_1.GetRow(), rows + 1);
    ASSERT_EQ(sheet->dw_1.SetRow(2), 1);
    press(sheet->cb_9);  // 行拷贝
    EXPECT_EQ(sheet->dw_1.RowCount(), rows + 3);
    EXPECT_EQ(sheet->dw_1.GetItemString(3, "prj_hname").as_string(),
              sheet->dw_1.GetItemString(2, "prj_hname").as_string());
    press(sheet->cb_4);  // 删除, answered with its first button (yes)
    EXPECT_EQ(sheet->dw_1.RowCount(), rows + 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("警告/确实要删除", 0), 0u) << boxes[0];
    const QImage shot = desk_test::render(*fw);
    EXPECT_FALSE(desk_test::save(shot, "w_me_manage_row_commands").isEmpty());
    EXPECT_FALSE(desk_test::is_blank(shot));
}

TEST_F(SheetCommandsOnDesktop, TheLocatorsOpenAndExitClosesTheSheet) {
    for (rt::CommandButton* b : {&sheet->cb_6, &sheet->cb_7}) {
        press(*b);
        const char* locator = b == &sheet->cb_6 ? "w_popup_mc" : "w_popup_ec";
        rt::Window* w = app->context().runtime.global_reference(locator);
        ASSERT_NE(w, nullptr) << locator;
        EXPECT_NE(app->renderer().dialog_of(*w), nullptr);
        app->context().runtime.Close(*w);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    app->context().runtime.activate(*sheet);
    press(sheet->cb_2);  // 退出
    EXPECT_EQ(app::w_me_manage::instance(), nullptr);
}

TEST_F(SheetCommandsOnDesktop, TheImportDialogShowsItsControlsAndImportsTheFirstScheme) {
    const long rows = sheet->dw_1.RowCount();
    bool shown = false;
    answers["w_me_reals_sel_p"] = [&](rt::Window& w, QDialog& d) {
        auto& dlg = static_cast<app::w_me_reals_sel_p&>(w);
        shown = d.isVisible() && d.isModal();
        EXPECT_GT(dlg.dw_1.RowCount(), 0);
        expect_in_place(dlg);
        auto* note = qobject_cast<QPlainTextEdit*>(app->renderer().widget_of(dlg.mle_1));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->frameShape(), QFrame::NoFrame);  // the design gives it no border
        const QImage shot = desk_test::render(d);
        EXPECT_FALSE(desk_test::save(shot, "w_me_reals_sel_p").isEmpty());
        EXPECT_FALSE(desk_test::is_blank(shot));
        QTest::mouseClick(qobject_cast<QPushButton*>(app->renderer().widget_of(dlg.cb_1)),
                          Qt::LeftButton);
    };
    press(sheet->cb_10);
    EXPECT_TRUE(shown);
    EXPECT_EQ(sheet->dw_1.RowCount(), rows + 1);
    EXPECT_NE(sheet->Title().find("配方成本："), std::string::npos) << sheet->Title();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SheetCommandsOnDesktop, ADoubleClickInTheImportDialogImportsThatScheme) {
    const long rows = sheet->dw_1.RowCount();
    std::string chosen;
    answers["w_me_reals_sel_p"] = [&](rt::Window& w, QDialog&) {
        auto& dlg = static_cast<app::w_me_reals_sel_p&>(w);
        const long row = dlg.dw_1.RowCount();  // the last scheme, not the one the dialog starts on
        ASSERT_GT(row, 1);
        chosen = dlg.dw_1.GetItemString(row, "prj_name").as_string();
        double_click(dlg.dw_1, row, "prj_name");
    };
    press(sheet->cb_10);
    EXPECT_EQ(app::w_me_reals_sel_p::instance(), nullptr) << "the dialog has closed";
    ASSERT_EQ(sheet->dw_1.RowCount(), rows + 1);
    EXPECT_EQ(rt::text_or_empty(sheet->dw_1.GetItemString(rows + 1, "prj_hname")), chosen);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SheetCommandsOnDesktop, SaveAsRawMaterialAsksAndStores) {
    ASSERT_EQ(sheet->dw_1.SetRow(2), 1);
    answers["w_def_mec_material"] = [&](rt::Window& w, QDialog& d) {
        auto& dlg = static_cast<sib::w_def_mec_material&>(w);
        EXPECT_FALSE(desk_test::save(desk_test::render(d), "w_def_mec_material").isEmpty());
        dlg.sle_code.Text("901");
        dlg.sle_name.Text("桌面浓缩料");
        QTest::mouseClick(qobject_cast<QPushButton*>(app->renderer().widget_of(dlg.cb_ok)),
                          Qt::LeftButton);
    };
    press(sheet->cb_11);
    EXPECT_EQ(dialogs, std::vector<std::string>{"w_def_mec_material"});
    std::vector<rt::Value> row;
    ASSERT_EQ(app->context().sqlca.select_into(
                  "SELECT material_unit FROM material_table WHERE material_code = 901", {}, row),
              0);
    EXPECT_EQ(row[0].as_string(), "千克");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SheetCommandsOnDesktop, TheReportCommandAsksForPricesAndLayersTheSheets) {
    sheet->dw_1.SetItem(2, "prj_rep7", 1);
    sheet->dw_1.SetItem(3, "prj_rep7", 1);
    answers["w_me_popup_reportwithp"] = [&](rt::Window& w, QDialog& d) {
        auto& p = static_cast<app::w_me_popup_reportwithp&>(w);
        EXPECT_TRUE(d.isModal());
        expect_in_place(p);
        const QImage shot = desk_test::render(d);
        EXPECT_FALSE(desk_test::save(shot, "w_me_popup_reportwithp").isEmpty());
        EXPECT_FALSE(desk_test::is_blank(shot));
        QTest::mouseClick(qobject_cast<QAbstractButton*>(app->renderer().widget_of(p.rb_2)),
                          Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QPushButton*>(app->renderer().widget_of(p.cb_1)),
                          Qt::LeftButton);
    };
    press(sheet->cb_5);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(sheet->printwithprice, 1);
    EXPECT_EQ(sheet->selnum, 2);
    rt::Window* report = app->context().runtime.global_reference("w_me_prj_thereport");
    ASSERT_NE(report, nullptr);
    QCoreApplication::processEvents();
    // Both sheets fill the frame's work area.
    QMdiSubWindow* a = app->renderer().sheet_of(*report);
    QMdiSubWindow* b = app->renderer().sheet_of(*sheet);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const QSize area = a->mdiArea()->viewport()->size();
    for (QMdiSubWindow* s : {a, b}) {
        EXPECT_EQ(s->pos(), QPoint(0, 0));
        EXPECT_NEAR(s->width(), area.width(), 2);
        EXPECT_NEAR(s->height(), area.height(), 2);
    }
    EXPECT_EQ(a->mdiArea()->activeSubWindow(), a);
    EXPECT_FALSE(desk_test::save(desk_test::render(*fw), "w_me_prj_thereport_layered").isEmpty());
    std::vector<rt::Value> count;
    app->context().sqlca.select_into("SELECT COUNT(*) FROM tmp_table", {}, count);
    EXPECT_GT(count[0].as_long(), 0);
}

}  // namespace
