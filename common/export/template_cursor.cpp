#include "common/export/template_cursor.h"

#include "platform/siblings/insertstring.h"

namespace app::exporting {

namespace wd = office::word::wd;

office::word::Selection& TemplateCursor::selection() {
    return word_->Application().Selection();
}

void TemplateCursor::title_line(const rt::Value& title) {
    if (title.is_null()) return;
    selection().HomeKey(wd::Line);
    selection().EndKey(wd::Line, 2);
    sib::insertstring(*word_, title);
}

void TemplateCursor::go_to_cell(int table, int cell) {
    selection().GoTo(wd::GoToTable, wd::GoToAbsolute, table, "");
    if (cell > 1) next_cell(cell - 1);
}

void TemplateCursor::next_cell(int cells) {
    selection().MoveRight(wd::Cell, cells);
}

void TemplateCursor::previous_cell(int cells) {
    selection().MoveLeft(wd::Cell, cells);
}

void TemplateCursor::plant_and_maker(const rt::Value& plant, const rt::Value& maker) {
    go_to_cell(1, 2);
    insert(plant);
    next_cell(2);
    insert(maker);
}

void TemplateCursor::period(const rt::Value& start, const rt::Value& end) {
    next_cell(2);
    type(start);
    next_cell(2);
    type(end);
}

void TemplateCursor::type(const rt::Value& text) {
    selection().TypeText(text);
}

void TemplateCursor::insert(const rt::Value& text) {
    sib::insertstring(*word_, text);
}

void TemplateCursor::paragraph() {
    selection().TypeParagraph();
}

void TemplateCursor::open_row() {
    selection().MoveRight();
    insert_row();
}

void TemplateCursor::insert_row(int rows) {
    selection().InsertRows(rows);
    selection().Collapse(wd::CollapseStart);
}

void TemplateCursor::split_column(int cells) {
    selection().SelectColumn();
    selection().Cells().Split(1, cells);
}

}  // namespace app::exporting
