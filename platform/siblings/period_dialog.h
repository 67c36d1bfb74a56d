#pragma once

// The base of the report period dialogs: a start and an end date, and OK, which opens the
// dialog's report sheet while the dialog is still open, so that the report's open event can read
// the period from the dialog's `sti` and `fti`.

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/controls.h"
#include "platform/runtime/error.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/value.h"
#include "platform/runtime/window.h"
#include "platform/siblings/context.h"

namespace sib {

// A period dialog (response window): "起始日期" em_1 and "终止日期" em_2 as "yyyy-mm-dd", by
// default the first day of the context's current month and today; "确定" cb_1 checks them,
// stores them in `sti` and `fti`, opens the report sheet `report_class` in the frame (a plain
// window when no frame is open) and closes; "取消" cb_2 closes. "确定" is disabled while the
// report class is not registered.
//
// A dialog with further inputs (a raw material) derives from it: it declares its own controls
// after the base's, places them and moves the buttons in its constructor, may enter an "open"
// script of its own that calls PeriodDialog::open() first, and overrides take_inputs() to read
// and check them.
class PeriodDialog : public rt::Window {
  public:
    struct Design {
        std::string_view class_name;
        std::string title;
        std::string report_class;  // the report sheet "确定" opens
    };

    PeriodDialog(Context& ctx, const Design& design);

    // --- Controls, in creation order --------------------------------------------------------
    rt::StaticText st_1{*this, "st_1"};
    rt::EditMask em_1{*this, "em_1"};
    rt::StaticText st_2{*this, "st_2"};
    rt::EditMask em_2{*this, "em_2"};
    rt::CommandButton cb_1{*this, "cb_1"};  // 确定
    rt::CommandButton cb_2{*this, "cb_2"};  // 取消

    // --- Instance variables the report sheets read ------------------------------------------
    rt::Date sti;  // start of the period
    rt::Date fti;  // end of the period, not before sti

    const std::string& report_class() const { return report_class_; }

    long open();
    long cb_1_clicked();
    long cb_2_clicked();

  protected:
    // Reads and checks the inputs a derived dialog adds, once the dates are good and before the
    // report opens. Answers false, after telling the user, to keep the dialog open.
    virtual bool take_inputs() { return true; }

    Context& ctx_;

  private:
    std::string report_class_;
};

// The open dialog of class D (its instance()), whose period a report's open event reads; a
// RuntimeError naming the dialog when none is open.
template <class D>
const D& open_period_dialog() {
    const D* dialog = D::instance();
    if (dialog == nullptr || !dialog->is_open())
        throw rt::RuntimeError("窗口 " + std::string(D::class_name) + " 没有打开");
    return *dialog;
}

}  // namespace sib
