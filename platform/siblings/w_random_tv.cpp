// The opener of the confidence-value dialog (w_random_tv.h).

#include "platform/siblings/w_random_tv.h"

#include "platform/runtime/value.h"
#include "platform/siblings/window_design.h"

namespace sib {

void w_random_tv::register_class(Context& ctx) {
    register_window<w_random_tv>(ctx);
}

w_random_tv::w_random_tv(Context& ctx)
    : RunOpener(ctx, std::string(class_name), "置信度配方运行", "w_input_valid") {}

std::vector<std::string> w_random_tv::settings_lines() const {
    return {"置信度值：" + rt::String(rt::Value(thevalid)),
            std::string("运行：") + (torun ? "是" : "否"),
            std::string("清除上次运行结果：") + (eraseresult == 1 ? "是" : "否")};
}

}  // namespace sib
