#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/office/connect.h"
#include "platform/office/package.h"
#include "platform/office/property.h"
#include "platform/runtime/value.h"

// The Excel automation substitute (namespace office::excel): the objects, methods and properties the Excel exports call,
// over an in-memory workbook loaded from and saved as .xlsx (SpreadsheetML in an OOXML package).
//
// Naming: members that stand for Excel's automation members keep Excel's casing. Objects are
// reached by calls (Application(), Workbooks(), Worksheets(n), Cells(r, c), Rows(r), Range(a),
// Borders(i), Interior()); properties that the exports set are members taking an assignment
// (Visible, LineStyle, ColorIndex, and a cell's value by assigning to Cells(r, c)). The runtime
// matches member names without regard to case, so an export's `workbooks.add` is Workbooks().Add.
// Everything else (what tests and the save code read of the model) is snake_case.
//
// Errors: a call Excel would reject (no such worksheet, a cell outside the sheet, a malformed
// address, a border index or line style Excel does not know, a template that is missing or not a
// workbook, a save that cannot be written) throws rt::RuntimeError naming the call and the cause.
//
// Thread contract: every object here belongs to the UI thread.

namespace office::excel {

class Workbook;
class Worksheet;
class Application;

// A rectangle of cells, 1-based and inclusive.
struct CellArea {
    int first_row = 1, first_col = 1, last_row = 1, last_col = 1;
    bool contains(int r, int c) const {
        return r >= first_row && r <= last_row && c >= first_col && c <= last_col;
    }
    friend bool operator==(const CellArea&, const CellArea&) = default;
};

inline constexpr int max_rows = 1048576;
inline constexpr int max_cols = 16384;

// "A" -> 1, "AB" -> 28 (any case); 0 when the text is not a column name within the sheet.
int column_number(std::string_view letters);
// 1 -> "A", 28 -> "AB".
std::string column_name(int col);
// "b8:e21", "B8", "$A$3:$F$11" (any case) -> the area; nullopt when malformed or outside the
// sheet. A reversed area ("e21:b8") is normalised.
std::optional<CellArea> parse_area(std::string_view address);
// "B8:E21" ("B8" for a single cell).
std::string area_name(const CellArea& a);

// --- The in-memory model --------------------------------------------------------------------

// One cell as the file holds it. Cells written by the exports are always Text.
struct CellData {
    enum class Type { Empty, Text, Number, Boolean, Error, Formula };
    Type type = Type::Empty;
    // Text: the string. Number/Boolean/Error: the value as the file writes it ("12.5", "1",
    // "#N/A"). Formula: the cached value as text.
    std::string value;
    std::string formula_xml;  // Formula: the <f> element as it was read, written back unchanged
    std::string cached_type;  // Formula: the t attribute of the cached value ("str", "b", ...)
    int style = 0;            // index into the workbook's cell formats (cellXfs)
};

// One row: its cells and its own formatting.
struct RowData {
    std::map<int, CellData> cells;  // column -> cell
    std::optional<double> height;   // points
    bool custom_height = false;
    std::optional<int> style;  // the row's own format (written with customFormat="1")
    bool hidden = false;
    std::vector<std::pair<std::string, std::string>> other_attributes;  // kept as read
};

// One <col> range: widths in Excel's character units.
struct ColumnData {
    int min = 1, max = 1;
    std::optional<double> width;
    std::optional<int> style;
    bool custom_width = false;
    bool hidden = false;
    std::vector<std::pair<std::string, std::string>> other_attributes;
};

// The four sides of a cell's border, each the SpreadsheetML style name ("thin", "medium", ...)
// or "" for none.
struct CellBorder {
    std::string left, right, top, bottom;
    friend bool operator==(const CellBorder&, const CellBorder&) = default;
};

enum class BorderSide { Left, Right, Top, Bottom };

// The workbook's cell formats (xl/styles.xml), kept as read so that the template's fonts, number
// formats, alignments, borders and fills survive; a border or fill set on a cell clones the
// cell's format into a new record (shared between cells that had the same format and got the
// same change).
class StyleSheet {
  public:
    StyleSheet();  // a minimal stylesheet: one font, no fill, no border, one cell format
    StyleSheet(StyleSheet&&) noexcept;
    StyleSheet& operator=(StyleSheet&&) noexcept;
    ~StyleSheet();
    // Throws rt::RuntimeError ("<where>: ...") when the XML does not parse or has no cellXfs.
    static StyleSheet parse(std::string_view xml, const std::string& where);
    std::string to_xml() const;

    int format_count() const;
    // The format index that is `xf` with one side of its border set to `style` ("" clears it).
    int with_border_side(int xf, BorderSide side, std::string_view style);
    // The format index that is `xf` with a solid fill of palette colour `color_index` (Excel's
    // ColorIndex 1..56), or with no fill when nullopt.
    int with_fill(int xf, std::optional<int> color_index);

