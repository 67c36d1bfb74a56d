#include "app/desk/printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace desk {

namespace {

PrintDialogHook& hook() {
    static PrintDialogHook h;
    return h;
}

}  // namespace

void set_print_dialog_hook(PrintDialogHook h) {
    hook() = std::move(h);
}

bool run_print_dialog(QPrintDialog& dialog) {
    if (hook() && hook()(dialog)) return dialog.result() == QDialog::Accepted;
    return dialog.exec() == QDialog::Accepted;
}

int print_document(QWidget* parent, const QString& document_name, int page_count,
                   const PaintPage& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document_name);
    printer.setFromTo(1, std::max(page_count, 1));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8("打印"));
    dialog.setMinMax(1, std::max(page_count, 1));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (!run_print_dialog(dialog)) return 0;

    int from = 1, to = page_count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(printer.fromPage(), 1);
        to = std::min(printer.toPage() > 0 ? printer.toPage() : page_count, page_count);
    }
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    int printed = 0;
    for (int page = from; page <= to; ++page) {
        if (printed > 0) printer.newPage();
        paint(painter, printer, page);
        ++printed;
    }
    painter.end();
    return printed;
}

}  // namespace desk
