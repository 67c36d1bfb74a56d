// The confidence-value dialog of a formula run (w_input_valid.h).

#include "runs/w_input_valid.h"

#include "platform/runtime/value.h"
#include "platform/siblings/w_random_tv.h"
#include "platform/siblings/window_design.h"

namespace app {

using sib::w_random_tv;

void w_input_valid::register_class(sib::Context& ctx) {
    sib::register_window<w_input_valid>(ctx);
}

w_input_valid::w_input_valid(sib::Context& ctx)
    : RunDialog(ctx, std::string(class_name), {"置信度值输入", 735, 362, 1211, 653}) {

    const rt::Font arial{"Arial", 10, 400};
    for (rt::Control* c : controls()) c->set_font(arial);
    cbx_1.Text("清除上次运行结果");
    cbx_1.Checked(true);
    cbx_1.back_color(rt::kColorSilver);
    rt::place(cbx_1, 102, 355, 680, 77);
    cbx_1.tab_order = 0;
    sib::design_buttons(
        {{cb_2, "取消", 856, 195, 245, 86, 2}, {cb_1, "确认", 856, 61, 245, 86, 10}});
    cb_2.is_cancel = true;
    cb_1.is_default = true;
    em_1.Mask("0.####");
    em_1.border_style = rt::Border::Lowered;
    em_1.back_color(rt::kColorWhite);
    rt::place(em_1, 102, 192, 505, 90);
    em_1.tab_order = 20;
    st_1.Text("请输入置信度值：");
    st_1.back_color(rt::kColorSilver);
    rt::place(st_1, 99, 61, 600, 109);

    using W = w_input_valid;
    on("open", &W::open);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(em_1, "modified", &W::em_1_modified);
    enter_clicks(cb_1);
    enter_clicks(cb_2);
}

long w_input_valid::open() {
    w_random_tv& o = opener<w_random_tv>();
    em_1.Text(rt::String(rt::Value(o.thevalid)));
    o.eraseresult = 0;
    focus_first();
    return 0;
}

long w_input_valid::cb_1_clicked() {
    w_random_tv& o = opener<w_random_tv>();
    const double v = rt::Double(em_1.Text());
    if (v > 1 || v <= 0) {
        ctx_.services().MessageBox("警告", "输入值不合法 ！");
        em_1.SetFocus();
        return 0;
    }
    o.thevalid = v;
    if (cbx_1.Checked()) o.eraseresult = 1;
    close_answered();
    return 0;
}

long w_input_valid::cb_2_clicked() {
    cancel();
    close_answered();
    return 0;
}

long w_input_valid::em_1_modified() {
    if (enter_down()) cb_1.SetFocus();
    return 0;
}

void w_input_valid::cancel() {
    opener<w_random_tv>().torun = false;
}

bool w_input_valid::opener_open() const {
    return w_random_tv::instance() != nullptr;
}

}  // namespace app
