#pragma once

// The grid's own save-as: the five file types it writes itself, each from a Table
// (platform/grid/saveas/table.h).
//
//  1 Text    tab-separated, UTF-8, CR LF after every line, heading line first when asked. A tab
//            or line break inside a value is written as a blank, so a value never breaks a line.
//  2 CSV     comma-separated, UTF-8 with a byte-order mark, CR LF after every line; a field
//            holding a comma, a double quote, CR or LF is quoted, its quotes doubled. A text
//            (a heading, or a value that is not a number) beginning with "=", "+", "-" or "@"
//            is written with an apostrophe before it, so that a spreadsheet program takes it
//            for text and not for a formula.
//  4 WKS     Lotus 1-2-3 release 1A worksheet: headings as labels in row 1 when asked, texts as
//            labels ("'" prefix, GBK), integers of 16 bits as INTEGER cells, other numbers as
//            NUMBER cells, dates as date serial numbers in day-month-year format (dates before
//            1900 as labels "yyyy-mm-dd"), nulls as no cell. Limits: 8192 rows (headings
//            included), 256 columns, 240 bytes a label (prefix included).
//  7 dBASE   dBASE II .dbf (version byte 0x02; layout in dbf.cpp), texts in GBK. Field names:
//            the column name in upper case, characters other than A-Z, 0-9 and '_' turned into
//            '_', an 'F' put before a name that does not start with a letter, cut to 10
//            characters; a name already taken gets "_1", "_2", ... at the end (cut further to
//            stay within 10). Fields: Text as C (the column's width, at most 254; width 0: the
//            widest value, at least 1), Long as N (width 11, more when a value needs it, 0
//            decimals), Decimal as N (the column's width and decimals, width at most 20,
//            decimals at most 15), Date as C of 10 ("yyyy-mm-dd": the format has no dates).
//            The headings flag plays no part: the field names are the headings. Limits: 32
//            fields, 1000 bytes a record (the deletion flag included), 65535 records. The
//            header date is `today`.
// 13 HTML    a complete UTF-8 HTML document with one table, headings in <th> when asked, every
//            text escaped.
//
// Several tables (the nested reports of a composite) save one after another in the text
// formats: text and CSV write each table's heading line and rows, with one empty line between
// two tables (CSV has one byte-order mark, at the start); HTML writes one document with one
// table each. Lotus and dBASE hold one table.
//
// A value beyond its format's limits (a text longer than its dBASE field or a Lotus label, a
// number wider than its dBASE field, too many rows or columns) fails the save with a reason
// naming the column and row; so does a table without columns. Nothing is written then. The
// file is written to a temporary file in the target's folder and renamed over the target only
// when complete: a failed save leaves the old file as it was and no temporary file behind. The
// reasons are the user's words ("列“原料名称”第 3 行：…", "文件“…”不能保存：磁盘已满").

#include <span>
#include <string>
#include <vector>

#include "platform/grid/saveas/table.h"
#include "platform/runtime/value.h"

namespace dw::saveas {

// The runtime's save-as type numbers.
enum class SaveAsType : int { Text = 1, CSV = 2, WKS = 4, dBASE = 7, HTMLTable = 13 };

// Writes `table` to `path` as `type`: 1 on success, -1 on failure with the reason in `error`
// (cleared on success). `today` is the date a dBASE header records (the caller's clock).
// Thread contract: any thread; the table must not change while it is written.
int save_as(const Table& table, const std::string& path, SaveAsType type, bool headings,
            std::string& error, rt::Date today);
// The same for several tables, in order; Lotus and dBASE take exactly one (asserted).
int save_as(std::span<const Table> tables, const std::string& path, SaveAsType type, bool headings,
            std::string& error, rt::Date today);

// The bytes of each format, for the save above and for tests. An encoding fails on values
// beyond the format's limits: `error` says why and `bytes` is empty.
// Thread contract: a plain value type; the encoders may run on any thread.
struct Encoded {
    std::string bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};
Encoded encode_text(const Table& table, bool headings);
Encoded encode_csv(const Table& table, bool headings);
Encoded encode_wks(const Table& table, bool headings);
Encoded encode_dbf(const Table& table, rt::Date today);
Encoded encode_html(const Table& table, bool headings, const std::string& title);
// The text formats of several tables, joined as above.
Encoded encode_text(std::span<const Table> tables, bool headings);
Encoded encode_csv(std::span<const Table> tables, bool headings);
Encoded encode_html(std::span<const Table> tables, bool headings, const std::string& title);

// The dBASE field names of the columns, in column order (rules above).
std::vector<std::string> dbf_field_names(const std::vector<Column>& columns);

}  // namespace dw::saveas
