#include "common/export/excel_cells.h"

#include "common/export/number_texts.h"
#include "platform/runtime/strings.h"

namespace app::exporting {

void put(office::excel::Worksheet& sheet, int row, int column, const rt::Value& text) {
    sheet.Cells(row, column) = text;
}

void put_unless_null(office::excel::Worksheet& sheet, int row, int column,
                     const rt::Value& text) {
    if (!text.is_null()) put(sheet, row, column, text);
}

void put_title_plant_maker(office::excel::Workbook& obj1, const rt::Value& title,
                           const rt::Value& plant, const rt::Value& maker, int maker_column) {
    put(obj1.Worksheets(1), 1, 3, title);
    put(obj1.Worksheets(1), 5, 3, plant);
    put(obj1.Worksheets(1), 5, maker_column, maker);
}

void put_period(office::excel::Workbook& obj1, const rt::Value& start, const rt::Value& end,
                int end_column, const rt::Date& today) {
    put(obj1.Worksheets(1), 6, 3, start);
    put(obj1.Worksheets(1), 6, end_column, end);
    put(obj1.Worksheets(1), 7, 3, text_of(rt::Value(today), "yyyy-mm-dd"));
}

void draw_all_borders(office::excel::Worksheet& sheet, std::string_view range) {
    for (int index = 7; index <= 12; ++index) sheet.Range(range).Borders(index).LineStyle = 1;
}

void fill(office::excel::Worksheet& sheet, std::string_view range, int color_index) {
    sheet.Range(range).Interior().ColorIndex = color_index;
}

std::string range_text(int first_row, int first_column, int last_row, int last_column) {
    return rt::to_lower(
        office::excel::area_name({first_row, first_column, last_row, last_column}));
}

}  // namespace app::exporting
