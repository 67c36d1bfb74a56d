// The read/save choice popup of the selection window.

#include "selection/w_me_popup_readsave.h"

#include "selection/w_mec.h"

namespace app {

namespace {

const ChoicePopup::Design kDesign{
    .class_name = w_me_popup_readsave::class_name,
    .frame = {"输入输出设置", 814, 613, 1367, 813},
    .confirm = {1006, 117, 247, 109},
    .cancel = {1006, 309, 247, 109},
    .first = "原料表",
    .first_place = {170, 221, 389, 77},
    .second = "营养素表",
    .second_place = {170, 377, 462, 77},
    .group = {87, 81, 846, 489},
    .group_points = 10,
    .opening = 0,
    .first_answer = 1,
    .second_answer = 2,
    .cancelled = 0,
};

}  // namespace

void w_me_popup_readsave::register_class(sib::Context& ctx) {
    sib::register_window<w_me_popup_readsave>(ctx);
}

w_me_popup_readsave::w_me_popup_readsave(sib::Context& ctx) : ChoicePopup(ctx, kDesign) {}

void w_me_popup_readsave::answer(int value) {
    if (w_mec* w = w_mec::instance()) w->rsdata = value;
}

}  // namespace app
