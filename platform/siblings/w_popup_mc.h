#pragma once

// The column locators of the production formula sheet: a popup listing the sheet's selected raw
// materials (w_popup_mc) or shown nutrients (w_popup_ec); choosing one scrolls the sheet grid to
// its column through the sheet's public event scname_2. They find the open sheet through its
// class's global reference and read its selection grid (dw_minst or dw_einst) when they open.
// Thread contract: UI thread only.

#include <string>
#include <string_view>

#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace sib {

// What the two locators share: the list grid, the locate and close buttons, and the scrolling.
class ColumnLocator : public rt::Window {
  public:
    // `list_width`: the width of the list, in layout units, that shows every column of its
    // data object beside a vertical scroll bar.
    ColumnLocator(Context& ctx, std::string class_name, std::string title, std::string dataobject,
                  std::string source, std::string slot_column, std::string column_prefix,
                  int list_width);

    dw::DataWindow dw_1{*this, "dw_1"};
    rt::CommandButton cb_1{*this, "cb_1"};  // "定位"
    rt::CommandButton cb_2{*this, "cb_2"};  // "关闭"

    // Scrolls the sheet to the column of list row `row`; answers 1, or 0 when there is no
    // sheet or no such row.
    int locate(long row);

  private:
    long on_open();
    rt::Window* sheet() const;

    Context& ctx_;
    std::string dataobject_, source_, slot_column_, prefix_;
};

class w_popup_mc : public ColumnLocator {
  public:
    static constexpr std::string_view class_name = "w_popup_mc";
    explicit w_popup_mc(Context& ctx);
};

class w_popup_ec : public ColumnLocator {
  public:
    static constexpr std::string_view class_name = "w_popup_ec";
    explicit w_popup_ec(Context& ctx);
};

// Enters both locators in the runtime's class registry.
void register_column_locators(Context& ctx);

}  // namespace sib
