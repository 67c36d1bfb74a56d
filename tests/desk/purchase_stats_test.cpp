// End to end on the demo database: 报表 → 原料采购统计分析报表 shows the period-and-material
// dialog; its OK opens the purchase statistics report in print preview with the corn purchases
// and their totals; a save under a ".xls" name writes the workbook.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest/QTest>

#include "app/desk/grid_widget.h"
#include "app/desk/preview_widget.h"
#include "app/desk/renderer.h"
#include "platform/grid/render/preview.h"
#include "platform/office/excel.h"
#include "platform/siblings/w_date_define_3.h"
#include "reports/w_inventmat_graph_broz.h"
#include "tests/desk/desktop_fixture.h"

namespace {

// Drives the statistics report from its menu item to the sheet, and gives both tests the same
// starting point. open_report answers the period dialog from inside a hook while the menu choice
// is running, then removes the hook and stores the sheet and its grid widget. Its assertions
// return only from the helper, so a test calls it first and stops on HasFatalFailure before
// touching sheet or grid.
class PurchaseStatsOnDesktop : public desk_test::DesktopApp {
  protected:
    // 报表 → the dialog, where the user types the period, picks corn (code 1) and presses OK.
    void open_report() {
        bool seen = false;
        app->services().set_dialog_hook([&](QDialog& d) {
            // Message boxes are handled first, so a box raised before the period dialog or on top
            // of it is recorded and closed as well.
            if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->text().toStdString());
                box->buttons().front()->click();
                return true;
            }
            auto* period = sib::w_date_define_3::instance();
            if (period == nullptr || &d != app->renderer().dialog_of(*period)) return false;
            seen = true;
            d.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(d.windowTitle().toStdString(), "原料采购统计分析报表期间");
            edit(period->em_1, "2026-11-01");
            edit(period->em_2, "2026-12-31");
            auto* list = qobject_cast<QComboBox*>(app->renderer().widget_of(period->ddlb_1));
            EXPECT_NE(list, nullptr);
            // EXPECT does not leave the function, so the null list needs its own exit before it is
            // used.
            if (list == nullptr) return false;
            const int corn = list->findText(QString::fromUtf8("1 玉米"));
            EXPECT_EQ(corn, 0);
            list->setCurrentIndex(corn);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit list->activated(corn);
            QCoreApplication::processEvents();
            EXPECT_FALSE(desk_test::save(desk_test::render(d), "w_date_define_3").isEmpty());
            QTest::mouseClick(app->renderer().widget_of(period->cb_1), Qt::LeftButton);
            return true;
        });
        choose("m_inventmat_graph_broz");
        // The hook holds a reference to the local variable seen and must be gone before this
        // function returns.
        app->services().set_dialog_hook(nullptr);
        // Without this check a menu item that never showed the dialog would only be noticed later,
        // as a missing sheet.
        ASSERT_TRUE(seen);
        sheet = app::w_inventmat_graph_broz::instance();
        ASSERT_NE(sheet, nullptr);
        grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(sheet->dw_1));
        ASSERT_NE(grid, nullptr);
    }
    app::w_inventmat_graph_broz* sheet = nullptr;
    desk::GridWidget* grid = nullptr;
};

TEST_F(PurchaseStatsOnDesktop, TheDialogOpensTheReportInPreviewWithThePurchasesAndTotals) {
    open_report();
    if (HasFatalFailure()) return;
    EXPECT_EQ(sib::w_date_define_3::instance(), nullptr) << "the dialog has closed";
    EXPECT_EQ(app->renderer().sheet_of(*sheet)->windowTitle().toStdString(),
              "原料采购统计分析报表");
    EXPECT_TRUE(fw->action("m_ruler")->isEnabled());
    // The purchases are rows of the nested report, not of dw_1 itself, so the count and the sums
    // are read from there.
    dw::Grid& cw1 = sheet->dw_1.nested_report("cw1");
    ASSERT_EQ(cw1.RowCount(), 3);  // the demo plant's corn: 120 t, 150 t and 100 t
    // The sum is the same for the whole report and is read at row 1: 120 + 150 + 100 = 370.
    EXPECT_DOUBLE_EQ(cw1.GetItemNumber(1, "material_all_sum").as_double(), 370);
    EXPECT_DOUBLE_EQ(cw1.GetItemNumber(1, "material_all_gpval").as_double(), 979900);

    // The preview shows the nested reports: the purchases, the totals and the months.
    ASSERT_NE(grid->preview(), nullptr);
    EXPECT_TRUE(grid->preview()->isVisible());
    std::string shown;
    dw::render::PaintLog log;
    // The log is a local object that the preview only points to, so it is attached for this one
    // rendering and detached straight after.
    grid->preview()->preview().set_log(&log);
    const QImage image = desk_test::render(*app->renderer().sheet_of(*sheet));
    grid->preview()->preview().set_log(nullptr);
    // The separator keeps the end of one text and the start of the next from forming a match
    // together.
    for (const auto& e : log) shown += e.text + "|";
    // The figures hang together: 120 t at 2620.00 make 314400.00, and 979900.00 over 370.00 t
    // gives 2648.378, shown as 2648.38.
    for (const char* want : {"示范饲料厂", "2026-11-01", "2026-12-31", "2620.00", "314400.00",
                             "2680.00", "370.00", "979900.00", "2648.38", "2026-12"}) {
        EXPECT_NE(shown.find(want), std::string::npos) << want << " in " << shown;
    }
    EXPECT_FALSE(desk_test::save(image, "w_inventmat_graph_broz").isEmpty());
    EXPECT_FALSE(desk_test::is_blank(image, grid->preview()->paper_rect()));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(PurchaseStatsOnDesktop, ASaveUnderAnXlsNameWritesTheWorkbook) {
    open_report();
    if (HasFatalFailure()) return;
    const std::string xls = (dir.path() + "/采购统计.xls").toStdString();
    EXPECT_EQ(save_with_the_menu(xls), 1);
    const auto book = office::excel::load_workbook_file(xls);
    const auto& s = book->worksheet(1);
    EXPECT_EQ(s.text(5, 3), "示范饲料厂");
    EXPECT_EQ(s.text(12, 3), "玉米");
    // Cells are compared as text, so the two decimals count too. The three purchases fill rows 12
    // to 14, which puts the totals in row 15.
    EXPECT_EQ(s.text(14, 6), "100.00");
    EXPECT_EQ(s.text(15, 5), "370.00");
    EXPECT_EQ(s.text(15, 7), "979900.00");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
