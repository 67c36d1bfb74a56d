// The current cell, its edit text and the checks of a pending edit (order rules: events.h).

#include "platform/grid/engine/datastore.h"
#include "platform/grid/engine/dw_internal.h"
#include "platform/runtime/error.h"

namespace dw {

namespace {

// Keeps the current cell and its pending text, and decides whether that text may become the cell's
// value. set_text only marks the edit as touched; accept_pending later checks type and validation
// rule, asks the scripts and stores the value. change_cell runs that check before it moves, then
// reloads the edit text and raises the focus events. Scripts run in the middle of these steps and
// may move the cell or the rows, so state is read again after events.
rt::Value L(long n) {
    return rt::Value(static_cast<int64_t>(n));
}

}  // namespace

// Forgets typed text by reloading the cell's stored value; without a valid current cell the text
// becomes empty.
void Grid::drop_edit() {
    edit_touched_ = false;
    if (def_ && row_ > 0 && col_ > 0 && buf().valid(Buffer::Primary, row_)) {
        edit_text_ = rt::String(read(row_, col_, Buffer::Primary, false));
    } else {
        edit_text_.clear();
    }
}

std::string Grid::column_name() const {
    if (col_ < 1 || col_ > static_cast<int>(cols_.size())) return "";
    return cols_[static_cast<size_t>(col_ - 1)].name;
}

std::string Grid::GetText() const {
    if (row_ == 0 || col_ == 0) return "";
    return edit_text_;
}

int Grid::set_text(std::string_view text) {
    if (!def_ || row_ == 0 || col_ == 0) return -1;
    edit_text_ = std::string(text);
    edit_touched_ = true;
    return 1;
}

Grid::EditOutcome Grid::accept_pending() {
    // A script that calls AcceptText or moves the cell during the check comes back here with
    // accepting_ set. It gets Accepted at once, which stops the same edit from being checked
    // recursively.
    if (!edit_touched_ || accepting_ || row_ == 0 || col_ == 0) return EditOutcome::Accepted;
    if (!buf().valid(Buffer::Primary, row_)) {
        drop_edit();
        return EditOutcome::Accepted;
    }
    accepting_ = true;
    // Clears the flag on each way out, exceptions included; a flag left set would make later edits
    // skip their checks.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{accepting_};

    // Cell and text are copied because the event scripts can change the members before the value
    // is stored.
    const long row = row_;
    const int col = col_;
    const ColumnSpec& spec = cols_[static_cast<size_t>(col - 1)];
    const std::string text = edit_text_;
    const rt::Args args{L(row), rt::Value(spec.name), rt::Value(text)};

    rt::Value value;
    // Text that fails the type or the rule skips itemchanged and goes straight to itemerror.
    const bool ok = typed_value(col, text, value) && passes_validation(row, col, text);
    long answer = event::kReject;
    if (ok) answer = raise_event(event::kItemChanged, args);
    if (ok && answer == event::kAccept) {
        // The script may have moved rows; store only into the cell that was edited.
        if (buf().valid(Buffer::Primary, row)) store(row, col, Buffer::Primary, value);
        edit_touched_ = false;
        if (row == row_ && col == col_) drop_edit();
        return EditOutcome::Accepted;
    }
    if (ok && answer == event::kRejectNoMessage) {
        drop_edit();
        return EditOutcome::RejectedMayMove;
    }
    long err = raise_event(event::kItemError, args);
    // itemerror can overrule the validation rule but not the type: text that does not parse or fit
    // is never stored, and falls through to the message and Rejected.
    if (err == event::kErrorAccept && typed_value(col, text, value)) {
        if (buf().valid(Buffer::Primary, row)) store(row, col, Buffer::Primary, value);
        edit_touched_ = false;
        if (row == row_ && col == col_) drop_edit();
        return EditOutcome::Accepted;
    }
    if (err == event::kErrorRejectMove) {
        drop_edit();
        return EditOutcome::RejectedMayMove;
    }
    if (err != event::kErrorNoMessage) {
        own_message("数据窗口错误", "输入的值不符合该列的要求，请重新输入");
    }
    // The edit stays touched with its text, so the next attempt to move checks it again.
    return EditOutcome::Rejected;
}

bool Grid::typed_value(int column, std::string_view text, rt::Value& out) const {
    check_column(column);
    const ColumnSpec& spec = cols_[static_cast<size_t>(column - 1)];
    rt::Value value;
    // out is written only on success, so a failed check leaves the caller's value alone.
    if (!parse_for_column(spec, text, value) || !number_fits(spec, value)) return false;
    out = std::move(value);
    return true;
}

bool Grid::passes_validation(long row, int column, std::string_view text) {
    check_column(column);
    const Expr* rule = validations_[static_cast<size_t>(column - 1)].get();
    if (!rule) return true;
    struct Validating {
        const std::string_view*& text;
        ~Validating() { text = nullptr; }
    } validating{validating_text_ = &text};
    try {
        return rule->eval_condition(*ctx_, row);
    } catch (const rt::RuntimeError&) {
        // A rule that cannot be evaluated counts as failed.
        return false;
    }
}

int Grid::AcceptText() {
    if (!def_) return -1;
    EditOutcome o = accept_pending();
    if (o == EditOutcome::Accepted) return 1;
    // A script's AcceptText drops a rejected edit: the cell keeps its last accepted value.
    drop_edit();
    return -1;
}

int Grid::change_cell(long row, int column, bool row_events, bool item_events) {
    EditOutcome o = accept_pending();
    // RejectedMayMove passes on purpose: the typed text is already dropped and the move goes
    // ahead.
    if (o == EditOutcome::Rejected) return -1;
    // The row is checked after the edit, since an event script may have removed it.
    if (!buf().valid(Buffer::Primary, row)) return -1;
    bool row_moved = row != row_;
    bool col_moved = column != col_;
    // The new cell and its text are in place before any event, so scripts already see them. From
    // row 2 to row 3 in the same column, rowfocuschanged comes first, then itemfocuschanged, if
    // both are asked for.
    row_ = row;
    col_ = column;
    drop_edit();
    if (row_moved && row_events) raise_event(event::kRowFocusChanged, {L(row_)});
    if ((row_moved || col_moved) && item_events) {
        raise_event(event::kItemFocusChanged, {L(row_), rt::Value(column_name())});
    }
    return 1;
}

int Grid::SetRow(long row) {
    require_definition();
    if (!buf().valid(Buffer::Primary, row)) return -1;
    int col = col_ > 0 ? col_ : first_editable_column();
    // Staying on the same cell leaves a pending edit unchecked.
    if (row == row_ && col == col_) return 1;
    return change_cell(row, col, true, true);
}

int Grid::ScrollToRow(long row) {
    require_definition();
    long n = RowCount();
    if (n == 0) return -1;
    // Out-of-range rows are clamped: with 20 rows, 0 goes to 1 and 50 to 20. The move raises no
    // itemfocuschanged.
    if (row < 1) row = 1;
    if (row > n) row = n;
    if (row == row_) return 1;
    int col = col_ > 0 ? col_ : first_editable_column();
    return change_cell(row, col, true, false);
}

int Grid::SetColumn(int column) {
    require_definition();
    if (!column_editable(column)) return -1;
    if (column == col_) return 1;
    // Without a current row the column is only remembered, with no events; SetRow uses it later.
    if (row_ == 0) {
        col_ = column;
        return 1;
    }
    return change_cell(row_, column, false, true);
}

int Grid::SetColumn(std::string_view column) {
    require_definition();
    int c = column_number(column);
    if (c == 0) return -1;
    return SetColumn(c);
}

}  // namespace dw
