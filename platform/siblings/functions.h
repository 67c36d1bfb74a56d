#pragma once

// The application's global functions that the windows call: menu fitting, error and
// confirmation boxes, exit, grid data export and import, price units, number texts, nutrient
// formulas and the synchronisation of a plant's monthly raw-material records.
//
// Nutrient formulas (element_table.compute_string) name their component nutrients by code:
//
//     formula   := term { ("+" | "-") term }
//     term      := factor { ("*" | "/") factor }
//     factor    := number | reference | "(" formula ")" | "-" factor
//     reference := "{" ("E" | "e") digits "}"        the nutrient whose element_code is digits
//     number    := digits [ "." digits ]
//
// Blanks may stand between tokens; parentheses and signs nest at most 100 deep. Examples:
// "{E9}+{E10}" (methionine + cystine), "{E5}/{E6}" (calcium to phosphorus),
// "2.5+0.04*{E2}-0.03*{E4}". A component must be a stored nutrient (element_type 'L'): for a
// computed nutrient of the production sheet one of the plant's nutrient selection, so that the
// calculator grid holds its content column; for a prediction formula of the estimation sheet
// any stored nutrient of the plant's catalogue.
//
// Thread contract: UI thread only (they use the context's services and transaction).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/siblings/context.h"

namespace dw {
class Grid;
}

