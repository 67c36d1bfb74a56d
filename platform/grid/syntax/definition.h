#pragma once
// The grid definition model: what a definition text ("release 5; datawindow(...) table(...)
// text(...) column(...) ...") says, held as data. Read by parse_definition, written back by
// print_definition; Describe/Modify over it live in properties.h, named objects in dataobjects.h.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/strings.h"

namespace dw {

// A definition text that cannot be read: where (1-based line and column, counted in bytes) and
// what the parser expected there. Thrown by parse_definition. A plain value; any thread.
class SyntaxError : public std::runtime_error {
  public:
    SyntaxError(int line, int column, std::string expected);
    int line;
    int column;
    std::string expected;
};

// Case-insensitive (ASCII) comparison of names, as the grid matches every name.
using rt::iequals;
using rt::to_lower;

// One property value as written. `value` is the text after unescaping (`~"` -> `"`, `~t` -> TAB,
// ...). A property of a display object written as "<default>\t<expression>" holds the default in
// `value` and the expression text in `expression`. A parenthesised list (`by=("a","b")`, ...) is
// kept verbatim in `value` with `list` set. `quoted` records whether it was written in quotes so
// that the printer writes it back the same way.
struct PropertyValue {
    std::string value;
    std::string expression;
    bool quoted = false;
    bool list = false;
    // While a value is read: where in `value` its default ends and its expression begins (the
    // first separating TAB), npos when it has no expression part. Always npos once stored.
    std::size_t separator = std::string::npos;

    bool has_expression() const { return !expression.empty(); }
    bool operator==(const PropertyValue&) const = default;
};

// Properties in the order written, names matched without regard to case. Setting an existing
// name replaces its value in place; a new name is appended. Plain data: readable from several
// threads while nobody changes it.
class PropertyList {
  public:
    using Item = std::pair<std::string, PropertyValue>;

    const PropertyValue* find(std::string_view name) const;
    PropertyValue* find(std::string_view name);
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // The value (default part) of a property, or `fallback` when absent.
    std::string get(std::string_view name, std::string_view fallback = "") const;
    // Integer value of a property (leading sign and digits), or `fallback` when absent/not numeric.
    long long get_long(std::string_view name, long long fallback = 0) const;
    void set(std::string_view name, PropertyValue v);
    void set(std::string_view name, std::string value, bool quoted = true);
    bool erase(std::string_view name);
    void reserve(size_t n) { items_.reserve(n); }

    const std::vector<Item>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    bool operator==(const PropertyList& o) const { return items_ == o.items_; }

  private:
    static uint64_t name_bit(std::string_view name);

    std::vector<Item> items_;
    uint64_t names_seen_ = 0;  // one bit per name hash: a clear bit means "not present"
};

// The data type of a table column as written: "char(30)", "long", "decimal(4)", "number",
// "date", "datetime", "time", "real", "ulong", "int", ...
struct ColumnType {
    enum class Kind { Char, Long, Decimal, Number, Real, Date, DateTime, Time, Other };
    Kind kind = Kind::Other;
    int size = 0;      // char(n): n; decimal(n): n decimals; 0 otherwise
    std::string text;  // as written, lower case ("char(30)")

    static ColumnType parse(std::string_view text);
    bool operator==(const ColumnType&) const = default;
};

// One entry of a code table (`values="display\tdata/display\tdata/"`).
struct ValueItem {
    std::string display;
    std::string data;
    bool operator==(const ValueItem&) const = default;
};

// One column of the table section (`column=(type=... name=... dbname=...)`). `id` is its 1-based
// position. Properties the model does not know are kept in `extra`.
struct Column {
    int id = 0;
    std::string name;
    std::string dbname;  // "table.column" as written; empty for a computed column
    ColumnType type;
    bool key = false;
    bool updatable = false;          // update=yes
    bool updatewhereclause = false;  // updatewhereclause=yes
    std::optional<std::string> initial;
    std::string validation;      // validation rule expression, empty when none
    std::string validation_msg;  // validationmsg
    std::vector<ValueItem> values;
    PropertyList extra;

    bool operator==(const Column&) const = default;
};

// A retrieval argument (`arguments=(("pname", string), ...)`); type as written, lower case:
// string, number, date, datetime, time, ...
struct Argument {
    std::string name;
    std::string type;
    bool operator==(const Argument&) const = default;
};

// The table section: the columns and the retrieve and update properties.
struct Table {
    std::vector<Column> columns;
    std::string retrieve;      // as written (SQL text or a PBSELECT( ... ) query description)
    std::string update_table;  // update="..."; empty when the grid is not updatable
    int update_where = 0;      // 0 key, 1 key + updatable, 2 key + modified
    bool update_key_in_place = false;
    std::vector<Argument> arguments;
    PropertyList extra;  // sort=, procedure=, ... kept as written

    bool operator==(const Table&) const = default;
};

// A band (`header(...)`, `detail(...)`, `summary(...)`, `footer(...)`, `group(...)`) or a display
// object (`text(...)`, `column(...)`, `compute(...)`, `report(...)`, `line(...)`, ...): its kind,
// lower case, and its properties. For display objects every property but `expression` may carry
// an expression ("<default>\t<expression>").
struct Element {
    std::string kind;
    PropertyList props;

    std::string name() const { return props.get("name"); }
    std::string band() const { return props.get("band"); }
    long long x() const { return props.get_long("x"); }
    bool operator==(const Element&) const = default;
};

// A whole definition. Lookups match names without regard to case.
// Plain data: safe to read from several threads while nobody modifies it.
class Definition {
  public:
    int release = 5;
    PropertyList settings;       // datawindow(...): units, color, processing, print.*, ...
    std::vector<Element> bands;  // header, summary, footer, detail, group ... in written order
    Table table;
    std::vector<Element> objects;   // display objects in written order
    std::vector<Element> sections;  // other sections (sparse, htmltable, crosstab, ...) as written

    // Table column by name or 1-based number; null when there is none.
    const Column* column(std::string_view name) const;
    const Column* column(int id) const;
    Column* column(std::string_view name);
    // Display object by name; null when none. The display object of a table column is the
    // `column(...)` object whose name is the column's name or whose id is its number.
    const Element* object(std::string_view name) const;
    Element* object(std::string_view name);
    const Element* column_object(int id) const;
    const Element* band(std::string_view kind) const;
    Element* band(std::string_view kind);

    // The SQL the grid retrieves with: the retrieve text itself, or the SQL built from a query
    // description (arguments as `:name` host variables). Throws SyntaxError for a broken query
    // description.
    std::string select_sql() const;

    bool operator==(const Definition&) const = default;
};

// Reads a definition text. Throws SyntaxError naming line, column and what was expected.
Definition parse_definition(std::string_view text);

// Writes a definition in the notation parse_definition reads (parse(print(d)) == d).
std::string print_definition(const Definition& d);

// Quotes text for a definition or a Modify string so that it reads back as the same text: `~`
// -> `~~`, `"` -> `~"`, CR -> `~r`, LF -> `~n`, TAB and every other control character -> `~x`
// with two hex digits (a TAB of the text is never taken for the separator of an expression),
// and surrounds it with double quotes.
std::string quote(std::string_view text);
// The escaping of quote() without the surrounding quotes.
std::string escape(std::string_view text);
// True when `name` can stand as an identifier in a definition or SQL: a letter or underscore,
// then letters, digits or underscores, at most 128 characters.
bool is_identifier(std::string_view name);

}  // namespace dw
