#include "platform/grid/engine/datawindow.h"

#include "platform/grid/engine/dw_internal.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/window.h"

namespace dw {

DataWindow::DataWindow(rt::Window& parent, std::string name)
    : rt::Control(parent, std::move(name), rt::ControlKind::DataWindow) {}

long DataWindow::raise_event(std::string_view event, const rt::Args& args) {
    return rt::Control::raise(event, args);
}

rt::Services* DataWindow::services() const {
    return &parent().runtime().services();
}

namespace {

// The check-box values of a column's display object, when it is edited as a check box.
bool checkbox_values(const Definition& d, int column, std::string& on, std::string& off) {
    const Element* e = d.column_object(column);
    if (!e || !e->props.has("checkbox.on")) return false;
    on = e->props.get("checkbox.on");
    off = e->props.get("checkbox.off");
    return true;
}

}  // namespace

long DataWindow::raise_mouse_event(std::string_view event, long row, std::string_view object, int x,
                                   int y) {
    pointer_x_ = x;
    pointer_y_ = y;
    return raise_event(event,
                       {rt::Value(static_cast<int64_t>(x)), rt::Value(static_cast<int64_t>(y)),
                        rt::Value(static_cast<int64_t>(row)), rt::Value(std::string(object))});
}

long DataWindow::right_click(long row, std::string_view object, int x, int y) {
    return raise_mouse_event(event::kRButtonDown, row, object, x, y);
}

long DataWindow::double_click(long row, std::string_view object, int x, int y) {
    return raise_mouse_event(event::kDoubleClicked, row, object, x, y);
}

long DataWindow::click(long row, std::string_view object, int x, int y) {
    long answer = raise_mouse_event(event::kClicked, row, object, x, y);
    if (answer == event::kKeepCell || row <= 0 || !has_definition() || row > RowCount()) {
        return answer;
    }
    int col = column_number(object);
    if (col == 0 || !column_editable(col)) col = GetColumn() > 0 ? GetColumn() : 0;
    if (col == 0) {
        for (int c = 1; c <= static_cast<int>(columns().size()); ++c) {
            if (column_editable(c)) {
                col = c;
                break;
            }
        }
    }
    if (change_cell(row, col, true, true) != 1) return answer;
    // A click on a check box turns it over at once, as an edit that is accepted right away.
    std::string on, off;
    if (col > 0 && iequals(columns()[static_cast<size_t>(col - 1)].name, object) &&
        checkbox_values(definition(), col, on, off)) {
        set_text(GetText() == on ? off : on);
        AcceptText();
    }
    return answer;
}

int DataWindow::type(std::string_view text) {
    if (!has_definition() || GetRow() == 0 || !column_editable(GetColumn())) return -1;
    // The edit limit counts GBK bytes, as the desktop's edit control does; 0 is no limit.
    const Element* e = definition().column_object(GetColumn());
    long long limit = e ? e->props.get_long("edit.limit", 0) : 0;
    if (limit > 0 && rt::gbk_length(text) > static_cast<size_t>(limit)) {
        return set_text(rt::gbk_left(text, static_cast<size_t>(limit)));
    }
    return set_text(text);
}

int DataWindow::key_move(long row, int column) {
    if (!has_definition() || row < 1 || row > RowCount() || !column_editable(column)) return -1;
    if (row == GetRow() && column == GetColumn()) return 1;
    return change_cell(row, column, true, true);
}

int DataWindow::key_tab() {
    int n = static_cast<int>(columns().size());
    for (int c = GetColumn() + 1; c <= n; ++c) {
        if (column_editable(c)) return key_move(GetRow(), c);
    }
    return -1;
}

void DataWindow::leave() {
    // The edit stays pending; it is checked when the user comes back and moves, or when a
    // script calls AcceptText or Update.
}

void DataWindow::set_scroll_property(std::string_view property, long value) {
    if (has_definition()) set_runtime_property(property, value);
}

}  // namespace dw
