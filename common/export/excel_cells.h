#pragma once

#include <string>
#include <string_view>

#include "platform/office/excel.h"
#include "platform/runtime/value.h"

// What the Excel exports write into a worksheet of the workbook made from their template:
// cell texts, continuous border lines and interior fills of ranges. The exports look the
// worksheet up anew for every statement (`obj1.Worksheets(2)`), and so may their code:
//
//     put(obj1.Worksheets(1), 5, 3, aplant);
//     put_unless_null(obj1.Worksheets(1), 8 + i, c + 1, dash_for_zero(text_of(v, "0.##")));
//     draw_all_borders(obj1.Worksheets(1), range_text(8, 2, row, selnum + 3));

namespace app::exporting {

// Cells(row, column) = text. The cell holds the text as a string; a null text is written as a
// null value, which clears the cell's value and keeps its format.
void put(office::excel::Worksheet& sheet, int row, int column, const rt::Value& text);

// The same, except that a null text writes nothing: the cell keeps what the template has.
void put_unless_null(office::excel::Worksheet& sheet, int row, int column,
                     const rt::Value& text);

// The header cells of a report's workbook, each written into obj1.Worksheets(1) looked up anew:
// the application title in C1, the plant in C5 and the formula maker in row 5 of `maker_column`
// (G5 unless the workbook's template puts it elsewhere).
void put_title_plant_maker(office::excel::Workbook& obj1, const rt::Value& title,
                           const rt::Value& plant, const rt::Value& maker, int maker_column = 7);
// After them, a period report's period as the report shows it (its sti_text and eti_text): the
// start in C6 and the end in row 6 of `end_column`; the day of the export ("yyyy-mm-dd") in C7.
void put_period(office::excel::Workbook& obj1, const rt::Value& start, const rt::Value& end,
                int end_column, const rt::Date& today);

// Range(range).Borders(index).LineStyle = 1 for the indexes 7 to 12 in this order: continuous
// lines on the left, top, bottom and right edges and on every inner vertical and horizontal
// line of the range.
void draw_all_borders(office::excel::Worksheet& sheet, std::string_view range);

// Range(range).Interior.ColorIndex = color_index (a colour of the workbook's palette, 1 to 56).
void fill(office::excel::Worksheet& sheet, std::string_view range, int color_index);

// The range text the exports build, in lower case: range_text(8, 2, 21, 5) == "b8:e21".
std::string range_text(int first_row, int first_column, int last_row, int last_column);

}  // namespace app::exporting
