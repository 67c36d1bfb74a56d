// End to end on the demo database: 报表 → 原料库存报表 opens the inventory report in print
// preview with its texts; the ruler and 200 % zoom change what the preview shows; the save and
// print commands each show their dialog once, and the print prints without asking again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest/QTest>
#include <functional>

#include "app/desk/grid_widget.h"
#include "app/desk/preview_widget.h"
#include "app/desk/printing.h"
#include "app/desk/renderer.h"
#include "platform/grid/render/preview.h"
#include "platform/office/excel.h"
#include "platform/siblings/w_popup_printallpages.h"
#include "reports/w_inven_brow.h"
#include "tests/desk/desktop_fixture.h"
#include "tests/grid/render/render_fixture.h"

namespace {

class InventoryOnDesktop : public desk_test::DesktopApp {
  protected:
    void SetUp() override {
        DesktopApp::SetUp();
        if (HasFatalFailure()) return;
        choose("m_inven_brow");
        if (HasFatalFailure()) return;
        sheet = app::w_inven_brow::instance();
        ASSERT_NE(sheet, nullptr);
        grid = qobject_cast<desk::GridWidget*>(app->renderer().widget_of(sheet->dw_1));
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        desk::set_print_dialog_hook(nullptr);
        DesktopApp::TearDown();
    }
    QImage shot() { return desk_test::render(*app->renderer().sheet_of(*sheet)); }

    // Counts the dialogs that show: the save dialog answers `save_as`; the print-options dialog
    // gets `choose`, then "确定"; a print dialog is cancelled; message boxes are recorded.
    void answer_dialogs(const std::string& save_as,
                        std::function<void(sib::w_popup_printallpages&)> choose_options) {
        app->services().set_dialog_hook([this, save_as, choose_options](QDialog& d) {
            if (auto* fd = dynamic_cast<QFileDialog*>(&d)) {
                ++file_dialogs;
                fd->selectFile(QString::fromStdString(save_as));
                static_cast<QDialog*>(fd)->accept();
                return true;
            }
            auto* options = app->context().runtime.instance<sib::w_popup_printallpages>();
            if (options != nullptr && &d == app->renderer().dialog_of(*options)) {
                ++print_options;
                d.show();
                choose_options(*options);
                click(options->cb_1);
                return true;
            }
            if (auto* box = dynamic_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->text().toStdString());
                box->buttons().front()->click();
                return true;
            }
            return false;
        });
        desk::set_print_dialog_hook([this](QPrintDialog& d) {
            ++print_dialogs;
            static_cast<QDialog&>(d).done(QDialog::Rejected);
            return true;
        });
    }

    app::w_inven_brow* sheet = nullptr;
    desk::GridWidget* grid = nullptr;
    int file_dialogs = 0, print_options = 0, print_dialogs = 0;
};

TEST_F(InventoryOnDesktop, OpensFromTheReportMenuInPreviewWithItsTexts) {
    EXPECT_EQ(app->renderer().sheet_of(*sheet)->windowTitle().toStdString(), "原料库存报表");
    EXPECT_TRUE(fw->action("m_ruler")->isEnabled());
    EXPECT_TRUE(fw->action("m_zoom200")->isEnabled());
    EXPECT_FALSE(fw->action("m_readdata")->isEnabled());
    ASSERT_NE(grid->preview(), nullptr);
    EXPECT_TRUE(grid->preview()->isVisible());
    EXPECT_GT(sheet->dw_1.RowCount(), 10);
    EXPECT_EQ(sheet->dw_1.ObjectProperty("plant_text", "Text"), app->context().cplant);
    EXPECT_EQ(sheet->dw_1.ObjectProperty("form_text", "Text"), app->context().formmak);
    const QImage image = shot();
    EXPECT_FALSE(desk_test::save(image, "w_inven_brow").isEmpty());
    EXPECT_FALSE(desk_test::is_blank(image, grid->preview()->paper_rect()));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(InventoryOnDesktop, RulerAndZoomChangeThePreview) {
    desk::PreviewWidget* preview = grid->preview();
    ASSERT_NE(preview, nullptr);
    const QImage before = shot();
    const QRect paper = preview->paper_rect();
    EXPECT_EQ(preview->ruler_px(), 0);
    choose("m_ruler");
    EXPECT_EQ(sheet->dw_1.Describe("DataWindow.Print.Preview.Rulers"), "Yes");
    EXPECT_GT(preview->ruler_px(), 0);
    EXPECT_NE(shot(), before);
    choose("m_zoom200");
    EXPECT_EQ(sheet->dw_1.Describe("DataWindow.Print.Preview.Zoom"), "200");
    EXPECT_EQ(preview->preview().zoom(), 200);
    EXPECT_GT(preview->paper_rect().width(), paper.width() * 3 / 2);
    EXPECT_FALSE(desk_test::save(shot(), "w_inven_brow_ruler_zoom200").isEmpty());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(InventoryOnDesktop, TheSaveAndPrintDialogsEachShowOnce) {
    const std::string xls = (dir.path() + "/库存.xls").toStdString();
    const std::string pdf = (dir.path() + "/库存.pdf").toStdString();
    answer_dialogs(xls, [&](sib::w_popup_printallpages& options) {
        click(options.cbx_1);
        edit(options.sle_2, pdf);
    });
    choose("m_savedata");
    EXPECT_EQ(file_dialogs, 1);
    const auto book = office::excel::load_workbook_file(xls);
    EXPECT_EQ(book->worksheet(1).text(5, 3), app->context().cplant);

    choose("m_print");
    EXPECT_EQ(print_options, 1);
    EXPECT_EQ(print_dialogs, 0) << "the options were chosen: the printer asks nothing more";
    const auto pages = dw::render::test::pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("原料库存报表"), std::string::npos);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Without a print file the report goes to the system's default printer (here a stand-in that
// writes a PDF) with the copies chosen, and the print dialog never shows.
TEST_F(InventoryOnDesktop, TheDefaultPrinterPrintsTheChosenCopiesWithoutAsking) {
    const QString pdf = dir.path() + "/默认打印机.pdf";
    desk::set_default_printer_hook([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    answer_dialogs({}, [&](sib::w_popup_printallpages& options) { edit(options.em_1, "2"); });
    choose("m_print");
    desk::set_default_printer_hook(nullptr);
    EXPECT_EQ(print_options, 1);
    EXPECT_EQ(print_dialogs, 0);
    const auto pages = dw::render::test::pdf_pages(pdf.toStdString());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[1].find("原料库存报表"), std::string::npos);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
