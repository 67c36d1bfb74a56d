#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/office/word.h"
#include "tests/support/temp_dir.h"

namespace office::word::testing {

using test_support::TempDir;

// A document whose body is: a title paragraph, then one table per entry of `tables` (each a
// list of cell counts per row, cells empty), each followed by an empty paragraph.
DocumentModel model_with_tables(const std::vector<std::vector<int>>& tables,
                                const std::string& title = "标题行");

// The tab-text table of the exports: the range of the last paragraph, `text` on the office
// clipboard, pasted at the selection and converted with `rows` and `cols`.
TableRef tab_table(Document& doc, const std::string& text, int rows, int cols);

// The text of cell (row, cell) of the n-th table (1-based).
std::string cell_text(const Document& doc, std::size_t table, int row, int cell);
// The cells per row of the n-th table.
std::vector<int> shape(const Document& doc, std::size_t table);

// Packs the template source folder templates/word/<name>/ into <dir>/<name>.dot, as the build
// does, and answers the path.
std::string pack_template(const std::string& name, const std::filesystem::path& dir);

}  // namespace office::word::testing
