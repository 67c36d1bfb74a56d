// The usage report sheet: its design and open event. The exports are in a file each beside it.

#include "reports/w_invent_matall_1.h"

#include "platform/runtime/error.h"
#include "platform/runtime/mask.h"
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
    const sib::w_date_define_1* period = sib::w_date_define_1::instance();
    if (period == nullptr) throw rt::RuntimeError("窗口 w_date_define_1 没有打开");
    const rt::Date st = period->sti;
    const rt::Date ft = period->fti;
    dw_1.SetObjectProperty("text_plant", "Text", ctx_.cplant);
    dw_1.SetObjectProperty("text_form", "Text", ctx_.formmak);
    dw_1.SetObjectProperty("st_title", "Text", ctx_.mivotitle);
    dw_1.SetObjectProperty("sti_text", "Text", rt::String(rt::Value(st), "yyyy-mm-dd"));
    dw_1.SetObjectProperty("eti_text", "Text", rt::String(rt::Value(ft), "yyyy-mm-dd"));
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(ctx_.cplant, st, ft);
    dw_1.Modify("DataWindow.Print.Preview=YES");
    remember_size();
    return 0;
}

}  // namespace app
