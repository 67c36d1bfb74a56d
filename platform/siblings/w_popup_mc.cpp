// The column locators of the production formula sheet (w_popup_mc.h).

#include "platform/siblings/w_popup_mc.h"

#include "platform/runtime/runtime.h"
#include "platform/siblings/window_design.h"

namespace sib {

ColumnLocator::ColumnLocator(Context& ctx, std::string class_name, std::string title,
                             std::string dataobject, std::string source, std::string slot_column,
                             std::string column_prefix, int list_width)
    : rt::Window(ctx.runtime, std::move(class_name)),
      ctx_(ctx),
      dataobject_(std::move(dataobject)),
      source_(std::move(source)),
      slot_column_(std::move(slot_column)),
      prefix_(std::move(column_prefix)) {
    window_type = rt::WindowType::Popup;
    Title(std::move(title));
    // The list shows every column of its rows beside its vertical scroll bar; the buttons stand
    // under its middle.
    Resize(list_width + 60, 1300);
    dw_1.Move(20, 20);
    dw_1.Resize(list_width, 1000);
    dw_1.border_style = rt::Border::Lowered;
    dw_1.vscroll_bar = true;
    dw_1.live_scroll = true;
    dw_1.tab_order = 10;
    const int middle = 20 + list_width / 2;
    cb_1.Text("定位");
    cb_1.Move(middle - 350, 1060);
    cb_1.Resize(250, 93);
    cb_1.tab_order = 20;
    cb_2.Text("关闭");
    cb_2.Move(middle + 100, 1060);
    cb_2.Resize(250, 93);
    cb_2.tab_order = 30;
    on("open", [this](const rt::Args&) { return on_open(); });
    on("cb_1", "clicked",
       [this](const rt::Args&) { return static_cast<long>(locate(dw_1.GetRow())); });
    on("cb_2", "clicked", [this](const rt::Args&) { return static_cast<long>(Close()); });
    on("dw_1", "doubleclicked", [this](const rt::Args& a) {
        const long row = a.size() > 2 && a[2].is_number() ? static_cast<long>(a[2].as_long()) : 0;
        return static_cast<long>(locate(row));
    });
}

rt::Window* ColumnLocator::sheet() const {
    return ctx_.runtime.global_reference("w_me_manage");
}

long ColumnLocator::on_open() {
    dw_1.DataObject(dataobject_);
    rt::Window* s = sheet();
    auto* source = s != nullptr ? dynamic_cast<dw::DataWindow*>(s->control(source_)) : nullptr;
    if (source != nullptr && source->has_definition() && source->RowCount() > 0) {
        source->RowsCopy(1, source->RowCount(), dw::Buffer::Primary, dw_1, 1, dw::Buffer::Primary);
        dw_1.SetRow(1);
    }
    return 0;
}

int ColumnLocator::locate(long row) {
    rt::Window* s = sheet();
    if (s == nullptr || row < 1 || row > dw_1.RowCount()) return 0;
    const rt::Value slot = dw_1.GetItemNumber(row, slot_column_);
    if (slot.is_null()) return 0;
    s->trigger_event("scname_2", rt::Args{rt::Value(prefix_ + std::to_string(slot.as_long()))});
    return 1;
}

w_popup_mc::w_popup_mc(Context& ctx)
    : ColumnLocator(ctx, std::string(class_name), "原料列定位", "dw_mc", "dw_minst", "m_Number",
                    "mcode_", 1800) {}

w_popup_ec::w_popup_ec(Context& ctx)
    : ColumnLocator(ctx, std::string(class_name), "营养素列定位", "dw_ec", "dw_einst", "e_Number",
                    "ename_", 1300) {}

void register_column_locators(Context& ctx) {
    register_window<w_popup_mc>(ctx);
    register_window<w_popup_ec>(ctx);
}

}  // namespace sib