    CellBorder border_of(int xf) const;
    // The palette colour index (1..56) of a solid fill, nullopt for none or another colour.
    std::optional<int> fill_color_index(int xf) const;
    std::string font_name(int xf) const;
    bool font_bold(int xf) const;

  private:
    pugi::xml_node format(int xf) const;
    int add_format(pugi::xml_node like, const char* id_attr, int id, const char* apply_attr);
    int append_unique(const char* collection, const char* item, pugi::xml_node model);

    std::unique_ptr<pugi::xml_document> doc_;
    std::map<std::pair<int, std::string>, int> derived_;  // (xf, change) -> xf
};

// --- Automation proxies ---------------------------------------------------------------------

// Cells(r, c): assign a value to set the cell. Every value is stored as text, never as a
// formula or number ("=1+1" and "0012" stay the strings they are); a number or date is written
// as its runtime text (rt::String). A null clears the cell's value and keeps its format.
class CellRef {
  public:
    CellRef(Worksheet& sheet, int row, int col) : sheet_(&sheet), row_(row), col_(col) {}
    CellRef& operator=(const rt::Value& v);
    // The cell's value as text ("" when empty).
    std::string text() const;
    int row() const { return row_; }
    int column() const { return col_; }

  private:
    Worksheet* sheet_;
    int row_, col_;
};

// Rows(r).
class RowRef {
  public:
    RowRef(Worksheet& sheet, int row) : sheet_(&sheet), row_(row) {}
    // Inserts a new row at r: row r and every row below move down by one. The new row takes
    // the formatting (height and every cell's format, no values) of the row it pushes down.
    void Insert();

  private:
    Worksheet* sheet_;
    int row_;
};

// Range(a).Borders(i): `LineStyle = 1` draws that border of the range as a continuous line.
class BorderRef {
  public:
    // Excel's border indexes: 7 left edge, 8 top edge, 9 bottom edge, 10 right edge, 11 inside
    // vertical, 12 inside horizontal. Line styles: 1 continuous, -4115 dash, -4118 dot,
    // -4119 double, 4 dash-dot, 5 dash-dot-dot, 13 slant dash-dot, -4142 none. Set only.
    BorderRef(Worksheet& sheet, CellArea area, int index);
    BorderRef(const BorderRef&) = default;
    BorderRef& operator=(const BorderRef&) = delete;

    Property<int> LineStyle;
};

// Range(a).Interior(): `ColorIndex = n` fills every cell of the range with palette colour n
// (1..56); -4142 (xlColorIndexNone) removes the fill. Set only.
class InteriorRef {
  public:
    InteriorRef(Worksheet& sheet, CellArea area);
    InteriorRef(const InteriorRef&) = default;
    InteriorRef& operator=(const InteriorRef&) = delete;

    Property<int> ColorIndex;
};

// Range(a).
class RangeRef {
  public:
    RangeRef(Worksheet& sheet, CellArea area) : sheet_(&sheet), area_(area) {}
    // Throws rt::RuntimeError for an index outside 7..12.
    BorderRef Borders(int index) const;
    InteriorRef Interior() const { return InteriorRef(*sheet_, area_); }
    const CellArea& area() const { return area_; }

  private:
    Worksheet* sheet_;
    CellArea area_;
};

// --- Worksheet, workbook, application -------------------------------------------------------

// One worksheet of a workbook: its rows and cells, column widths, merged cells, and the parts of
// its XML this model does not interpret (views, page setup, margins, ...), kept as read.
class Worksheet {
  public:
    Worksheet(Workbook& book, std::string name);

    // Cells(row, column), 1-based; throws rt::RuntimeError outside the sheet.
    CellRef Cells(int row, int col);
    RowRef Rows(int row);
    // Range("b8:e21"); throws rt::RuntimeError for an address that is not one.
    RangeRef Range(std::string_view address);
    const std::string& Name() const { return name_; }

    // --- model ---
    Workbook& workbook() const { return *book_; }
    const CellData* cell(int row, int col) const;
    // The cell's value as text ("" when empty or absent).
    std::string text(int row, int col) const;
    // The cell's format index: its own, else its row's, else its column's, else 0.
    int style_of(int row, int col) const;
    CellBorder border(int row, int col) const;
    std::optional<int> fill_color_index(int row, int col) const;
    const RowData* row(int row) const;
    std::optional<double> row_height(int row) const;
    std::optional<double> column_width(int col) const;
    const std::vector<CellArea>& merged() const { return merged_; }
    // The last row that has a row record or a cell (0 for an empty sheet).
    int last_row() const;
    // The area that holds every cell (nullopt for a sheet without cells).
    std::optional<CellArea> used_area() const;

