#pragma once

// The report's price choice: a response window opened by the sheet's report command, which
// writes its answer into the open sheet's printwithprice (0 with prices, 1 without, 2
// cancelled). Opening writes 0, so that closing by the close box reports with prices.

#include <string_view>

#include "common/choice_popup.h"

namespace app {

class w_me_popup_reportwithp : public ChoicePopup {
  public:
    static constexpr std::string_view class_name = "w_me_popup_reportwithp";
    static void register_class(sib::Context& ctx);

    explicit w_me_popup_reportwithp(sib::Context& ctx);

  private:
    // printwithprice of the open sheet; nothing when no sheet is open.
    void answer(int printwithprice) override;
};

}  // namespace app
