// .docx load and save: what a saved document holds when read back, what the office suite makes
// of it, and how broken input is refused.

#include "platform/office/docx.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/office/connect.h"
#include "platform/office/package.h"
#include "platform/office/word.h"
#include "platform/runtime/error.h"
#include "tests/support/libreoffice.h"
#include "word_test_util.h"

namespace office::word {
namespace {

using testing::TempDir;

// A document with Chinese text in three fonts, a split column, an inserted row, a removed
// border, shading and a page break.
void build_sample(Document& doc) {
    Selection& s = doc.Selection();
    s.Font().NameAscii = "Arial";
    s.Font().Name = "楷体";
    s.Font().Bold = 1;
    s.Font().Size = 15;
    s.ParagraphFormat().Alignment = 1;
    s.TypeText("华丰饲料厂 生产配方单");
    s.TypeParagraph();
    s.Font().Name = "宋体";
    s.Font().Bold = 0;
    s.Font().Size = 10;
    Range range = doc.Paragraphs().Last().Range();
    clipboard().set_text("原料名称\t单价\t方案\n玉米\t1.85\t\n豆粕\t3.20\t\n");
    s.Paste();
    range.ConvertToTable(1, 3, 3);
    s.GoTo(2, 1, 1, "");
    s.MoveRight(12, 2);
    s.SelectColumn();
    s.Cells().Split(1, 2);
    s.MoveLeft(12, 1);
    s.TypeText("   1");
    s.TypeParagraph();
    s.TypeText("肉鸡前期");
    s.MoveRight(12, 1);
    s.TypeText("   2");
    s.MoveRight(12, 3);
    s.TypeText("62.5");
    s.MoveRight(12, 1);
    s.TypeText("60");
    s.MoveRight(12, 3);
    s.TypeText("23.5");
    s.MoveRight(12, 1);
    s.TypeText("25");
    s.MoveRight();
    s.InsertRows(1);
    s.Collapse(1);
    s.TypeText("麸皮 <次粉> & \"石粉\"\x01");
    s.GoTo(2, 1, 1, "");
    s.SelectRow();
    s.Cells().Borders().Item(-3).LineStyle = 0;
    s.MoveDown(5, 1);
    s.SelectRow();
    s.Cells().Shading().BackgroundPatternColorIndex = 7;
    s.EndKey(6);
    s.InsertBreak(7);
    s.TypeText("第二页");
}

TEST(Docx, ASavedDocumentReadsBackAsItWasBuilt) {
    TempDir dir;
    Document doc;
    build_sample(doc);
    const std::string path = dir.file("报表.doc");
    doc.SaveAs(path);
    EXPECT_EQ(doc.saved_as(), path);
    const DocumentModel back = load_docx(Package::open(path));

    ASSERT_EQ(back.table_count(), 1u);
    const Table& t = std::get<Table>(back.body[back.table_block(1)]);
    ASSERT_EQ(t.rows.size(), 4u);
    for (const Row& r : t.rows) EXPECT_EQ(r.cells.size(), 4u);
    EXPECT_EQ(t.rows[0].cells[2].text(), "   1\n肉鸡前期");
    EXPECT_EQ(t.rows[1].cells[0].text(), "玉米");
    EXPECT_EQ(t.rows[1].cells[2].text(), "62.5");
    EXPECT_EQ(t.rows[3].cells[0].text(), "麸皮 <次粉> & \"石粉\"")
        << "escaped, control character dropped";
    EXPECT_EQ(t.rows[3].cells[0].borders, t.rows[2].cells[0].borders);
    EXPECT_EQ(t.rows[0].cells[0].borders.bottom, 0);
    EXPECT_EQ(t.rows[1].cells[3].shading, 7);
    EXPECT_EQ(t.rows[2].cells[3].shading, 0);

    const Paragraph& title = std::get<Paragraph>(back.body[0]);
    EXPECT_EQ(title.text(), "华丰饲料厂 生产配方单");
    EXPECT_EQ(title.alignment, Alignment::Center);
    EXPECT_EQ(title.runs[0].format.east_asia, "楷体");
    EXPECT_EQ(title.runs[0].format.ascii, "Arial");
    EXPECT_EQ(title.runs[0].format.size, 15);
    EXPECT_TRUE(title.runs[0].format.bold);
    EXPECT_EQ(t.rows[1].cells[0].paragraphs[0].runs[0].format.east_asia, "宋体");

    const Paragraph& last = std::get<Paragraph>(back.body.back());
    EXPECT_TRUE(last.page_break_before);
    EXPECT_EQ(last.text(), "第二页");
}

TEST(Docx, TheFontTableNamesTheChineseFontsWithTheirStandIns) {
    Document doc;
    build_sample(doc);
    const Package pkg = save_docx(doc.model());
    const std::string& fonts = pkg.part("word/fontTable.xml");
    EXPECT_NE(fonts.find("w:name=\"宋体\""), std::string::npos);
    EXPECT_NE(fonts.find("w:name=\"楷体\""), std::string::npos);
    EXPECT_NE(fonts.find("w:name=\"Arial\""), std::string::npos);
    EXPECT_NE(fonts.find("Noto Serif CJK SC"), std::string::npos);
    const std::string& body = pkg.part("word/document.xml");
    EXPECT_NE(body.find("w:eastAsia=\"楷体\""), std::string::npos);
    EXPECT_TRUE(pkg.has_part("_rels/.rels"));
}

TEST(Docx, SaveAsWritesExactlyTheNameGivenAndAFailedSaveKeepsTheOldFile) {
    TempDir dir;
    Document doc;
    doc.Selection().TypeText("内容");
    const std::string path = dir.file("采购报表");  // no extension added
    doc.SaveAs(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "采购报表");
    EXPECT_THROW(doc.SaveAs(dir.file("没有的目录/x.doc")), rt::RuntimeError);
    EXPECT_THROW(doc.SaveAs(""), rt::RuntimeError);
    // A target that cannot be replaced: the folder stays as it was.
    std::filesystem::create_directory(dir.file("占用"));
    EXPECT_THROW(doc.SaveAs(dir.file("占用")), rt::RuntimeError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("占用")));
}

struct BrokenCase {
    const char* name;
    std::function<void(const std::string& path)> write;
    const char* message_part;
};

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class BrokenTemplate : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTemplate, DocumentsAddRefusesItWithAClearError) {
    TempDir dir;
    const std::string path = dir.file("模板.dot");
    GetParam().write(path);
    Application app;
    try {
        app.Documents().Add(path);
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message_part), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(app.Documents().Count(), 0);
}

