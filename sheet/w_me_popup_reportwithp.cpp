// The report's price choice (w_me_popup_reportwithp.h).

#include "sheet/w_me_popup_reportwithp.h"

#include "sheet/w_me_manage.h"

namespace app {

namespace {

const ChoicePopup::Design kDesign{
    .class_name = w_me_popup_reportwithp::class_name,
    .frame = {"报表设置", 812, 611, 1368, 813},
    .confirm = {1002, 118, 245, 90},
    .cancel = {1002, 307, 245, 90},
    .first = "打印价格",
    .first_place = {165, 227, 388, 77},
    .second = "不打印价格",
    .second_place = {165, 381, 461, 77},
    .group = {84, 80, 845, 486},
    .group_points = 12,
    .opening = 0,
    .first_answer = 0,
    .second_answer = 1,
    .cancelled = 2,
};

}  // namespace

void w_me_popup_reportwithp::register_class(sib::Context& ctx) {
    sib::register_window<w_me_popup_reportwithp>(ctx);
}

w_me_popup_reportwithp::w_me_popup_reportwithp(sib::Context& ctx) : ChoicePopup(ctx, kDesign) {}

void w_me_popup_reportwithp::answer(int printwithprice) {
    if (w_me_manage* sheet = w_me_manage::instance()) sheet->printwithprice = printwithprice;
}

}  // namespace app
