#pragma once

#include <string>

#include "platform/office/package.h"
#include "platform/office/word_model.h"

// WordprocessingML (.docx, and our packed .dot templates, which are .docx packages) to and from
// the document model of word_model.h.
//
// What is read: body paragraphs (alignment, page break before, the mark's and the runs' fonts,
// bold, size, colour; tabs; a page break inside a paragraph starts a new one), tables (rows and
// whether they are heading rows, cells with width, edges and shading, cell paragraphs), and the
// body's section properties, kept as written. Everything else of the file (headers, images,
// fields) is not part of the model and is not written back.
//
// What is written: a package with the main document (tables in a fixed layout: the grid of
// their cells' widths, left and right cell margins of table_fit.h's cell_margin, heading rows
// marked to repeat), styles (document defaults: 宋体 10.5 pt, Chinese language) and a font
// table naming every font the runs use, Chinese fonts with their East Asian character set and
// the free faces that stand in for them on this system. Text is written with characters XML
// cannot hold dropped.
//
// Errors: a package without a main document part, or one whose document part is not
// well-formed WordprocessingML, throws rt::RuntimeError naming the package and the cause.
//
// Thread contract: free functions without shared state; callable from any thread.

namespace office::word {

DocumentModel load_docx(const Package& pkg);
Package save_docx(const DocumentModel& model);

}  // namespace office::word
