// The raw-material inventory report sheet: its design and open event. The exports are in a
// file each beside it.

#include "reports/w_inven_brow.h"

#include "platform/siblings/window_design.h"

namespace app {

void w_inven_brow::register_class(sib::Context& ctx) {
    sib::register_window<w_inven_brow>(ctx);
}

w_inven_brow::w_inven_brow(sib::Context& ctx) : ReportSheet(ctx, kDesign) {
    on("open", &w_inven_brow::open);
}

long w_inven_brow::open() {
    aplant = ctx_.cplant;
    dw_1.SetObjectProperty("plant_text", "Text", ctx_.cplant);
    dw_1.SetObjectProperty("form_text", "Text", ctx_.formmak);
    dw_1.SetObjectProperty("st_title", "Text", ctx_.mivotitle);
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(ctx_.cplant);
    dw_1.Modify("DataWindow.Print.Preview=YES");
    remember_size();
    return 0;
}

}  // namespace app
