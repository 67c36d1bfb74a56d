#pragma once

// The row buffers of a grid: the primary, filter and delete buffers with row and item status
// and the values as retrieved (originals), and the column facts the buffers need.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dw {

// The three buffers a row can be in. The numbers are those the dberror event passes.
enum class Buffer : int { Primary = 0, Delete = 1, Filter = 2 };

// Row and item status as Update reads them.
enum class RowStatus : int { NotModified = 0, DataModified = 1, New = 2, NewModified = 3 };

// A table column of a grid: what storing, converting and writing back a value needs.
// Thread contract: a plain value type.
struct ColumnSpec {
    std::string name;  // as the definition spells it; matched without regard to case
    rt::Kind kind = rt::Kind::String;
    int char_length = 0;  // n of char(n), 0 otherwise
    std::string dbname;   // "table.column" or "column"
    bool updatable = false;
    bool key = false;
    bool where_clause = true;  // updatewhereclause
    std::string initial;       // initial value text as the definition gives it ("" none)
    std::string validation;    // validation rule expression ("" none)
    int decimals = -1;         // n of decimal(n): digits after the point; -1 otherwise

    // The database column without its table prefix.
    std::string db_column() const;
};

// Converts a value to the column's kind as SetItem does: numbers between long and decimal
// (a decimal into a long column rounds half away from zero), a Date into a DateTime column,
// null of any kind to the column's null. Returns false (and leaves `out`) when the value cannot
// go into the column (text into a number column, a number into a text column, ...).
bool convert_to_column(const ColumnSpec& col, const rt::Value& in, rt::Value& out);

// The typed value of an edit text or an initial value text: "" is null, numbers must be
// numbers, dates "yyyy-mm-dd". Returns false when the text is not of the column's type.
bool parse_for_column(const ColumnSpec& col, std::string_view text, rt::Value& out);

// Whether a number lies within the column's type: a decimal(n) column holds 18 digits, n of them
// after the point, so its values lie below 10^(18-n) in magnitude; any number column holds only
// finite values. True for a null and for values of other kinds.
bool number_fits(const ColumnSpec& col, const rt::Value& value);

// The value a new row gets in the column from its initial value text: "" gives null,
// "null" null, a text between single quotes the text inside them.
rt::Value initial_value(const ColumnSpec& col);

// One row: current values, originals (as retrieved or as of the last successful update),
// item flags, row status and the selection flag.
// Thread contract: owned by one RowBuffers, UI thread.
struct Row {
    std::vector<rt::Value> values;
    std::vector<rt::Value> originals;
    std::vector<uint8_t> item_modified;
    RowStatus status = RowStatus::NotModified;
    bool selected = false;

    explicit Row(size_t columns);
    bool is_new() const { return status == RowStatus::New || status == RowStatus::NewModified; }
    // Sets a value (already of the column's kind). When it differs from the current one the item
    // is marked modified and the row becomes DataModified / NewModified. Returns true on a change.
    bool set(size_t column, rt::Value v);
    // Row and item flags cleared, originals taken from the current values.
    void reset_update();
};

// The primary, filter and delete buffers of one set of rows. Shared by every grid that shares
// the data (ShareData). Row numbers are 1-based. `version` counts every change of a value or
// of the rows of the primary buffer, so caches of computed values can tell they are stale.
// Thread contract: UI thread.
class RowBuffers {
  public:
    explicit RowBuffers(size_t columns) : columns_(columns) {}

    size_t columns() const { return columns_; }
    std::vector<std::unique_ptr<Row>>& rows(Buffer b);
    const std::vector<std::unique_ptr<Row>>& rows(Buffer b) const;
    long count(Buffer b) const { return static_cast<long>(rows(b).size()); }
    bool valid(Buffer b, long row) const { return row >= 1 && row <= count(b); }
    // Throws rt::RuntimeError for a row that does not exist.
    Row& at(Buffer b, long row);
    const Row& at(Buffer b, long row) const;

    // Inserts before `before` (0 or past the end appends); answers the new row's number.
    long insert(Buffer b, long before, std::unique_ptr<Row> row);
    std::unique_ptr<Row> take(Buffer b, long row);
    // Rows of the primary and filter buffers whose row status is not NotModified, plus New ones
    // excluded: the runtime's modified_count counts DataModified and NewModified rows.
    long modified_count() const;
    void clear();

    uint64_t version() const { return version_; }
    void touch() { ++version_; }

  private:
    size_t columns_;
    std::vector<std::unique_ptr<Row>> primary_, filter_, delete_;
    uint64_t version_ = 0;
};

std::string_view buffer_name(Buffer b);

}  // namespace dw
