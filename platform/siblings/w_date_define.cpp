// The period dialogs of the purchase report and the production report.

#include "platform/siblings/w_date_define.h"

#include "platform/siblings/window_design.h"

namespace sib {

w_date_define::w_date_define(Context& ctx)
    : PeriodDialog(ctx, {class_name, "原料采购报表期间", "w_invent_matall"}) {}

w_date_define_2::w_date_define_2(Context& ctx)
    : PeriodDialog(ctx, {class_name, "配方生产报表期间", "w_invent_matall_2"}) {}

void register_record_period_dialogs(Context& ctx) {
    register_window<w_date_define>(ctx);
    register_window<w_date_define_2>(ctx);
}

}  // namespace sib
