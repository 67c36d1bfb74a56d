#pragma once

// The modal dialog that adds raw materials to the open selection window `w_mec`: it lists the
// plant's raw materials that are not selected yet, the user ticks some and confirms, and each
// ticked one becomes a new row of w_mec's raw-material grid with a free slot number. Also the
// small interface through which the selection window's two add dialogs reach it, and what
// every add dialog is made of (w_add_mcmat, w_add_ecele, w_add_kc).

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace sib {

// What the add dialogs need of the selection window: its grids, its plant and month, and its
// slot book. `kind` and `atype` are 1 for raw materials, 2 for nutrients. The selection window
// implements it; the dialogs find it as the open window of class "w_mec".
// Thread contract: UI thread only.
class SelectionTarget {
  public:
    virtual ~SelectionTarget() = default;
    // The grid that shows the selected rows of the kind (raw materials, nutrients).
    virtual dw::DataWindow& selection_grid(int kind) = 0;
    // Every nutrient row of the plant as last read, "Y" and "N" (the rows held as components
    // included); kind 2 only.
    virtual dw::DataWindow& all_nutrients_grid() = 0;
    virtual std::string selection_plant() const = 0;
    virtual int selection_month() const = 0;
    // The first free slot number (1 to 80) of the kind, 0 when every slot is in use.
    virtual int getmenumber(int atype) = 0;
    // Marks slot `menumber` used (val 1) or free (val 0).
    virtual int setmenumber(int atype, int menumber, int val) = 0;
    // The slot a raw material being added takes: the one it holds in the plant's other months
    // when that is free here, else the first free slot (0 when none is).
    virtual int slot_for_material(int64_t material_code) { return getmenumber(1); }
};

// The open selection window as an add dialog reaches it; null when none is open.
SelectionTarget* open_selection_target(Context& ctx);

// What every add dialog is made of: a response window titled `title`, `width` by 1300 units,
// the candidate list `list` across its top and, below the list at its right edge, `ok` "确定"
// (the default button) and `cancel` "取消", which closes the dialog. The list's first column is
// the tick `sel` (a check box, 1 ticked), shown at x 5 to 165 of the row; `columns` are the
// table's columns after it (in the definition notation, "column=(...)" each) and `objects` the
// header texts and column objects that show them (`sel` being column 1).
void build_add_dialog(rt::Window& dialog, std::string title, int width, dw::DataWindow& list,
                      std::string_view columns, std::string_view objects, rt::CommandButton& ok,
                      rt::CommandButton& cancel);

// What every add dialog is: a response window made by build_add_dialog, with the candidate list
// dw_1, "确定" cb_1 and "取消" cb_2, that works for the open window `find` reaches (its
// opener). Opening fills the list for that window; "确定" adds the ticked candidates to it and
// closes. When that window is not open, the dialog closes at once.
// Thread contract: UI thread only.
template <class Target>
class AddDialog : public rt::Window {
  public:
    dw::DataWindow dw_1{*this, "dw_1"};
    rt::CommandButton cb_1{*this, "cb_1"};
    rt::CommandButton cb_2{*this, "cb_2"};

    // The number of rows the last "确定" added.
    long added = 0;

  protected:
    using Finder = Target* (*)(Context&);

    AddDialog(Context& ctx, std::string_view class_name, std::string title, int width,
              std::string_view columns, std::string_view objects, Finder find)
        : rt::Window(ctx.runtime, std::string(class_name)), ctx_(ctx), find_(find) {
        build_add_dialog(*this, std::move(title), width, dw_1, columns, objects, cb_1, cb_2);
        on("open", [this](const rt::Args&) { return open(); });
        on(cb_1.name(), "clicked", [this](const rt::Args&) { return confirm(); });
    }

    // Fills dw_1 with the candidates for `target`.
    virtual void fill_list(Target& target) = 0;
    // Adds the ticked candidates to `target`, in list order, counting them in `added`.
    virtual void add_ticked(Target& target) = 0;

    Context& ctx_;

  private:
    long open() {
        Target* target = find_(ctx_);
        if (target == nullptr) {
            Close();
            return 0;
        }
        fill_list(*target);
        return 0;
    }
    long confirm() {
        dw_1.AcceptText();
        added = 0;
        if (Target* target = find_(ctx_)) add_ticked(*target);
        Close();
        return 0;
    }

    Finder find_;
};

// Whether the candidate in row `row` of an add dialog's list is ticked.
bool add_dialog_ticked(dw::DataWindow& list, long row);
// Adds the codes in `column` of every row of `grid` to `out` (rows without a code are skipped).
void add_dialog_codes(dw::DataWindow& grid, std::string_view column, std::set<int64_t>& out);

// The dialog "增加原料": dw_1 lists the plant's raw materials of the month (a raw material
// without a record of the month is offered from its latest record of the plant, or else from
// the pseudo plant 'system') that are not in w_mec's grid; ticking the column `sel` chooses a
// row. "确定" (cb_1) adds the ticked rows in list order and closes; "取消" (cb_2) closes.
// When the slots run out, the rows added so far stay, the rest are not added and the user is
// told. A response window: its opening returns when it has closed.
// Thread contract: UI thread only.
class w_add_mcmat : public AddDialog<SelectionTarget> {
  public:
    static constexpr std::string_view class_name = "w_add_mcmat";

    explicit w_add_mcmat(Context& ctx);

  private:
    void fill_list(SelectionTarget& target) override;
    void add_ticked(SelectionTarget& target) override;
};

}  // namespace sib
