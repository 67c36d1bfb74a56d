// The report's price choice (w_me_popup_reportwithp.h).

#include "sheet/w_me_popup_reportwithp.h"

#include "platform/siblings/window_design.h"
#include "sheet/w_me_manage.h"

namespace app {

void w_me_popup_reportwithp::register_class(sib::Context& ctx) {
    ctx.runtime.register_class(
        class_name, [&ctx](rt::Runtime&) { return std::make_unique<w_me_popup_reportwithp>(ctx); });
}

w_me_popup_reportwithp::w_me_popup_reportwithp(sib::Context& ctx)
    : rt::Window(ctx.runtime, std::string(class_name)) {
    sib::design_response(*this, {"报表设置", 812, 611, 1368, 813});

    const rt::Font ten{"Arial", 10, 400};
    sib::design_buttons(
        {{cb_2, "退出", 1002, 307, 245, 90, 3}, {cb_1, "确认", 1002, 118, 245, 90, 20}}, ten);
    struct Choice {
        rt::RadioButton& b;
        const char* text;
        int y, width;
    };
    for (const Choice& c :
         {Choice{rb_2, "不打印价格", 381, 461}, Choice{rb_1, "打印价格", 227, 388}}) {
        c.b.Text(c.text);
        rt::place(c.b, 165, c.y, c.width, 77);
        c.b.text_color(16711680);
        c.b.back_color(rt::kColorSilver);
        c.b.set_font(ten);
    }
    rb_1.Checked(true);
    rt::place(gb_1, 84, 80, 845, 486);
    gb_1.tab_order = 10;
    gb_1.text_color(16711680);
    gb_1.back_color(rt::kColorSilver);
    gb_1.set_font({"Arial", 12, 400});

    using W = w_me_popup_reportwithp;
    on("open", &W::open);
    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
}

void w_me_popup_reportwithp::answer(int printwithprice) {
    if (w_me_manage* sheet = w_me_manage::instance()) sheet->printwithprice = printwithprice;
}

long w_me_popup_reportwithp::open() {
    answer(0);
    return 0;
}

long w_me_popup_reportwithp::cb_1_clicked() {
    answer(rb_1.Checked() ? 0 : 1);
    Close();
    return 0;
}

long w_me_popup_reportwithp::cb_2_clicked() {
    answer(2);
    Close();
    return 0;
}

}  // namespace app
