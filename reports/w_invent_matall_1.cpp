// The usage report sheet: its design and open event. The exports are in a file each beside it.

#include "reports/w_invent_matall_1.h"

#include "platform/siblings/w_date_define_1.h"
#include "platform/siblings/window_design.h"

namespace app {

void w_invent_matall_1::register_class(sib::Context& ctx) {
    sib::register_window<w_invent_matall_1>(ctx);
}

w_invent_matall_1::w_invent_matall_1(sib::Context& ctx) : ReportSheet(ctx, kDesign) {
    on("open", &w_invent_matall_1::open);
}

long w_invent_matall_1::open() {
    aplant = ctx_.cplant;
    // The period comes from the dialog that opened the sheet, still open while it opens.
    const sib::w_date_define_1& period = sib::open_period_dialog<sib::w_date_define_1>();
    show_period_report(period.sti, period.fti);
    return 0;
}

}  // namespace app