    // The cell, created (with the format of its row or column) when absent.
    CellData& cell_for_write(int row, int col);
    void set_text(int row, int col, std::optional<std::string> text);
    void insert_row(int row);
    void set_border(const CellArea& area, int index, std::string_view style);
    void set_fill(const CellArea& area, std::optional<int> color_index);

    std::map<int, RowData>& rows() { return rows_; }
    const std::map<int, RowData>& rows() const { return rows_; }
    std::vector<ColumnData>& columns() { return columns_; }
    const std::vector<ColumnData>& columns() const { return columns_; }
    std::vector<CellArea>& merged() { return merged_; }

    // What the xlsx reader keeps for the writer.
    struct Xml {
        std::string part;  // "xl/worksheets/sheet1.xml"
        std::vector<std::pair<std::string, std::string>> root_attributes;
        // Child elements of <worksheet> other than dimension, cols, sheetData and mergeCells,
        // with their names, in file order; `after_data` tells which side of sheetData they were.
        struct Element {
            std::string name;
            std::string xml;
            bool after_data;
        };
        std::vector<Element> elements;
    } xml;

  private:
    Workbook* book_;
    std::string name_;
    std::map<int, RowData> rows_;
    std::vector<ColumnData> columns_;
    std::vector<CellArea> merged_;
};

// A workbook: its worksheets in order, its formats, and the package it came from (every part the
// model does not rewrite is saved as it was).
class Workbook {
  public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Worksheets(n), 1-based, in the order of the workbook's tabs; throws rt::RuntimeError when
    // there is no such worksheet. By name: matched without regard to case.
    Worksheet& Worksheets(int index);
    Worksheet& Worksheets(std::string_view name);
    // Writes the workbook as .xlsx under exactly `filename` (whatever its extension), through a
    // temporary file in the target folder; throws rt::RuntimeError when it cannot be written.
    void SaveAs(const std::string& filename);

    // --- model ---
    int worksheet_count() const { return static_cast<int>(sheets_.size()); }
    const Worksheet& worksheet(int index) const {
        return *sheets_.at(static_cast<std::size_t>(index - 1));
    }
    Worksheet& add_worksheet(std::string name);
    StyleSheet& styles() { return styles_; }
    const StyleSheet& styles() const { return styles_; }
    Package& package() { return package_; }
    const Package& package() const { return package_; }
    // Where the workbook came from (the template's path) and where it was last saved ("").
    const std::string& template_path() const { return template_path_; }
    const std::string& saved_path() const { return saved_path_; }
    void set_template_path(std::string p) { template_path_ = std::move(p); }

    std::string workbook_part = "xl/workbook.xml";
    std::string styles_part = "xl/styles.xml";

  private:
    Package package_;
    StyleSheet styles_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::string template_path_;
    std::string saved_path_;
};

// Reads an .xlsx/.xltx package into a workbook. Throws rt::RuntimeError naming the package and,
// for a part that is wrong, the part and where in it ("xl/worksheets/sheet1.xml: row 3: ...").
std::unique_ptr<Workbook> load_workbook(Package package);
std::unique_ptr<Workbook> load_workbook_file(const std::string& path);
// The package of a workbook, ready to be written: every sheet, the shared strings, the styles,
// the content types (workbook as a .xlsx workbook, not a template).
Package save_workbook(const Workbook& book);

// Application.Workbooks().
class WorkbooksCollection {
  public:
    // A new workbook made from the template file (its path as the exports build it: '\' taken as
    // '/', each component found without regard to case). The template file is never written.
    // Throws rt::RuntimeError when the file is missing or is not a workbook.
    Workbook& Add(std::string_view template_path);
    int Count() const { return static_cast<int>(books_.size()); }
    Workbook& Item(int index);  // 1-based

  private:
    friend class Application;
    std::vector<std::unique_ptr<Workbook>> books_;
};

// The application object of one started Excel instance. It outlives the automation object that
// started it, as a server application stays open after the export lets go of it; tests find the
// instances through started().
class Application {
  public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    WorkbooksCollection& Workbooks() { return workbooks_; }
    // Application.Visible; false until set.
    Property<bool> Visible;

    // The instances of the current office::State started and not quit, oldest first.
    static const std::vector<std::shared_ptr<Application>>& started();
    // A new instance, recorded in the current State (AutomationObject::ConnectToNewObject).
    static std::shared_ptr<Application> start();
    // Ends this instance as closing the server would: its workbooks go unsaved and it leaves
    // the list of started instances.
    void quit();
    static constexpr const char* not_connected =
        "Excel: Application: 没有连接到 Excel";

  private:
    WorkbooksCollection workbooks_;
    bool visible_ = false;
};

// The exports' automation object (`wappobject`) for Excel.
class Object : public AutomationObject<Application, Server::Excel> {};

}  // namespace office::excel
