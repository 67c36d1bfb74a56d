#pragma once

// The DataWindow control: a grid (platform/grid/datastore.h) that sits in a window, raises its
// events in the window's scripts and takes the user's input. The desktop renderer and the tests
// drive it through the user-input calls (click, type, keyboard moves, leaving the control).

#include <string>
#include <string_view>

#include "platform/grid/engine/datastore.h"
#include "platform/runtime/controls.h"

namespace dw {

// A grid control of a window. Events go to the window's scripts for (this control, event)
// through rt::Control::raise, in the order of platform/grid/events.h.
// Thread contract: UI thread only.
class DataWindow final : public rt::Control, public Grid {
  public:
    DataWindow(rt::Window& parent, std::string name);

    using Grid::Reset;
    using rt::Control::SetRedraw;

    // --- Design settings --------------------------------------------------------------------
    // The border and the stacking order are rt::Control's border_style and bring_to_top.
    bool hscroll_bar = false;    // a horizontal scroll bar
    bool vscroll_bar = false;    // a vertical scroll bar
    bool split_hscroll = false;  // the horizontal scroll bar can split the grid into two panes
    bool live_scroll = false;    // the rows follow the scroll box while it is dragged

    // --- The user ---------------------------------------------------------------------------
    // A click on `object` (a column or other object name; "" for none) in `row` (0 for none):
    // clicked, then, unless it answered 1, the move of the current cell (pending edit first).
    // A click on a check-box column turns its value over and accepts it at once (itemchanged).
    // Answers the clicked event's answer.
    long click(long row, std::string_view object, int x = 0, int y = 0);
    // A press of the right button on `object` in `row` at (x, y): rbuttondown, and nothing
    // else. Answers the event's answer.
    long right_click(long row, std::string_view object, int x = 0, int y = 0);
    // The second press of a double click on `object` in `row` at (x, y): doubleclicked, and
    // nothing else (the first press was a click). Answers the event's answer.
    long double_click(long row, std::string_view object, int x = 0, int y = 0);
    // Where the pointer was at the last press of a button over the control (click,
    // double_click or right_click), in layout units from the control's top left corner; 0 before any.
    int PointerX() const { return pointer_x_; }
    int PointerY() const { return pointer_y_; }
    // Typing into the current cell replaces its edit text, cut to the column's edit limit in
    // GBK bytes. -1 when there is no current cell or the column does not take the focus.
    int type(std::string_view text);
    // A keyboard move to (row, column): the pending edit is checked first. -1 when it keeps
    // the focus or the cell does not exist.
    int key_move(long row, int column);
    int key_down() { return key_move(GetRow() + 1, GetColumn()); }
    int key_up() { return key_move(GetRow() - 1, GetColumn()); }
    // Tab to the next column that takes the focus in the row.
    int key_tab();
    // The focus leaves for another control: the pending edit stays pending.
    void leave();

    // --- Run-time properties the renderer sets ----------------------------------------------
    // DataWindow.HorizontalScrollPosition, ...Position2, ...Maximum, ...Maximum2 as Describe
    // answers them and Modify sets them.
    void set_scroll_property(std::string_view property, long value);

  protected:
    long raise_event(std::string_view event, const rt::Args& args) override;
    rt::Services* services() const override;

  private:
    long raise_mouse_event(std::string_view event, long row, std::string_view object, int x, int y);

    int pointer_x_ = 0;
    int pointer_y_ = 0;
};

}  // namespace dw
