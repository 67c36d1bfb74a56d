#pragma once

#include <string>
#include <string_view>

#include "platform/office/word.h"
#include "platform/runtime/value.h"

// The table-built Word exports make every table the same way: the block's text, a tab between
// cells and a line feed after a row, goes onto the office layer's own clipboard (never the
// user's), is pasted at the end of the document and converted into a table.
//
//     TabText stext;
//     stext.field("配方工厂：").field(aplant).field("配方师：").field(formmak).end_row();
//     stext.field("配方日期：").field(text_of(rt::Value(ctx.today()), "yyyy-mm-dd"));
//     paste_block(document, stext.text()).ConvertToTable(1, 2, 4, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1);

namespace app::exporting {

// The text a value makes in one cell of one line: empty text for null, a blank for every TAB, CR
// and LF inside it.
std::string one_line_text(const rt::Value& value);

// The text of one block: fields and rows exactly as added, so an export writes the line feeds
// its steps name (after every row, or not after the last).
class TabText {
  public:
    // Appends a field, after a tab when the row already has one. A TAB, CR or LF inside the
    // field becomes a blank, so that the field stays one cell; a null field is empty text, so
    // that the row keeps its shape.
    TabText& field(const rt::Value& value);
    // Ends the row with a line feed.
    TabText& end_row();

    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    void clear();

  private:
    std::string text_;
    bool row_has_field_ = false;
};

// The tab-text table: `range` = document.Paragraphs.Last.Range, `text` on the office clipboard,
// Paste() at the document's selection; answers the range, which the export converts with its
// own ConvertToTable arguments. The selection stands at the end of the document, in its empty
// last paragraph, as the exports' steps keep it.
office::word::Range paste_block(office::word::Document& document, std::string_view text);

// `text` on the office clipboard and pasted at the selection (a title of one or more lines).
void paste_text(office::word::Selection& selection, std::string_view text);

// The format of a page title at the selection: 楷体 bold 15 points, centred; with
// `latin_fonts` (a document's first title) also Arial for Latin and other text.
void title_format(office::word::Selection& selection, bool latin_fonts = true);

// How a report sheet's table-built export starts its document: Documents.Add(), the document as
// Documents.Item(1) and the selection every later step goes through; `title` (its lines
// separated by "\n") in the title format, pasted and ended by TypeParagraph(); then the body
// format.
struct TitledDocument {
    office::word::Document& document;
    office::word::Selection& oword;
};
TitledDocument titled_document(office::word::Application& application, std::string_view title);

// The information table below the title: "配方工厂：", plant, "配方师：", maker; the rows of
// `period` as the export writes them (none, or its start and end line); "配方日期：" and `today`
// as "yyyy-mm-dd", with no line feed after it. Pasted at the end of the document, converted into
// a table of four columns in the simple format, its label columns right-aligned.
void info_table(TitledDocument& d, const rt::Value& plant, const rt::Value& maker,
                const TabText& period, const rt::Date& today);
// The information table's period row: `start_label`, the start text, "结束日期：", the end text
// (as the report's sti_text and eti_text show them), ended by a line feed.
TabText period_row(std::string_view start_label, const rt::Value& start, const rt::Value& end);

// The rest of the look the report sheets' table-built exports give their documents, set
// through the selection `oword` as their steps do, each property looked up anew:
//
//     title_format(oword);
//     paste_text(oword, ctx.mivotitle + "\n原料库存报表");
//     oword.TypeParagraph();
//     body_format(oword);
//     paste_block(document, info.text()).ConvertToTable(1, 2, 4, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1);
//     align_info_labels(oword);
//     ...
//     start_heading(oword);
//     paste_block(document, headings.text()).ConvertToTable(1, 1, colnum).Rows().HeadingFormat =
//         true;  // repeated on every page the rows below run onto
//     start_rows(oword);
//
// The information table's format: left-aligned, Font.Name "宋体", Bold 0, Size 10.
void body_format(office::word::Selection& oword);
// The information table's label columns right-aligned: GoTo(2, 1, 1, "") into the first table,
// SelectColumn() and Alignment 2, then MoveRight(12, 3) and the same for that cell's column.
void align_info_labels(office::word::Selection& oword);
// The heading row's paragraph: EndKey(6) to the end of the document, centred, TypeParagraph(),
// Font.Size 12.
void start_heading(office::word::Selection& oword);
// The rows below the heading table: MoveDown(5, 100), Font.Size 10.
void start_rows(office::word::Selection& oword);

}  // namespace app::exporting
