#pragma once

// The modal dialog that adds nutrients to the open selection window `w_mec`.

#include <string_view>

#include "platform/siblings/context.h"
#include "platform/siblings/w_add_mcmat.h"

namespace sib {

// The dialog "增加营养素": dw_1 lists the plant's nutrients (element_table) that have no row in
// the selection yet: neither among w_mec's shown nutrients nor among the plant's stored
// nutrient rows (a nutrient held with "N" as a component keeps its stored row and slot, so it
// is not offered again as a new row). Ticking `sel` chooses a row; "确定" (cb_1) adds the ticked
// rows in list order, each with a free slot number, and closes; "取消" (cb_2) closes. When the
// slots run out the rest are not added and the user is told. A response window.
// Thread contract: UI thread only.
class w_add_ecele : public AddDialog<SelectionTarget> {
  public:
    static constexpr std::string_view class_name = "w_add_ecele";

    explicit w_add_ecele(Context& ctx);

  private:
    void fill_list(SelectionTarget& target) override;
    void add_ticked(SelectionTarget& target) override;
};

}  // namespace sib
