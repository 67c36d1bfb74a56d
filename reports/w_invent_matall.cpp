// The purchase report sheet: its design and open event. The exports are in a file each beside
// it, the walk they share in purchase_walk.cpp.

#include "reports/w_invent_matall.h"

#include "platform/runtime/mask.h"
#include "platform/siblings/w_date_define.h"
#include "platform/siblings/window_design.h"
#include "reports/purchase_walk.h"

namespace app {

void w_invent_matall::register_class(sib::Context& ctx) {
    sib::register_window<w_invent_matall>(ctx);
}

w_invent_matall::w_invent_matall(sib::Context& ctx) : ReportSheet(ctx, kDesign) {
    on("open", &w_invent_matall::open);
}

long w_invent_matall::open() {
    aplant = ctx_.cplant;
    const sib::w_date_define& period = sib::open_period_dialog<sib::w_date_define>();
    const rt::Date start = period.sti;
    const rt::Date end = period.fti;
    show_period_texts("plant_text", "form_text", start, end);
    for (std::string_view name : {"cwx", "cwy"}) {
        dw::Grid& child = dw_1.nested_report(name);
        child.SetTransObject(ctx_.sqlca);
        child.Retrieve(start, end, ctx_.cplant);
    }
    remember_size();
    return 0;
}

}  // namespace app