const BrokenCase kBrokenCases[] = {
    {"Missing", [](const std::string&) {}, "找不到模板"},
    {"NotAZip", [](const std::string& p) { write_bytes(p, "这不是压缩包"); }, "不是 Word 文档"},
    {"TruncatedZip",
     [](const std::string& p) {
         Package pkg;
         pkg.set_part("word/document.xml", std::string(4000, 'x'));
         const std::string bytes = pkg.to_bytes();
         write_bytes(p, bytes.substr(0, bytes.size() / 2));
     },
     "不是 Word 文档"},
    {"NoDocumentPart",
     [](const std::string& p) {
         Package pkg;
         set_content_type(pkg, "xl/workbook.xml", "application/xml");
         pkg.set_part("xl/workbook.xml", "<workbook/>");
         pkg.save(p);
     },
     "缺少文档部件"},
    {"DocumentPartNotXml",
     [](const std::string& p) {
         Package pkg;
         pkg.set_part("word/document.xml", "<w:document><w:body><w:p>");
         pkg.save(p);
     },
     "不是 Word 文档"},
    {"DocumentPartNotWordprocessingML",
     [](const std::string& p) {
         Package pkg;
         pkg.set_part("word/document.xml", "<worksheet/>");
         pkg.save(p);
     },
     "不是 WordprocessingML"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, BrokenTemplate, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Docx, ATemplateWithoutTheExpectedTableFailsAtTheGoTo) {
    TempDir dir;
    Document one(testing::model_with_tables({{2, 2}}));
    one.SaveAs(dir.file("一个表格.dot"));
    Application app;
    app.Documents().Add(dir.file("一个表格.dot"));
    EXPECT_NO_THROW(app.Selection().GoTo(2, 1, 1, ""));
    EXPECT_THROW(app.Selection().GoTo(2, 1, 2, ""), rt::RuntimeError);
}

TEST(Docx, DocumentsAddFindsTheTemplateAsTheExportsSpellItsPath) {
    TempDir dir;
    Document t(testing::model_with_tables({{2}}, "模板"));
    t.SaveAs(dir.file("Report.DOT"));
    Application app;
    Document& made = app.Documents().Add(dir.path().string() + "\\report.dot");
    EXPECT_EQ(&app.ActiveDocument(), &made);
    EXPECT_EQ(&app.Documents().Item(1), &made);
    EXPECT_EQ(std::get<Paragraph>(made.model().body[0]).text(), "模板");
    EXPECT_THROW(app.Documents().Item(2), rt::RuntimeError);
    made.Selection().TypeText("改");
    const DocumentModel again = load_docx(Package::open(dir.file("Report.DOT")));
    EXPECT_EQ(std::get<Paragraph>(again.body[0]).text(), "模板") << "the template is never written";
}

TEST(Object, ConnectsOnlyToWordAndFailsWhenSwitchedOff) {
    Object w;
    EXPECT_THROW(w.Application(), rt::RuntimeError);
    EXPECT_NE(w.ConnectToNewObject("Excel.Application"), 0);
    State::current().word_available = false;
    EXPECT_NE(w.ConnectToNewObject("Word.Application"), 0);
    EXPECT_FALSE(w.connected());
    State::current().word_available = true;
    ASSERT_EQ(w.ConnectToNewObject("word.application"), 0);
    Application& app = w.Application();
    app.Visible = false;
    app.Documents().Add();
    EXPECT_FALSE(static_cast<bool>(app.Visible));
    EXPECT_EQ(w.DisconnectObject(), 0);
    EXPECT_EQ(w.DisconnectObject(), -1);
    ASSERT_FALSE(Application::started().empty());
    EXPECT_EQ(Application::started().back()->Documents().Count(), 1) << "Word stays open";
}

// The office suite reads what we write: a document converted to PDF holds its text.
TEST(Docx, TheOfficeSuiteConvertsASavedDocument) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    TempDir dir;
    Document doc;
    build_sample(doc);
    const std::string path = dir.file("sample.docx");
    doc.SaveAs(path);
    const std::string text = test_support::libreoffice_pdf_text(dir.path(), path);
    for (const char* want : {"华丰饲料厂 生产配方单", "肉鸡前期", "玉米", "豆粕", "62.5",
                             "麸皮 <次粉> & \"石粉\"", "第二页"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_NE(text.find('\f'), std::string::npos) << "the page break makes a second page";
}

}  // namespace
}  // namespace office::word
