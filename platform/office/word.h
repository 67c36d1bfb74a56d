#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/office/connect.h"
#include "platform/office/property.h"
#include "platform/office/word_model.h"
#include "platform/runtime/value.h"

// The Word automation substitute (namespace office::word): exactly the objects, methods and
// properties the Word exports call, over the in-memory document model of word_model.h, loaded
// from and saved as .docx (docx.h). Its sources: word_formats.cpp (fonts, paragraph formats,
// borders, shading, cell splits), word_moves.cpp (the selection and its moves),
// word_editing.cpp (typing, pasting, rows and breaks), word_ranges.cpp (ranges and their
// conversion into tables), word_documents.cpp (documents and the application).
//
// Naming: members standing for Word's automation members keep Word's casing (Documents, Add,
// Item, ActiveDocument, Selection, GoTo, MoveRight, ...). Objects are reached by calls
// (Application(), Documents(), Selection(), Font(), Cells(), Borders(), Item(-3), Shading(),
// Paragraphs(), Last(), Range()); properties the exports set are members taking an assignment
// (`sel.Font().Name = "楷体"`, `sel.Cells().Borders().Item(-3).LineStyle = 0`). The runtime
// matches member names without regard to case, so the exports' `moveright` is MoveRight.
//
// Errors: a call Word would reject (no such table, a template that is missing or not a
// document, a unit or argument value Word does not take here, a table operation outside a
// table, a save that cannot be written) throws rt::RuntimeError naming the call.
//
// Thread contract: every object here belongs to the UI thread.

namespace office::word {

class Document;
class Application;

// Word's argument values used by the exports.
namespace wd {
inline constexpr int Character = 1;  // unit
inline constexpr int Line = 5;       // unit
inline constexpr int Story = 6;      // unit
inline constexpr int Cell = 12;      // unit
inline constexpr int GoToTable = 2;
inline constexpr int GoToAbsolute = 1;
inline constexpr int CollapseStart = 1;
inline constexpr int CollapseEnd = 0;
inline constexpr int PageBreak = 7;
inline constexpr int BorderTop = -1;
inline constexpr int BorderLeft = -2;
inline constexpr int BorderBottom = -3;
inline constexpr int BorderRight = -4;
inline constexpr int SeparateByTabs = 1;
}  // namespace wd

// A place in the document: a body paragraph (row < 0) or a paragraph of a table cell, and a
// byte offset into that paragraph's text. `end_mark` is the place behind a table's last row,
// still inside the table (the place a cell move past the last cell reaches).
struct Position {
    std::size_t block = 0;
    int row = -1, cell = -1;
    std::size_t para = 0;
    std::size_t offset = 0;
    bool end_mark = false;
    bool in_table() const { return row >= 0; }
    friend bool operator==(const Position&, const Position&) = default;
};

class Selection;

// Selection.Font: sets the character format of the selected text and of what is typed next.
class FontRef {
  public:
    explicit FontRef(Selection& sel);
    // Name: the font for Chinese text; a name of ASCII characters only ("Arial") also sets the
    // Latin fonts. NameAscii: the Latin font. NameOther: the font of other non-Chinese text.
    Property<std::string> Name, NameAscii, NameOther;
    Property<long> Bold, ColorIndex;  // Bold: non-zero is bold
    Property<double> Size;            // points
};

// Selection.ParagraphFormat: the alignment (0 left, 1 centred, 2 right, 3 justified) of every
// paragraph the selection touches (of every selected cell for a cell selection).
class ParagraphFormatRef {
  public:
    explicit ParagraphFormatRef(Selection& sel);
    Property<long> Alignment;
};

// Selection.Cells.Borders.Item(i): one edge of every selected cell.
class BorderRef {
  public:
    BorderRef(Selection& sel, int index);
    Property<long> LineStyle;  // 0 none, 1 single
};

class BordersRef {
  public:
    explicit BordersRef(Selection& sel) : sel_(&sel) {}
    // -1 top, -2 left, -3 bottom, -4 right (Word's wdBorder values).
    BorderRef Item(int index) const;

  private:
    Selection* sel_;
};

class ShadingRef {
  public:
    explicit ShadingRef(Selection& sel);
    Property<long> BackgroundPatternColorIndex;
};

class CellsRef {
  public:
    explicit CellsRef(Selection& sel) : sel_(&sel) {}
    // Splits every selected cell into `rows` rows (only 1 is supported) of `columns` cells
    // of equal width. The first cell keeps the text; the others are empty with the same
    // borders, shading and paragraph format. Afterwards every cell the split made is selected.
    void Split(int rows, int columns);
    BordersRef Borders() const { return BordersRef(*sel_); }
    ShadingRef Shading() const { return ShadingRef(*sel_); }

