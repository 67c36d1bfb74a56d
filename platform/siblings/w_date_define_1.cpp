// The period dialog of the usage report.

#include "platform/siblings/w_date_define_1.h"

namespace sib {

w_date_define_1::w_date_define_1(Context& ctx)
    : PeriodDialog(ctx, {class_name, "原料使用报表期间", "w_invent_matall_1"}) {}

}  // namespace sib
