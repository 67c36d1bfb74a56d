// The read/save choice popup of the selection window.

#include "selection/w_me_popup_readsave.h"

#include "platform/siblings/window_design.h"
#include "selection/w_mec.h"

namespace app {

namespace {

void answer(int value) {
    if (w_mec* w = w_mec::instance()) w->rsdata = value;
}

}  // namespace

void w_me_popup_readsave::register_class(sib::Context& ctx) {
    ctx.runtime.register_class(
        class_name, [&ctx](rt::Runtime&) { return std::make_unique<w_me_popup_readsave>(ctx); });
}

w_me_popup_readsave::w_me_popup_readsave(sib::Context& ctx)
    : rt::Window(ctx.runtime, std::string(class_name)) {
    sib::design_response(*this, {"输入输出设置", 814, 613, 1367, 813});

    const rt::Font arial{"Arial", 10, 400};
    sib::design_buttons(
        {{cb_2, "退出", 1006, 309, 247, 109, 3}, {cb_1, "确认", 1006, 117, 247, 109, 20}}, arial);
    rb_2.Text("营养素表");
    rt::place(rb_2, 170, 377, 462, 77);
    rb_1.Text("原料表");
    rt::place(rb_1, 170, 221, 389, 77);
    gb_1.tab_order = 10;
    rt::place(gb_1, 87, 81, 846, 489);
    for (rt::Control* c : std::initializer_list<rt::Control*>{&rb_2, &rb_1, &gb_1}) {
        c->text_color(16711680);
        c->back_color(rt::kColorSilver);
        c->set_font(arial);
    }
    rb_1.Checked(true);

    on("open", [this](const rt::Args&) { return open(); });
    on("cb_1", "clicked", [this](const rt::Args&) { return cb_1_clicked(); });
    on("cb_2", "clicked", [this](const rt::Args&) { return cb_2_clicked(); });
}

long w_me_popup_readsave::open() {
    answer(0);
    return 0;
}

long w_me_popup_readsave::cb_2_clicked() {
    answer(0);
    Close();
    return 0;
}

long w_me_popup_readsave::cb_1_clicked() {
    answer(rb_1.Checked() ? 1 : 2);
    Close();
    return 0;
}

}  // namespace app
