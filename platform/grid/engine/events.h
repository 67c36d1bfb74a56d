#pragma once

// The grid's events: their names, their arguments and the order in which the grid raises them.
//
// Arguments (rt::Args, in this order):
//   itemchanged     (row, column name, data text)
//                   answer 0 accept, 1 reject and raise itemerror, 2 reject without a message
//   itemerror       (row, column name, data text)
//                   answer 0 reject and show the grid's own message, 1 reject silently,
//                   2 accept the value after all, 3 reject silently and let the focus move
//   dberror         (sqldbcode, sqlerrtext, sqlsyntax, buffer, row)
//                   answer 1 suppresses the grid's own message; buffer is dw::Buffer as a number
//   clicked         (xpos, ypos, row, object name); answer 1 keeps the current cell
//   rbuttondown     (xpos, ypos, row, object name) for a press of the right button; the
//                   current cell, the edit and the selection stay as they are
//   rowfocuschanged (current row)
//   itemfocuschanged (row, column name)
//
// Order rules.
//  1. A pending edit (the edit text was touched: typed by the user or set by set_text) is
//     checked when the current cell moves, on AcceptText and on Update (accept = true); not
//     when the focus leaves for another control. The checks run in this order: the column's
//     type, then its validation rule, then itemchanged. A failed type check or validation
//     rule raises itemerror without itemchanged. itemchanged runs for every touched edit, also
//     when the text gives the value the cell already holds; while it runs the cell still holds
//     its old value, GetRow/GetColumn name the edited cell and GetText answers the new text.
//  2. An accepted edit is stored after itemchanged has returned; it marks the row modified only
//     when the value changed.
//  3. A rejected edit during a cell move keeps the focus in the cell with the typed text; the
//     move does not happen and neither rowfocuschanged nor itemfocuschanged is raised
//     (itemchanged 2 and itemerror 3 let the move go on with the old value).
//     A rejected edit during AcceptText or Update (script calls) is dropped: the cell keeps its
//     last accepted value and the call goes on, since scripts that switch modes or save
//     rely on continuing with the last accepted values. AcceptText then answers -1.
//  4. A user click (the left button) raises clicked first; answer 1 ends the click there. Otherwise the pending
//     edit is checked (rule 1), then the current cell moves to the clicked row (and to the
//     clicked column when it takes the focus).
//  5. A move of the current cell to another row raises rowfocuschanged(new row) and then
//     itemfocuschanged(row, column); a move within the row raises itemfocuschanged only.
//     Sources: the user (click, keyboard), SetRow (rowfocuschanged and itemfocuschanged),
//     SetColumn (itemfocuschanged), ScrollToRow (rowfocuschanged only), and DeleteRow of the
//     current row (rowfocuschanged with the row that becomes current, 0 when none is left).
//     A call that names the current cell raises nothing.
//  6. Silent: Retrieve, InsertRow, RowsCopy, rows_move, RowsDiscard, Reset, Filter, Sort,
//     SetItem, SetObjectData, set_text. They set or clamp the current row (1 after a retrieve
//     with rows, 0 for an empty grid) without raising anything.
//  7. dberror is raised once for the first failing statement of Retrieve or Update; nothing of
//     the grid's buffers or statuses changes when an Update fails.
//
// Thread contract: declarations only.

#include <string_view>

namespace dw::event {

inline constexpr std::string_view kItemChanged = "itemchanged";
inline constexpr std::string_view kItemError = "itemerror";
inline constexpr std::string_view kDbError = "dberror";
inline constexpr std::string_view kClicked = "clicked";
inline constexpr std::string_view kRButtonDown = "rbuttondown";
inline constexpr std::string_view kDoubleClicked = "doubleclicked";
inline constexpr std::string_view kRowFocusChanged = "rowfocuschanged";
inline constexpr std::string_view kItemFocusChanged = "itemfocuschanged";
inline constexpr std::string_view kPrintPage = "printpage";

// Answers of itemchanged.
inline constexpr long kAccept = 0;
inline constexpr long kReject = 1;
inline constexpr long kRejectNoMessage = 2;

// Answers of itemerror.
inline constexpr long kErrorShowMessage = 0;
inline constexpr long kErrorNoMessage = 1;
inline constexpr long kErrorAccept = 2;
inline constexpr long kErrorRejectMove = 3;

// dberror and clicked.
inline constexpr long kNoOwnMessage = 1;
inline constexpr long kKeepCell = 1;

// The SQLDBCode the grid reports when an UPDATE or DELETE touched no row.
inline constexpr long kRowChangedCode = -3;

}  // namespace dw::event