  private:
    Selection* sel_;
};

// The selection of a document, with the rules the exports depend on. Each rule is decided once
// here.
//
// Kinds: a caret (collapsed), a text span inside one paragraph or one cell, or a set of whole
// cells of one table (SelectColumn, SelectRow, Cells.Split, InsertRows).
//
// - A new document's selection is a caret at the start of its first paragraph (the template's
//   title line), or in the first cell when the body starts with a table.
// - GoTo(2, 1, n, name): a caret at the start of the first paragraph of the first cell of the
//   n-th table, counting all tables of the body. No such table: RuntimeError.
// - MoveRight(12, n) / MoveLeft(12, n): cell moves in reading order (along the row, then on
//   into the first cell of the next row). The cell reached has its whole content selected, so
//   that TypeText replaces it; an empty cell gives a caret in it. From a selection of several
//   cells the first step goes to the first (top-left) selected cell and every further step on
//   from there; from one cell or a caret every step counts from that cell. A move past the
//   table's last cell stops on the table's end mark (behind the last row); a move to the left
//   stops at the first cell. Outside a table a cell move does nothing and answers 0. The answer
//   is the number of steps made.
// - MoveRight() / MoveRight(1, n): character moves. A text span or cell selection first
//   collapses to its end (that counts as one step). From the end of a cell's text the caret goes
//   to the start of the next cell; from the end of a row's last cell to the start of the first
//   cell of the next row; from the end of the table's last cell onto the end mark, where it
//   stays. In the body it walks into the next paragraph or the first cell of a following table.
//   MoveLeft(1, n) is the mirror image. With extend non-zero the far end moves and the
//   selection keeps its anchor (within one paragraph).
// - MoveDown(5, n): line moves; a body paragraph is one line and a table row is one line. A
//   selection starts from its last line. In a row the caret keeps its cell index (cut to the
//   row's cells); a run past the last line puts the caret at the end of the document.
// - HomeKey(5) / EndKey(5, extend): start / end of the current paragraph; with extend non-zero
//   (the exports pass 2) the span from the anchor is selected. HomeKey(6) / EndKey(6): start /
//   end of the document.
// - SelectColumn(): the cell of the same index in every row that has one. SelectRow(): every
//   cell of the row. Outside a table: RuntimeError.
// - InsertRows(n): n rows go above the row holding the selection (its first row for a cell
//   selection); on the end mark they go below the last row. Each new row copies the cell
//   structure of the row directly above the place it goes (its cell count, widths, borders,
//   shading, paragraph alignment and mark font), with no text; at the top of the table, of the
//   row below. All the new rows become the selection. Outside a table: RuntimeError.
//   So MoveRight() from the end of a row's last cell followed by InsertRows(1) and Collapse(1)
//   leaves the caret in cell 1 of a new empty row directly below the row just written.
// - Collapse(1): a caret at the start of the selection; Collapse(0) at its end.
// - TypeText(text): the selected text (or the text of every selected cell) is removed and the
//   text inserted; for several cells it goes into the first one. The caret ends after the text,
//   in the same cell. CR, LF and CR LF each end a paragraph (within the cell). A null text types
//   nothing and leaves the selection as it is.
// - TypeParagraph(): a paragraph break at the caret; the new paragraph keeps the alignment and
//   takes the typing format.
// - Paste(): TypeText of the office clipboard's text.
// - InsertBreak(7): a page break at the caret: the rest of the paragraph moves into a new
//   paragraph that starts a page, and the caret goes to its start.
// - Font / ParagraphFormat: a caret changes the format of what is typed next (and the mark of
//   an empty paragraph); a span or cell selection changes its text too. Any move takes the
//   typing format from the text at the new place.
class Selection {
  public:
    explicit Selection(Document& doc);

    bool GoTo(int what, int which, int count, std::string_view name = "");
    long MoveRight(int unit = wd::Character, int count = 1, int extend = 0);
    long MoveLeft(int unit = wd::Character, int count = 1, int extend = 0);
    long MoveDown(int unit = wd::Line, int count = 1, int extend = 0);
    long HomeKey(int unit = wd::Line, int extend = 0);
    long EndKey(int unit = wd::Line, int extend = 0);
    void SelectColumn();
    void SelectRow();
    void InsertRows(int count = 1);
    void Collapse(int direction = wd::CollapseStart);
    void TypeText(std::string_view text);
    void TypeText(const rt::Value& text);
    void TypeText(const std::string& text) { TypeText(std::string_view(text)); }
    void TypeText(const char* text) { TypeText(std::string_view(text)); }
    void TypeParagraph();
    void InsertBreak(int type = wd::PageBreak);
    void Paste();

