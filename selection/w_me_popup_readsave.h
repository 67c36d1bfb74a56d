#pragma once

// The read/save choice popup of the selection window.

#include <string_view>

#include "platform/runtime/controls.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace app {

// The small modal window "输入输出设置" that asks whether the selection window's data exchange
// means the raw-material table or the nutrient table; it writes the answer into the open
// w_mec's rsdata (0 cancelled, 1 raw materials, 2 nutrients) and closes.
// Thread contract: UI thread only.
class w_me_popup_readsave : public rt::Window {
  public:
    static constexpr std::string_view class_name = "w_me_popup_readsave";
    static void register_class(sib::Context& ctx);

    explicit w_me_popup_readsave(sib::Context& ctx);

    // --- Controls, in creation order --------------------------------------------------------
    rt::CommandButton cb_2{*this, "cb_2"};
    rt::CommandButton cb_1{*this, "cb_1"};
    rt::RadioButton rb_2{*this, "rb_2"};
    rt::RadioButton rb_1{*this, "rb_1"};
    rt::GroupBox gb_1{*this, "gb_1"};

    long open();
    long cb_1_clicked();
    long cb_2_clicked();
};

}  // namespace app
