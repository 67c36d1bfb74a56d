#pragma once

// The period-and-material dialog of the purchase statistics report.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/controls.h"
#include "platform/runtime/runtime.h"
#include "platform/siblings/period_dialog.h"

namespace sib {

// "原料采购统计分析报表期间": the period of the base and "原料：" ddlb_1, the current plant's raw
// materials, one item per code ("101 玉米"; the name of the latest month's record, or of the
// latest purchase for a code the plant buys without a record). "确定" asks for a raw material
// when none is chosen, else stores its code in `mcode` and opens `w_inventmat_graph_broz`, which
// reads `sti`, `fti` and `mcode` in its open event.
class w_date_define_3 : public PeriodDialog {
  public:
    static constexpr std::string_view class_name = "w_date_define_3";
    static w_date_define_3* instance() {
        return rt::Runtime::current().instance<w_date_define_3>();
    }
    explicit w_date_define_3(Context& ctx);

    // --- Controls, after the base's -------------------------------------------------------
    rt::StaticText st_3{*this, "st_3"};
    rt::DropDownListBox ddlb_1{*this, "ddlb_1"};

    // --- Instance variables the report sheet reads ----------------------------------------
    int64_t mcode = 0;  // the chosen raw material's code

    // The codes of ddlb_1's items, in item order.
    const std::vector<int64_t>& codes() const { return codes_; }

    long open();

  protected:
    bool take_inputs() override;

  private:
    std::vector<int64_t> codes_;
};

}  // namespace sib
