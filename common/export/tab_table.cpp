#include "common/export/tab_table.h"

namespace app::exporting {

TabText& TabText::field(const rt::Value& value) {
    if (row_has_field_) text_ += '\t';
    row_has_field_ = true;
    for (char c : rt::text_or_empty(value))
        text_ += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    return *this;
}

TabText& TabText::end_row() {
    text_ += '\n';
    row_has_field_ = false;
    return *this;
}

void TabText::clear() {
    text_.clear();
    row_has_field_ = false;
}

office::word::Range paste_block(office::word::Document& document, std::string_view text) {
    office::word::Range range = document.Paragraphs().Last().Range();
    paste_text(document.Selection(), text);
    return range;
}

void paste_text(office::word::Selection& selection, std::string_view text) {
    office::clipboard().set_text(std::string(text));
    selection.Paste();
}

void title_format(office::word::Selection& selection, bool latin_fonts) {
    if (latin_fonts) {
        selection.Font().NameAscii = "Arial";
        selection.Font().NameOther = "Arial";
    }
    selection.Font().Name = "楷体";
    selection.Font().Bold = 1;
    selection.Font().Size = 15;
    selection.ParagraphFormat().Alignment = 1;
}

void body_format(office::word::Selection& oword) {
    oword.ParagraphFormat().Alignment = 0;
    oword.Font().Name = "宋体";
    oword.Font().Bold = 0;
    oword.Font().Size = 10;
}

void align_info_labels(office::word::Selection& oword) {
    oword.GoTo(2, 1, 1, "");
    oword.SelectColumn();
    oword.ParagraphFormat().Alignment = 2;
    oword.MoveRight(12, 3);
    oword.SelectColumn();
    oword.ParagraphFormat().Alignment = 2;
}

void start_heading(office::word::Selection& oword) {
    oword.EndKey(6);
    oword.ParagraphFormat().Alignment = 1;
    oword.TypeParagraph();
    oword.Font().Size = 12;
}

void start_rows(office::word::Selection& oword) {
    oword.MoveDown(5, 100);
    oword.Font().Size = 10;
}

}  // namespace app::exporting
