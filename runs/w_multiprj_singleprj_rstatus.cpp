// The run-status window of a formula run (w_multiprj_singleprj_rstatus.h).

#include "runs/w_multiprj_singleprj_rstatus.h"

#include "platform/runtime/runtime.h"
#include "platform/siblings/window_design.h"

namespace app {

void w_multiprj_singleprj_rstatus::register_class(sib::Context& ctx) {
    sib::register_window<w_multiprj_singleprj_rstatus>(ctx);
}

w_multiprj_singleprj_rstatus::w_multiprj_singleprj_rstatus(sib::Context& ctx)
    : rt::Window(ctx.runtime, std::string(class_name)) {
    window_type = rt::WindowType::Popup;
    Title("手工设置配方运行");
    title_bar = control_menu = min_box = true;
    back_color(rt::kColorSilver);
    Move(691, 278);
    Resize(2150, 1642);

    const rt::Font arial{"Arial", 10, 400};
    for (rt::Control* c : controls()) c->set_font(arial);
    st_1.Text("none");
    st_1.text_color(16711680);
    st_1.back_color(rt::kColorSilver);
    rt::place(st_1, 84, 38, 1200, 77);
    cb_1.Text("确认");
    rt::place(cb_1, 834, 1424, 424, 93);
    cb_1.tab_order = 2;
    mle_1.border_style = rt::Border::Lowered;
    mle_1.hscroll_bar = mle_1.vscroll_bar = true;
    mle_1.auto_hscroll = mle_1.auto_vscroll = true;
    mle_1.back_color(rt::kColorWhite);
    rt::place(mle_1, 84, 128, 1957, 1261);
    mle_1.tab_order = 1;

    on(cb_1, "clicked", &w_multiprj_singleprj_rstatus::cb_1_clicked);
}

long w_multiprj_singleprj_rstatus::cb_1_clicked() {
    Close();
    return 0;
}

}  // namespace app
