#include "platform/grid/print_hook.h"

namespace dw {

namespace {

Printer*& printer_slot() {
    static Printer* p = nullptr;
    return p;
}

}  // namespace

void set_printer(Printer* p) {
    printer_slot() = p;
}

Printer* printer() {
    return printer_slot();
}

int print(Grid& grid) {
    Printer* p = printer();
    return p ? p->print(grid) : -1;
}

long PrintOpen(std::string_view name) {
    Printer* p = printer();
    return p ? p->open_job(name) : -1;
}

int PrintDataWindow(long job, Grid& grid) {
    Printer* p = printer();
    return p ? p->print_into(job, grid) : -1;
}

int PrintClose(long job) {
    Printer* p = printer();
    return p ? p->close_job(job) : -1;
}

}  // namespace dw
