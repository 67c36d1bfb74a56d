/*
 * Builds Word document models and template packages for tests and reads table contents back. The
 * two readers pass their table number through the model's table_block, which turns it into an
 * index in the body, so the paragraphs that model_with_tables puts around its tables do not upset
 * the count. The packing helper stands apart and works on folders and files only.
 */
#include "word_test_util.h"

#include "platform/office/package.h"

namespace office::word::testing {

DocumentModel model_with_tables(const std::vector<std::vector<int>>& tables,
                                const std::string& title) {
    DocumentModel m;
    Paragraph t = m.new_paragraph();
    t.runs.push_back(Run{title, RunFormat{}});
    m.body.emplace_back(std::move(t));
    for (const auto& shape : tables) {
        Table tb;
        for (int cells : shape) {
            Row r;
            for (int c = 0; c < cells; ++c) {
                Cell cell;
                cell.paragraphs.push_back(m.new_paragraph());
                r.cells.push_back(std::move(cell));
            }
            tb.rows.push_back(std::move(r));
        }
        m.body.emplace_back(std::move(tb));
        m.body.emplace_back(m.new_paragraph());
    }
    return m;
}

TableRef tab_table(Document& doc, const std::string& text, int rows, int cols) {
    // Taken before the paste and converted after it, so the conversion works on this same range,
    // not on whatever paragraph is last by then.
    Range range = doc.Paragraphs().Last().Range();
    clipboard().set_text(text);
    doc.Selection().Paste();
    return range.ConvertToTable(1, rows, cols);
}

std::string cell_text(const Document& doc, std::size_t table, int row, int cell) {
    const std::size_t b = doc.model().table_block(table);
    const Table& t = std::get<Table>(doc.model().body.at(b));
    // A negative row or cell becomes a huge unsigned index, so at() throws for it just as for one
    // past the end.
    return t.rows.at(static_cast<std::size_t>(row)).cells.at(static_cast<std::size_t>(cell)).text();
}

std::vector<int> shape(const Document& doc, std::size_t table) {
    const std::size_t b = doc.model().table_block(table);
    std::vector<int> s;
    for (const Row& r : std::get<Table>(doc.model().body.at(b)).rows)
        s.push_back(static_cast<int>(r.cells.size()));
    return s;
}

std::string pack_template(const std::string& name, const std::filesystem::path& dir) {
    // Templates whose packing the build cannot take yet wait beside the tests.
    std::filesystem::path src = std::filesystem::path(FM_SOURCE_DIR) / "templates" / "word" / name;
    if (!std::filesystem::is_directory(src))
        src = std::filesystem::path(FM_TEST_DATA) / "pending_templates" / name;
    Package pkg;
    // If the fallback folder is missing too, the iterator throws.
    for (const auto& e : std::filesystem::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        // Part names are relative to the template folder and use forward slashes on every
        // platform, such as word/document.xml.
        pkg.set_part(std::filesystem::relative(e.path(), src).generic_string(),
                     test_support::read_file(e.path()));
    }
    const std::string out = (dir / (name + ".dot")).string();
    pkg.save(out);
    return out;
}

}  // namespace office::word::testing
