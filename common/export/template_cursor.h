#pragma once

#include "platform/office/word.h"
#include "platform/runtime/value.h"

// How the template Word exports move through the tables of a document made from their .dot
// template and fill it cell by cell. Cells of a table are counted in reading order from 1, as
// moving the selection right by cells passes them (along the first row, then the next).
//
//     TemplateCursor cursor(run.word());
//     cursor.title_line(rt::Value(ctx.mivotitle));
//     cursor.plant_and_maker(aplant, formmak);
//     cursor.go_to_cell(2, 7);

namespace app::exporting {

// A cursor over Application.Selection of the export's automation object, fetched anew for every
// call as the exports do. Each verb makes exactly the Word calls it names.
class TemplateCursor {
  public:
    explicit TemplateCursor(office::word::Object& wappobject) : word_(&wappobject) {}

    // Only when `title` is not null: HomeKey(5), EndKey(5, 2) and insertstring(title), which
    // put the title in place of the line on which the selection stands (a new document's first
    // line). A null title leaves the line as the template has it.
    void title_line(const rt::Value& title);
    // GoTo(2, 1, table, ""), then MoveRight(12, cell - 1) for a cell after the first.
    void go_to_cell(int table, int cell = 1);
    // MoveRight(12, cells) / MoveLeft(12, cells).
    void next_cell(int cells = 1);
    void previous_cell(int cells = 1);
    // TypeText(text): numbers and dates, already made texts. A null text types nothing.
    void type(const rt::Value& text);
    // insertstring(wappobject, text): names, units, labels. A null text inserts nothing.
    void insert(const rt::Value& text);
    // Table 1 of a report sheet's template, rows of label, value, label, value: GoTo table 1,
    // MoveRight(12, 1) and insertstring(plant) into cell 2, MoveRight(12, 2) and
    // insertstring(maker) into cell 4.
    void plant_and_maker(const rt::Value& plant, const rt::Value& maker);
    // After plant_and_maker, the period as the report shows it: MoveRight(12, 2) and
    // TypeText(start) into cell 6, MoveRight(12, 2) and TypeText(end) into cell 8.
    void period(const rt::Value& start, const rt::Value& end);
    // TypeParagraph().
    void paragraph();
    // Opens the row for the next line after the last cell of the line just written:
    // MoveRight(), InsertRows(1), Collapse(1). The selection ends in cell 1 of a new row
    // directly below, with the cells of the row above (the exports' MoveRight(), InsertRows(1),
    // MoveRight(12, 1) ends in the same place).
    void open_row();
    // InsertRows(rows), Collapse(1): new rows above the row that holds the selection (directly
    // after the line before it), with the selection in cell 1 of the first.
    void insert_row(int rows = 1);
    // SelectColumn(), then Cells.Split(1, cells): the column of the selection split row by row
    // into `cells` cells.
    void split_column(int cells);

    // Application.Selection, for the calls the verbs do not cover (fonts, shading, line moves).
    office::word::Selection& selection();

  private:
    office::word::Object* word_;
};

}  // namespace app::exporting
