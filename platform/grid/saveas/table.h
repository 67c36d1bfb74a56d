#pragma once

// The table the save-as writers read: columns with their headings and kinds, and rows of values.
// A grid's adapter (table_from.h) fills it from the primary buffer and the grid's definition.

#include <string>
#include <vector>

#include "platform/runtime/value.h"

namespace dw::saveas {

// What a column holds, as far as the file formats care.
enum class ColumnKind { Text, Long, Decimal, Date };

// One column of a table to save.
//  - `name`: the column's name; the dBASE writer makes its field name from it.
//  - `heading`: the heading text the text, CSV, Lotus and HTML writers put above the column.
//  - `width`: Text: the width in GBK bytes (char(n)); 0 lets the dBASE writer size the field
//    from the widest value. Decimal: the total width of the dBASE field; 0 means 15. Unused for
//    Long and Date.
//  - `decimals`: Decimal: the decimal places of the dBASE field. Unused otherwise.
// Thread contract: a plain value type.
struct Column {
    std::string name;
    std::string heading;
    ColumnKind kind = ColumnKind::Text;
    int width = 0;
    int decimals = 0;
};

// Columns and rows; every row has one value per column, in column order. A null value writes as
// an empty field (an empty cell, a blank dBASE field). Values of another kind than the column's
// are converted where that is plain (a number into a text column writes its text); where it is
// not (a text into a number column of a dBASE file) the save fails with an error.
// Thread contract: a plain value type.
struct Table {
    std::vector<Column> columns;
    std::vector<std::vector<rt::Value>> rows;
};

}  // namespace dw::saveas