    FontRef Font() { return FontRef(*this); }
    ParagraphFormatRef ParagraphFormat() { return ParagraphFormatRef(*this); }
    CellsRef Cells() { return CellsRef(*this); }

    // --- What tests and the model's own code read ---------------------------------------
    enum class Kind { Caret, Text, Cells };
    Kind kind() const;
    const Position& anchor() const { return anchor_; }
    const Position& active() const { return active_; }
    // Cell selection: the (row, cell) pairs in reading order.
    const std::vector<std::pair<int, int>>& cells() const { return cells_; }
    // The selected text ("" for a caret; cell texts joined by '\t' for cells).
    std::string text() const;
    // Puts a caret at a place (used by documents when they change under the selection).
    void set_caret(const Position& pos);
    void select_cells(std::size_t block, std::vector<std::pair<int, int>> cells);

  private:
    friend class FontRef;
    friend class ParagraphFormatRef;
    friend class BorderRef;
    friend class ShadingRef;
    friend class CellsRef;
    friend class Document;
    friend class Range;

    DocumentModel& model() const;
    Paragraph& para(const Position& p) const;
    std::vector<Paragraph>* container(const Position& p) const;  // a cell's paragraphs
    Table* table_of(const Position& p) const;
    void select_cell(std::size_t block, int row, int cell);
    bool cell_step_right(std::size_t block, int& row, int& cell, bool& end) const;
    long char_right(int count, int extend);
    long char_left(int count, int extend);
    void delete_selection();
    void insert_text(std::string_view text);
    void split_paragraph_at_caret(bool page_break);
    template <class F>
    void for_each_selected_paragraph(F f);
    // Applies a run format change to the selected text, to the mark of each paragraph that is
    // empty or wholly selected, and to what is typed next.
    template <class F>
    void format_font(F f);
    std::vector<Cell*> selected_cells();
    void take_typing_format();

    Document* doc_;
    Position anchor_, active_;
    bool cells_mode_ = false;
    std::size_t cells_block_ = 0;
    std::vector<std::pair<int, int>> cells_;
    RunFormat typing_;
};

// Table.Rows: every row of a table.
class RowsRef {
  public:
    RowsRef(Document& doc, std::uint64_t table_id);
    // True: the rows are heading rows, repeated at the top of every page the table runs onto
    // (the exports set it on a table of heading rows alone, before rows join it); false: they
    // are not. Reads the first row's. The table gone from the document: RuntimeError.
    Property<bool> HeadingFormat;
};

// A table of a document, as Range.ConvertToTable answers it; it finds its table again by the
// table's first cell.
class TableRef {
  public:
    TableRef(Document& doc, std::uint64_t table_id) : doc_(&doc), id_(table_id) {}
    RowsRef Rows() const;
    // The id of the first paragraph of the table's first cell.
    std::uint64_t id() const { return id_; }

  private:
    Document* doc_;
    std::uint64_t id_;
};

// A live span of body paragraphs (Paragraphs.Last.Range): text inserted inside it, the paste
// into its last paragraph included, grows it.
struct RangeSpan {
    std::uint64_t first_id = 0, last_id = 0;
};

// Document.Paragraphs.Last.Range (and any range of whole body paragraphs).
class Range {
  public:
    Range(Document& doc, std::shared_ptr<RangeSpan> span)
        : doc_(&doc), span_(std::move(span)) {}
    // The range's text, paragraphs ended by '\n'.
    std::string Text() const;
    // Converts the range's paragraphs into a table; the short form and Word's 13-argument form
    // (separator, rows, columns, initial width, format, borders, shading, font, colour, heading
    // rows, last row, first column, last column, all after `columns` only accepted).
    //
    // Rules: each paragraph is one line of text, split at the separator (1 = tab) into cells.
    // The cells of a line fill rows of `columns` cells; a line with more cells wraps onto
    // further rows, a line with fewer leaves the rest of its row empty. The text decides the
    // rows: `rows` neither adds empty rows nor drops text. An empty last paragraph that ends
    // the document is not converted and stays after the table, so the body always ends with a
    // paragraph. Cells keep the text's run formats and the paragraph's alignment; the table
    // gets single borders. When the block before the range is a table (no paragraph between
    // them) the new rows join that table. A selection inside the range goes to the start of
    // the paragraph after the table. Answers the table made or joined.
    //
    // Column widths (table_fit.h): the table fills the width between the page margins, each
    // column at least as wide as its longest unbroken content needs and, when there is room, as
    // wide as its longest line, the rest shared out; when there is not, the widest columns give
    // way first. The widths are worked out again over the whole table when rows join it. An
    // initial column width above 0 (in points) gives every cell that width instead.
    TableRef ConvertToTable(int separator = wd::SeparateByTabs, int rows = 0, int columns = 0);
    TableRef ConvertToTable(int separator, int rows, int columns, int initial_column_width,
                            int format, int apply_borders, int apply_shading, int apply_font,
                            int apply_color, int apply_heading_rows, int apply_last_row,
                            int apply_first_column, int apply_last_column);

