// End to end on the demo database: 报表 → 配方生产报表 shows the period dialog; the period typed
// and "确定" open the production report in print preview with its texts and the period's
// records; DOC and XLS saved through the frame's 存储数据… each show the save dialog once and
// write the document and the workbook.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QtTest/QTest>

#include "app/desk/grid_widget.h"
#include "app/desk/preview_widget.h"
#include "app/desk/renderer.h"
#include "platform/office/docx.h"
#include "platform/office/excel.h"
#include "platform/office/package.h"
#include "platform/siblings/w_date_define.h"
#include "reports/w_invent_matall_2.h"
#include "tests/desk/desktop_fixture.h"

namespace {

// Opens the production report the way a user does and leaves it ready for each test. SetUp
// installs one dialog hook, then chooses the menu item; the hook fills in the period dialog while
// that choice is running, after which the sheet and its grid widget can be looked up. The hook
// stays installed for the test body, where it also answers file dialogs with the path in save_as
// and closes message boxes, keeping their texts in boxes.
class ProductionOnDesktop : public desk_test::DesktopApp {
  protected:
    void SetUp() override {
        DesktopApp::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before app is used.
        if (HasFatalFailure()) return;
        app->services().set_dialog_hook([this](QDialog& d) {
            auto* period = app->context().runtime.instance<sib::w_date_define_2>();
            // The instance is looked up anew on every call, since it is null while no period
            // dialog is open; comparing dialog addresses keeps other dialogs out of this branch.
            if (period != nullptr && &d == app->renderer().dialog_of(*period)) {
                ++period_dialogs;
                d.show();
                QCoreApplication::processEvents();
                EXPECT_EQ(d.windowTitle().toStdString(), "配方生产报表期间");
                EXPECT_TRUE(app->renderer().widget_of(period->cb_1)->isEnabled());
                EXPECT_FALSE(
                    desk_test::save(desk_test::render(d), "w_date_define_2_ready").isEmpty());
                edit(period->em_1, "2026-12-01");
                edit(period->em_2, "2026-12-31");
                click(period->cb_1);
                return true;
            }
            if (auto* fd = dynamic_cast<QFileDialog*>(&d)) {
                ++file_dialogs;
                fd->selectFile(QString::fromStdString(save_as));
                // accept is protected in QFileDialog but public in QDialog; the call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog*>(fd)->accept();
                return true;
            }
            if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                // Pressing the first button ends the box so that the run goes on; the recorded
                // title and text make the test fail later at its check that boxes is empty.
                boxes.push_back(box->windowTitle().toStdString() + "/" + box->text().toStdString());
                box->buttons().front()->click();
                return true;
            }
            return false;
        });
        choose("m_invent_matall_2");
        if (HasFatalFailure()) return;
        sheet = app::w_invent_matall_2::instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use sheet and
        // grid without checking them again.
        ASSERT_NE(sheet, nullptr);
        grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(sheet->dw_1));
        ASSERT_NE(grid, nullptr);
    }

    app::w_invent_matall_2* sheet = nullptr;
    desk::GridWidget* grid = nullptr;
    // Read by the hook at the moment a file dialog appears, so a test sets it before choosing the
    // save command.
    std::string save_as;
    int period_dialogs = 0, file_dialogs = 0;
};

TEST_F(ProductionOnDesktop, OpensFromTheReportMenuThroughItsPeriodDialogInPreview) {
    EXPECT_EQ(period_dialogs, 1);
    // The dialog's instance must be gone once the report is open, though SetUp did nothing to
    // close it beyond the click on cb_1.
    EXPECT_EQ(app->context().runtime.instance<sib::w_date_define_2>(), nullptr);
    EXPECT_EQ(app->renderer().sheet_of(*sheet)->windowTitle().toStdString(), "配方生产报表");
    EXPECT_TRUE(fw->action("m_ruler")->isEnabled());
    EXPECT_FALSE(fw->action("m_readdata")->isEnabled());
    ASSERT_NE(grid->preview(), nullptr);
    EXPECT_TRUE(grid->preview()->isVisible());
    EXPECT_GT(sheet->dw_1.RowCount(), 3) << "the demo plant's production of December 2026";
    EXPECT_EQ(sheet->dw_1.ObjectProperty("text_plant", "Text"), app->context().cplant);
    EXPECT_EQ(sheet->dw_1.ObjectProperty("sti_text", "Text"), "2026-12-01");
    EXPECT_EQ(sheet->dw_1.ObjectProperty("eti_text", "Text"), "2026-12-31");
    const QImage image = desk_test::render(*app->renderer().sheet_of(*sheet));
    EXPECT_FALSE(desk_test::save(image, "w_invent_matall_2").isEmpty());
    EXPECT_FALSE(desk_test::is_blank(image, grid->preview()->paper_rect()));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(ProductionOnDesktop, SavesTheDocumentAndTheWorkbookFromTheFramesMenu) {
    const std::string first = sheet->dw_1.GetItemString(1, "prj_name").as_string();
    save_as = (dir.path() + "/生产.doc").toStdString();
    choose("m_savedata");
    // The same hook serves both saves; changing the path between them is what turns the second
    // into a workbook.
    save_as = (dir.path() + "/生产.xls").toStdString();
    choose("m_savedata");
    EXPECT_EQ(file_dialogs, 2);

    auto doc =
        office::word::load_docx(office::Package::open((dir.path() + "/生产.doc").toStdString()));
    // Tables are counted from 1 while rows and cells count from 0. Table 1 holds the period's
    // labels, so the search for the first record starts at table 2.
    ASSERT_GE(doc.table_count(), 2u);
    EXPECT_EQ(doc.table(1)->rows.at(1).cells.at(0).text(), "开始日期");
    bool found = false;
    for (size_t t = 2; t <= doc.table_count(); ++t)
        for (const auto& r : doc.table(t)->rows) found = found || r.cells.at(0).text() == first;
    EXPECT_TRUE(found) << first;
    const auto book = office::excel::load_workbook_file((dir.path() + "/生产.xls").toStdString());
    EXPECT_EQ(book->worksheet(1).text(5, 3), app->context().cplant);
    EXPECT_EQ(book->worksheet(1).text(6, 7), "2026-12-31");
    // Column 2 of row 13 must hold the same name as the grid's row 1, which ties the workbook to
    // the data on screen.
    EXPECT_EQ(book->worksheet(1).text(13, 2), first);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
