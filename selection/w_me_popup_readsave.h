#pragma once

// The read/save choice popup of the selection window.

#include <string_view>

#include "common/choice_popup.h"

namespace app {

// The small modal window "输入输出设置" that asks whether the selection window's data exchange
// means the raw-material table or the nutrient table; it writes the answer into the open
// w_mec's rsdata (0 cancelled, 1 raw materials, 2 nutrients) and closes.
class w_me_popup_readsave : public ChoicePopup {
  public:
    static constexpr std::string_view class_name = "w_me_popup_readsave";
    static void register_class(sib::Context& ctx);

    explicit w_me_popup_readsave(sib::Context& ctx);

  private:
    void answer(int value) override;
};

}  // namespace app
