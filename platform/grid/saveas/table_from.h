#pragma once

// The save-as tables of a grid: its table columns and the rows of its primary buffer, or, for a
// composite report, those of its nested reports.

#include <string>
#include <vector>

#include "platform/grid/engine/datastore.h"
#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/table.h"
#include "platform/runtime/value.h"

namespace dw::saveas {

// One column per table column of the grid's definition, in column order, and one row per row
// of the primary buffer (the rows shown, in their order; filtered and deleted rows are not
// saved). Kinds: char(n) -> Text of width n; long, int, ... -> Long; decimal(n) -> Decimal with
// n decimals; number and real -> Decimal with 4 decimals; date -> Date; datetime and time ->
// Text sized by the values. The heading of a column is the text of the header text object
// named "<column>_t", or the column's name when there is none.
// Thread contract: UI thread (reads the grid).
Table table_from(const Grid& grid);

// The tables a grid saves as `type`. A grid with table columns: its own table. A composite
// report (composite.h), which has none: for text, CSV and HTML the table of each nested report
// in the order of its definition; for Lotus and dBASE, which hold one table, the table of the
// nested report that the composite's definition names in its setting
//     datawindow( ... saveas.single_table="cwy" )
// or of its only nested report. A composite that names none of several, or names a nested
// report it does not have, is a fault of its definition: rt::RuntimeError.
// Thread contract: UI thread (reads the grid).
std::vector<Table> tables_from(Grid& grid, SaveAsType type);

// The grid's SaveAs(path, type, headings) for the five types the grid writes itself (1 text,
// 2 CSV, 4 Lotus WKS, 7 dBASE, 13 HTML table) with its tables_from: 1 on success, -1 when the
// type is none of these, a value is beyond the format's limits or the file could not be
// written, with the reason in `error` (the old file, if any, then stays as it was). `today` is
// the date a dBASE header records.
int SaveAs(Grid& grid, const std::string& path, int type, bool headings, std::string& error,
           rt::Date today);

}  // namespace dw::saveas
