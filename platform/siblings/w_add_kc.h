#pragma once

// The modal dialog that adds estimation entries to the open estimation sheet `w_kc`.

#include <string>
#include <string_view>

#include "platform/grid/engine/datawindow.h"
#include "platform/siblings/context.h"
#include "platform/siblings/w_add_mcmat.h"

namespace sib {

// What the add dialog needs of the estimation sheet: its entry grid (columns material_code,
// element_name, plant_name, prj_name, material_month and material_name) and the plant and month
// the sheet works for. The sheet implements it; the dialog finds it as the open window of
// class "w_kc".
// Thread contract: UI thread only.
class EstimationTarget {
  public:
    virtual ~EstimationTarget() = default;
    virtual dw::DataWindow& entry_grid() = 0;
    virtual std::string estimation_plant() const = 0;
    virtual int estimation_month() const = 0;
};

// The open estimation sheet as the add dialog reaches it; null when none is open.
EstimationTarget* open_estimation_target(Context& ctx);

// The dialog "增加估测原料": dw_1 lists every pair of a raw material of the sheet's plant and
// month (its 'system' records) and a stored nutrient (element_type 'L') of the plant's
// catalogue, leaving out the pairs that are entries of the sheet already; ticking `sel` chooses
// a pair. "确定" (cb_1) appends one complete entry per ticked pair, in list order, to the
// sheet's entry grid and closes; "取消" (cb_2) closes. The sheet opens it with the parameter 1
// while the working context names the sheet's plant and month 0, so the dialog takes the
// plant and the month from the sheet itself. A response window.
// Thread contract: UI thread only.
class w_add_kc : public AddDialog<EstimationTarget> {
  public:
    static constexpr std::string_view class_name = "w_add_kc";

    explicit w_add_kc(Context& ctx);

  private:
    void fill_list(EstimationTarget& target) override;
    void add_ticked(EstimationTarget& target) override;
};

}  // namespace sib
