#include "common/choice_popup.h"

#include <initializer_list>

namespace app {

namespace {

void place(rt::Control& c, const ChoicePopup::Place& p) {
    rt::place(c, p.x, p.y, p.width, p.height);
}

}  // namespace

ChoicePopup::ChoicePopup(sib::Context& ctx, const Design& design)
    : rt::Window(ctx.runtime, std::string(design.class_name)),
      opening_(design.opening),
      first_answer_(design.first_answer),
      second_answer_(design.second_answer),
      cancelled_(design.cancelled) {
    sib::design_response(*this, design.frame);
    const rt::Font arial{"Arial", 10, 400};
    const Place& ok = design.confirm;
    const Place& cancel = design.cancel;
    sib::design_buttons({{cb_2, "退出", cancel.x, cancel.y, cancel.width, cancel.height, 3},
                         {cb_1, "确认", ok.x, ok.y, ok.width, ok.height, 20}},
                        arial);
    rb_2.Text(design.second);
    place(rb_2, design.second_place);
    rb_1.Text(design.first);
    place(rb_1, design.first_place);
    place(gb_1, design.group);
    gb_1.tab_order = 10;
    for (rt::Control* c : std::initializer_list<rt::Control*>{&rb_2, &rb_1, &gb_1}) {
        c->text_color(16711680);
        c->back_color(rt::kColorSilver);
        c->set_font(arial);
    }
    gb_1.set_font({"Arial", design.group_points, 400});
    rb_1.Checked(true);

    on("open", &ChoicePopup::open);
    on(cb_1, "clicked", &ChoicePopup::cb_1_clicked);
    on(cb_2, "clicked", &ChoicePopup::cb_2_clicked);
}

long ChoicePopup::open() {
    answer(opening_);
    return 0;
}

long ChoicePopup::cb_1_clicked() {
    answer(rb_1.Checked() ? first_answer_ : second_answer_);
    Close();
    return 0;
}

long ChoicePopup::cb_2_clicked() {
    answer(cancelled_);
    Close();
    return 0;
}

}  // namespace app
