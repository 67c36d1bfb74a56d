// Printing on the desktop through the frame's print command: the print dialog, preset from the
// grid's print settings, sends the production formula sheet and both grids of the selection
// window to a PDF file; a cancelled dialog prints nothing; a grid with a print file name needs
// no dialog.

#include "app/desk/desktop_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

#include "app/desk/printing.h"
#include "platform/grid/render/layout.h"
#include "selection/w_mec.h"
#include "sheet/w_me_manage.h"
#include "tests/desk/desktop_fixture.h"
#include "tests/grid/render/render_fixture.h"

namespace {

using dw::render::test::pdf_pages;
using dw::render::test::run;

class PrintOnDesktop : public desk_test::DesktopApp {
  protected:
    // What the print dialog showed when it came up.
    struct Shown {
        std::string document;
        int copies = 0;
        bool collate = false;
        bool page_choice = false;
        std::vector<std::pair<int, int>> ranges;
    };

    void SetUp() override {
        DesktopApp::SetUp();
        pdf = dir.path() + "/打印.pdf";
    }
    void TearDown() override {
        desk::set_print_dialog_hook(nullptr);
        DesktopApp::TearDown();
    }

    // The user prints to the PDF file `pdf` (accept) or cancels.
    void answer(bool accept) {
        desk::set_print_dialog_hook([this, accept](QPrintDialog& d) {
            QPrinter* p = d.printer();
            Shown s;
            s.document = p->docName().toStdString();
            s.copies = p->copyCount();
            s.collate = p->collateCopies();
            s.page_choice = d.testOption(QAbstractPrintDialog::PrintPageRange);
            if (p->printRange() == QPrinter::PageRange) {
                for (const QPageRanges::Range& r : p->pageRanges().toRangeList())
                    s.ranges.emplace_back(r.from, r.to);
            }
            shown.push_back(s);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            static_cast<QDialog&>(d).done(accept ? QDialog::Accepted : QDialog::Rejected);
            return true;
        });
    }

    // The files of the test folder besides the database.
    QStringList printed_files() const {
        QStringList out = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        out.removeIf([](const QString& f) { return f.startsWith("feedmill.db"); });
        return out;
    }

    std::vector<std::string> pages() const { return pdf_pages(pdf.toStdString()); }

    QString pdf;
    std::vector<Shown> shown;
};

TEST_F(PrintOnDesktop, TheSheetsPrintCommandPrintsItsSchemesToThePdfChosenInTheDialog) {
    choose("m_me_manage");
    app::w_me_manage* sheet = app::w_me_manage::instance();
    ASSERT_NE(sheet, nullptr);
    answer(true);
    choose("m_print");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].document, "mivo50");
    EXPECT_EQ(shown[0].copies, 1);
    EXPECT_TRUE(shown[0].page_choice);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(printed_files(), QStringList{"打印.pdf"}) << "no file left half-written";
    // The sheet is wider than the paper: it prints on pages across, each naming the schemes.
    const std::vector<std::string> text = pages();
    ASSERT_GT(text.size(), 1u);
    EXPECT_EQ(static_cast<int64_t>(text.size()), dw::render::PageLayout(sheet->dw_1).page_count());
    ASSERT_GT(sheet->dw_1.RowCount(), 2);
    for (const std::string& page : text) {
        for (long r = 2; r <= sheet->dw_1.RowCount(); ++r) {
            const std::string name = rt::String(sheet->dw_1.GetItemString(r, "prj_hname"));
            EXPECT_NE(page.find(name), std::string::npos) << name << " in " << page;
        }
    }
}

TEST_F(PrintOnDesktop, TheSelectionWindowPrintsBothGridsIntoOneDocument) {
    choose("m_mec");
    app::w_mec* w = app::w_mec::instance();
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1.RowCount(), 0);
    ASSERT_GT(w->dw_2.RowCount(), 0);
    const int64_t materials = dw::render::PageLayout(w->dw_1).page_count();
    const int64_t nutrients = dw::render::PageLayout(w->dw_2).page_count();
    answer(true);
    choose("m_print");
    ASSERT_EQ(shown.size(), 1u) << "one dialog for the whole job";
    EXPECT_FALSE(shown[0].page_choice) << "a job's length is not known when it opens";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const std::vector<std::string> text = pages();
    ASSERT_EQ(static_cast<int64_t>(text.size()), materials + nutrients);
    const std::string material = rt::String(w->dw_1.GetItemString(1, "material_name"));
    const std::string nutrient = rt::String(w->dw_2.GetItemString(1, "element_name"));
    EXPECT_NE(text.front().find(material), std::string::npos) << text.front();
    EXPECT_EQ(text.front().find(nutrient), std::string::npos) << text.front();
    const std::string& first_nutrients = text[static_cast<size_t>(materials)];
    EXPECT_NE(first_nutrients.find(nutrient), std::string::npos) << first_nutrients;
}

TEST_F(PrintOnDesktop, ACancelledDialogPrintsNothingAndSaysNothing) {
    for (const char* window : {"m_me_manage", "m_mec"}) {
        SCOPED_TRACE(window);
        shown.clear();
        choose(window);
        answer(false);
        choose("m_print");
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_TRUE(printed_files().isEmpty()) << printed_files().join(",").toStdString();
        EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
}

TEST_F(PrintOnDesktop, TheGridsPrintSettingsPresetTheDialogAndAPrintFileNeedsNone) {
    choose("m_me_manage");
    app::w_me_manage* sheet = app::w_me_manage::instance();
    ASSERT_NE(sheet, nullptr);
    sheet->dw_1.Modify(
        "DataWindow.Print.Copies=2 DataWindow.Print.Collate=no DataWindow.Print.Page.Range='1'");
    answer(true);
    choose("m_print");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].copies, 2);
    EXPECT_FALSE(shown[0].collate);
    EXPECT_EQ(shown[0].ranges, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(pages().size(), 2u) << "a PDF holds both copies";

    const QString direct = dir.path() + "/直接.pdf";
    sheet->dw_1.Modify("DataWindow.Print.Copies=1 DataWindow.Print.Filename='" +
                       direct.toStdString() + "'");
    choose("m_print");
    EXPECT_EQ(shown.size(), 1u) << "no dialog for a grid with a print file";
    EXPECT_TRUE(QFile::exists(direct));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
