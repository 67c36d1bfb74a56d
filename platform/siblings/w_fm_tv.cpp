// The opener of the safety-margin and premix dialog (w_fm_tv.h).

#include "platform/siblings/w_fm_tv.h"

#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"

namespace sib {

void w_fm_tv::register_class(Context& ctx) {
    register_window<w_fm_tv>(ctx);
}

w_fm_tv::w_fm_tv(Context& ctx)
    : RunOpener(ctx, std::string(class_name), "安全域量配方运行", "w_input_sfm") {}

std::vector<std::string> w_fm_tv::settings_lines() const {
    const char* answer = rettype == 2 ? "取消" : rettype == 1 ? "确认，清除上次运行结果" : "确认";
    return {"安全裕量：" + getdecstr(sparm, 4) + " %", "预混料配比：" + getdecstr(fparm, 4) + " %",
            "价格基准：" + tmunit, std::string("回答：") + answer};
}

}  // namespace sib