namespace sib {

// --- Frame and messages ------------------------------------------------------------------

// Fits the frame's menu to the active sheet's kind (1 data entry, 2 report, 3 work sheet).
// Answers 1, or -1 when no frame is open.
int setenableofmenu(Context& ctx, rt::Object* menu, int kind);
// Reports a database error: "错误" box with the code and the database's text. Answers 1.
int mivoerror(Context& ctx, long sqldbcode, std::string_view sqlerrtext);
// The whole action of an exit button: closes the active sheet (the active window unless it is
// the frame). Answers 1, or 0 when there was nothing to close. Called while a window is
// closing (from its close event), it closes nothing and, for a sheet, posts the frame's
// CloseAsheet; it answers 1.
int exit_mivo_system(Context& ctx);
// Asks to confirm the deletion of `item` (Yes/No, No preselected); 1 = delete.
int delrecyn(Context& ctx, std::string_view item);

// --- Grid data files ---------------------------------------------------------------------
// The data file of a grid is UTF-8 text: a header line with the column names, then one line
// per row, fields separated by TAB, a null written as an empty field. Inside a field a
// backslash, TAB, CR and LF are written as "\\", "\t", "\r" and "\n".

// Saves the grid to a file the user chooses ("数据存储"), in the type its name's extension
// names, as dwsavedataall offers them: TXT as the data file above (every row of the primary
// buffer, the file dwreaddata reads back), CSV, DBF, WKS and HTM through the grid's own save-as
// with the headings. Otherwise as dwsavedataall. Answers 1 saved, 0 cancelled or not replaced,
// -1 failed.
int dwsaveasdata(Context& ctx, dw::Grid& grid);
// A window's own check of a value typed or read into a cell of its grid: the decision of its
// itemchanged event without what the event does besides. `text` is the value as typed or as
// the file holds it; the row holds the other values of its line. True accepts.
using ItemCheck = std::function<bool(long row, int column, std::string_view text)>;

// Reads a data file the user chooses and appends its rows after the grid's rows. Lines end with
// LF, CR LF or CR; a byte-order mark is skipped. Columns are matched by the header's names
// (without regard to case); a header must name only columns of the grid, each once. A value
// passes what a value typed into its cell passes: the column's type and range
// (dw::Grid::typed_value), no more bytes than a char(n) column's n (counted in GBK, as the
// edit limit counts them), the column's validation rule (dw::Grid::passes_validation) and
// `check`, the window's own item check, at the row it fills. The whole file is checked before
// any row stays: a line that is not UTF-8 or holds a NUL byte, has the wrong number of fields or
// a value that fails adds nothing and is named in the message with its column. Reading needs
// memory of the order of the file. Answers the number of rows added, 0 cancelled, -1 failed.
int dwreaddata(Context& ctx, dw::Grid& grid, const ItemCheck& check = {});

// Saves the grid through its own save-as (dw::saveas::SaveAs) to a file the user chooses
// ("选择文件"), the format following the file name's extension after its last dot, without
// regard to case: TXT tab-separated text, CSV, DBF dBASE, WKS Lotus worksheet, HTM HTML table;
// `headings` writes the column headings. An existing file is replaced only after the user
// answers Yes to "文件存在，替换该文件 ？", and stays as it was when the save fails ("文件存储错误
// ！" with the reason on a second line) or the extension is none of the five (which is said).
// The date a dBASE file records is the context's today(). Answers 1 saved, 0 cancelled or not
// replaced, -1 failed.
int dwsavedataall(Context& ctx, dw::Grid& grid, bool headings);

// How a save command saves a grid: the title of its dialog, whether the headings are written,
// and the writer of the TXT type when it is not the grid's own text save-as (dwsaveasdata's
// data file).
struct GridSave {
    std::string_view title;
    bool headings = true;
    std::function<std::string(const dw::Grid&)> text;
};
// The common part of dwsavedataall and dwsaveasdata (results as theirs).
int save_grid_file(Context& ctx, dw::Grid& grid, const GridSave& how);
// The text of the warning after a failed save: "文件存储错误 ！", and the reason (what the
// writer or rt::not_saved_reason says) on a second line when there is one.
std::string not_saved_text(std::string_view reason);
// The grid's save-as type of a file name by its extension as above (1, 2, 7, 4, 13), 0 for
// any other extension or none.
int grid_file_type(std::string_view file_name);
// The save dialog's filter of the five types, in the order above.
std::string_view grid_file_filter();
// Whether the file at `path` may be written: true when there is none, else the answer to the
// replace question ("警告" / "文件存在，替换该文件 ？", Yes and No).
bool may_replace_file(Context& ctx, const std::string& path);

// The escaping of a field of a data file, and its reverse (false for a malformed escape).
std::string escape_field(std::string_view text);
bool unescape_field(std::string_view text, std::string& out);

// --- Units and number texts --------------------------------------------------------------

// Price per tonne of a price per `unit`: "吨" 1, "千克" 1000, "克" 1000000, "毫克" 1000000000;
// any other unit counts as 1, as the calculator grid's cost sum counts it.
double unit_factor(std::string_view unit);
// f such that a price per unit_a = a price per unit_b × f, i.e. factor(b) / factor(a).
double getvalfunit(std::string_view unit_a, std::string_view unit_b);
// The number with `decimals` decimals ("0.00" for 2), rounded half away from zero; a null
// gives "". Negative decimals count as 0.
std::string getdecstr(const rt::Value& value, int decimals);
std::string getdecstr(double value, int decimals);
// The text as a field of a column `width` characters wide in a line whose fields are separated
// by tabs with stops every `width` characters, the tab that ends the field included: cut to at
// most `width` - 1 GBK bytes (never inside a character) and padded with blanks to that length,
// so that the tab after it reaches the next stop, where the next column begins. A width of 1
// or less gives "".
std::string getlenstr(std::string_view text, int width);
// The current page and the page count from a report's page text ("第 2 页 共 5 页"); both stay
// as they were when the text has another form.
int getpageandpagecount(std::string_view text, int& page, int& pagecount);

// --- Nutrient formulas -------------------------------------------------------------------

// The next component reference in `text` from byte position `at` (0-based), looking at the
// first `len` bytes only: puts its code (decimal digits) into `code` and answers the position
// after the reference; -1 when no further reference stands in the text (malformed braces are
// skipped; check_formula tells whether a whole formula is sound).
int getfeedcode(std::string_view text, std::string& code, int at, int len);

// Answers the content column of a component nutrient code, or nullopt when the code names no
// usable component.
using ComponentColumn = std::function<std::optional<std::string>(long code)>;

struct FormulaTranslation {
    std::string expression;  // grid expression over the content columns
    std::string error;       // why it failed; empty on success
    std::vector<long> components;
    bool ok() const { return error.empty(); }
};

// Translates a formula into a grid expression, each reference replaced by its column name
// ("{E9}+{E10}" -> "ele_9 + ele_10"). Fails for a formula outside the grammar, an empty
// formula, or a component that `column_of` does not answer.
FormulaTranslation translate_formula(std::string_view formula, const ComponentColumn& column_of);

// The application's translation of a computed nutrient's formula for the calculator grid of
// the plant `ctx.cplant`: puts the expression into `expr` and the component codes, separated
// by commas, into `aux`; answers the number of components, or -1 (expr and aux emptied) when the
// formula cannot be translated. `n` is the calculator's running column number (not needed by
// this translation, which names columns).
int getrealstring(Context& ctx, int n, std::string_view formula, std::string& expr,
                  std::string& aux);
// The same translation over the components that `column_of` answers (for a sheet that works
// for its own plant, or over another set of nutrients).
int getrealstring(Context& ctx, int n, std::string_view formula, std::string& expr,
                  std::string& aux, const ComponentColumn& column_of);
// The component lookup getrealstring uses: a stored nutrient of the plant's selection list
// whose content column exists in material_table.
ComponentColumn plant_component_columns(Context& ctx, std::string plant);
// The lookup over the plant's whole catalogue: any stored nutrient (element_type 'L') of the
// plant's nutrient records whose content column exists in material_table, selected or not.
// The prediction formulas of the estimation sheet read nutrients the production sheet does not
// show (ash, for one).
ComponentColumn plant_catalogue_columns(Context& ctx, std::string plant);

// --- Monthly raw-material records --------------------------------------------------------

struct SyncResult {
    int code = 1;         // 1 done, -1 database error, -2 inconsistent slots
    std::string message;  // what went wrong, for the user
    bool ok() const { return code == 1; }
};

// Brings the plant's raw-material records of the month into step with its selection:
// - a month without a selection gets the selection of the nearest earlier month (or else the
//   latest month) that has one, with the same slot numbers;
// - a selected raw material without a record for the month gets a copy of its record from the
//   nearest other month of the plant, or else from the pseudo plant 'system' (month 0);
// - the selection's names and text codes follow the records (mode 1, before a read);
// - the prices and units of the selection are written into the month's records (mode 2, after
//   a save), and plant_retrievemat becomes false when a record changed.
// A raw material keeps its slot number in every month: when the month's selection gives a raw
// material another slot than another month does, or one slot to two raw materials, nothing is
// changed and code -2 names the conflict. Nothing is ever deleted. Runs inside the caller's
// transaction and neither commits nor rolls back.
SyncResult wf_synchronize_matmc(Context& ctx, std::string_view plant, int month, int mode);

}  // namespace sib
