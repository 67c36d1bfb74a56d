// The archive report selection window (w_make_doc_trace_report_sel_prj.h).

#include "archive/w_make_doc_trace_report_sel_prj.h"

#include "platform/siblings/window_design.h"

namespace app {

void w_make_doc_trace_report_sel_prj::register_class(sib::Context& ctx) {
    sib::register_window<w_make_doc_trace_report_sel_prj>(ctx);
}

w_make_doc_trace_report_sel_prj::w_make_doc_trace_report_sel_prj(sib::Context& ctx)
    : rt::Window(ctx.runtime, std::string(class_name)) {
    sib::design_sheet(*this, {"配方档案报表选择", 833, 361, 1998, 1209});
    rt::place(dw_1, 234, 69, 1390, 361);
    dw_1.tab_order = 1;
    dw_1.border_style = rt::Border::Lowered;
    dw_1.live_scroll = true;
}

}  // namespace app
