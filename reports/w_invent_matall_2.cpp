// The production report sheet: its design and open event. The exports are in a file each
// beside it.

#include "reports/w_invent_matall_2.h"

#include "platform/siblings/w_date_define.h"
#include "platform/siblings/window_design.h"

namespace app {

void w_invent_matall_2::register_class(sib::Context& ctx) {
    sib::register_window<w_invent_matall_2>(ctx);
}

w_invent_matall_2::w_invent_matall_2(sib::Context& ctx) : ReportSheet(ctx, kDesign) {
    on("open", &w_invent_matall_2::open);
}

long w_invent_matall_2::open() {
    aplant = ctx_.cplant;
    // The period comes from the dialog that opened the sheet, still open while it opens.
    const sib::w_date_define_2& period = sib::open_period_dialog<sib::w_date_define_2>();
    show_period_report(period.sti, period.fti);
    return 0;
}

}  // namespace app
