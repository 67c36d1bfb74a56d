// The frame's print hook: the print dialog's choices (here printing to a PDF file with a page
// range) decide which pages the painting callback draws.

#include "app/desk/printing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include "tests/desk/screenshot.h"

namespace {

// Runs print_document three times over a three-page document, with a hook in place of the user at
// the print dialog. The hook points the dialog's printer at a PDF file, may set a page range, then
// accepts or rejects. The painting callback records each page number it gets, and that list, the
// returned count and the presence of the PDF are compared with the case.
TEST(Printing, TheDialogsRangeChoosesThePagesAndCancelPrintsNothing) {
    desk_test::qt_app();
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/报表.pdf";
    struct Case {
        bool accept;
        int from, to;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {true, 0, 0, {1, 2, 3}},
        {true, 2, 3, {2, 3}},
        {false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        desk::set_print_dialog_hook([&](QPrintDialog& d) {
            QPrinter* p = d.printer();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            // A from of 0 leaves the range alone, so pages 1, 2 and 3 are expected; 2 to 3 must
            // skip page 1.
            if (c.from > 0) {
                p->setPrintRange(QPrinter::PageRange);
                p->setFromTo(c.from, c.to);
            }
            static_cast<QDialog&>(d).done(c.accept ? QDialog::Accepted : QDialog::Rejected);
            return true;
        });
        // A PDF left by the case before would make the cancelled case look as if it had printed.
        QFile::remove(pdf);
        std::vector<int> painted;
        const int n = desk::print_document(nullptr, "原料库存报表", 3,
                                           [&](QPainter& painter, QPrinter&, int page) {
                                               painter.drawText(100, 100, QString::number(page));
                                               painted.push_back(page);
                                           });
        EXPECT_EQ(painted, c.pages);
        EXPECT_EQ(n, static_cast<int>(c.pages.size()));
        EXPECT_EQ(QFile::exists(pdf), c.accept);
    }
    // The hook refers to locals of this test, so it must not outlive them.
    desk::set_print_dialog_hook(nullptr);
}

}  // namespace
