#pragma once

// The period dialog of the usage report, which the frame's 报表 menu opens.

#include <string_view>

#include "platform/runtime/runtime.h"
#include "platform/siblings/period_dialog.h"

namespace sib {

// "原料使用报表期间": the period of the usage report `w_invent_matall_1`, whose open event reads
// `sti` and `fti` while the dialog is still open.
class w_date_define_1 : public PeriodDialog {
  public:
    static constexpr std::string_view class_name = "w_date_define_1";
    static w_date_define_1* instance() {
        return rt::Runtime::current().instance<w_date_define_1>();
    }
    explicit w_date_define_1(Context& ctx);
};

}  // namespace sib
