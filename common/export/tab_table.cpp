#include "common/export/tab_table.h"

#include <algorithm>

#include "common/export/number_texts.h"

namespace app::exporting {

std::string one_line_text(const rt::Value& value) {
    std::string text = rt::text_or_empty(value);
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

TabText& TabText::field(const rt::Value& value) {
    if (row_has_field_) text_ += '\t';
    row_has_field_ = true;
    text_ += one_line_text(value);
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

TitledDocument titled_document(office::word::Application& application, std::string_view title) {
    application.Documents().Add();
    TitledDocument d{application.Documents().Item(1), application.Selection()};
    title_format(d.oword);
    paste_text(d.oword, title);
    d.oword.TypeParagraph();
    body_format(d.oword);
    return d;
}

void info_table(TitledDocument& d, const rt::Value& plant, const rt::Value& maker,
                const TabText& period, const rt::Date& today) {
    TabText info;
    info.field("配方工厂：").field(plant).field("配方师：").field(maker).end_row();
    const auto period_rows = std::count(period.text().begin(), period.text().end(), '\n');
    std::string text = info.text() + period.text();
    info.clear();
    info.field("配方日期：").field(text_of(rt::Value(today), "yyyy-mm-dd"));
    text += info.text();
    paste_block(d.document, text)
        .ConvertToTable(1, static_cast<int>(2 + period_rows), 4, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1);
    align_info_labels(d.oword);
}

TabText period_row(std::string_view start_label, const rt::Value& start, const rt::Value& end) {
    TabText row;
    row.field(std::string(start_label)).field(start).field("结束日期：").field(end).end_row();
    return row;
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