  private:
    Document* doc_;
    std::shared_ptr<RangeSpan> span_;
};

class ParagraphRef {
  public:
    ParagraphRef(Document& doc, std::uint64_t id) : doc_(&doc), id_(id) {}
    word::Range Range() const;

  private:
    Document* doc_;
    std::uint64_t id_;
};

class ParagraphsRef {
  public:
    explicit ParagraphsRef(Document& doc) : doc_(&doc) {}
    // The body's last paragraph.
    ParagraphRef Last() const;
    long Count() const;

  private:
    Document* doc_;
};

// One open document: its model, its selection and where it came from.
class Document {
  public:
    // A blank document (Documents.Add()).
    Document();
    // A document made from a loaded model (a template's content).
    explicit Document(DocumentModel model, std::string template_path = "");
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    word::Selection& Selection() { return selection_; }
    ParagraphsRef Paragraphs() { return ParagraphsRef(*this); }
    // Writes the document as .docx under exactly `filename` (atomically: the old file stays
    // as it was when the save fails). Throws rt::RuntimeError when it cannot be written.
    void SaveAs(std::string_view filename);

    DocumentModel& model() { return model_; }
    const DocumentModel& model() const { return model_; }
    const std::string& template_path() const { return template_path_; }
    const std::string& saved_as() const { return saved_as_; }

    // Live ranges (Range objects) and their upkeep when paragraphs split.
    std::shared_ptr<RangeSpan> make_span(std::uint64_t first, std::uint64_t last);
    void paragraph_split(std::uint64_t head, std::uint64_t tail);
    // The body index of a body paragraph; npos when it is gone.
    std::size_t block_of(std::uint64_t id) const;
    // The table whose first cell starts with paragraph `id`; nullptr when there is none.
    Table* table_of(std::uint64_t id);

  private:
    DocumentModel model_;
    std::string template_path_;
    std::string saved_as_;
    word::Selection selection_;
    std::vector<std::weak_ptr<RangeSpan>> spans_;
};

class DocumentsCollection {
  public:
    explicit DocumentsCollection(Application& app) : app_(&app) {}
    // A new blank document, which becomes the active document.
    Document& Add();
    // A new document made from a template file (the path as the exports build it: '\' taken as
    // '/', each component found without regard to case); the template file is never written.
    // Throws rt::RuntimeError when the file is missing or not a document.
    Document& Add(std::string_view template_path);
    Document& Item(int index);  // 1-based
    int Count() const { return static_cast<int>(docs_.size()); }

  private:
    friend class Application;
    Application* app_;
    std::vector<std::unique_ptr<Document>> docs_;
};

// The application object of one started Word instance. It outlives the automation object that
// started it, as a server stays open after an export lets go of it; tests find the instances
// through started().
class Application {
  public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    DocumentsCollection& Documents() { return documents_; }
    // The active document (the last one added); RuntimeError when there is none.
    Document& ActiveDocument();
    // The active document's selection; RuntimeError when there is no document.
    word::Selection& Selection() { return ActiveDocument().Selection(); }
    Property<bool> Visible;

    // The instances of the current office::State started and not quit, oldest first.
    static const std::vector<std::shared_ptr<Application>>& started();
    // A new instance, recorded in the current State (AutomationObject::ConnectToNewObject).
    static std::shared_ptr<Application> start();
    // Ends this instance as closing the server would: its documents go unsaved and it leaves
    // the list of started instances. Its automation objects keep it alive but hold a server
    // without documents.
    void quit();
    static constexpr const char* not_connected = "Word: Application: 没有连接到 Word";

  private:
    friend class DocumentsCollection;
    DocumentsCollection documents_;
    Document* active_ = nullptr;
    bool visible_ = false;
};

// The exports' automation object (`wappobject`) for Word.
class Object : public AutomationObject<Application, Server::Word> {};

}  // namespace office::word
