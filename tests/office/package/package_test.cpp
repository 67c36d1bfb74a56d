#include "platform/office/package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime/error.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using office::Package;

namespace {

using test_support::TempDir;

std::string slurp(const std::string& path) {
    return office::read_file(path);
}

void expect_error_containing(const std::function<void()>& f, const std::string& fragment) {
    try {
        f();
        ADD_FAILURE() << "no error; expected one containing '" << fragment << "'";
    } catch (const rt::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

}  // namespace

TEST(Package, PartsSurviveAZipRoundTripInOrderWithContentTypesFirst) {
    Package p;
    p.set_part("word/document.xml", "<doc>文档</doc>");
    p.set_part("/_rels/.rels", "<Relationships/>");
    p.set_part("[Content_Types].xml", "<Types/>");
    p.set_part("bin/blob", std::string("\0\1\2", 3));
    const Package q = Package::from_bytes(p.to_bytes(), "memory");
    EXPECT_EQ(q.part_names(), (std::vector<std::string>{"[Content_Types].xml", "word/document.xml",
                                                        "_rels/.rels", "bin/blob"}));
    EXPECT_EQ(q.part("word/document.xml"), "<doc>文档</doc>");
    EXPECT_EQ(q.part("bin/blob"), std::string("\0\1\2", 3));
}

TEST(Package, LookupIgnoresLeadingSlashAndLetterCase) {
    Package p;
    p.set_part("xl/Workbook.xml", "a");
    EXPECT_TRUE(p.has_part("/xl/workbook.xml"));
    EXPECT_EQ(p.part("XL/WORKBOOK.XML"), "a");
    p.set_part("xl/workbook.xml", "b");  // replaces, keeps its place and name
    EXPECT_EQ(p.part_names(), std::vector<std::string>{"xl/Workbook.xml"});
    EXPECT_EQ(p.part("xl/Workbook.xml"), "b");
    p.remove_part("/XL/workbook.xml");
    EXPECT_FALSE(p.has_part("xl/Workbook.xml"));
}

TEST(Package, MissingPartAndBadXmlSayWhich) {
    Package p = Package::from_bytes(Package().to_bytes(), "t.docx");
    p.set_part("a.xml", "<a><b></a>");
    expect_error_containing([&] { p.part("nope.xml"); }, "缺少部件 'nope.xml'");
    expect_error_containing([&] { p.xml("a.xml"); },
                            "t.docx: 部件 'a.xml' 不是格式正确的 XML (位置");
}

TEST(Package, BrokenArchivesGiveAClearError) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* fragment;
    };
    std::string good;
    {
        Package p;
        p.set_part("[Content_Types].xml", std::string(4000, 'x'));
        good = p.to_bytes();
    }
    const Case cases[] = {
        {"empty", "", "文件是空的"},
        {"not a zip", "this is plain text, not an archive", "不是有效的压缩包"},
        {"truncated", good.substr(0, good.size() / 2), "t.xlsx"},
        {"local header only", good.substr(0, 30), "t.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_error_containing([&] { Package::from_bytes(c.bytes, "t.xlsx"); }, c.fragment);
    }
}

TEST(Package, OpenMissingFileNamesIt) {
    expect_error_containing([] { Package::open("/nonexistent/x.xlsx"); }, "/nonexistent/x.xlsx");
}

TEST(Package, XmlSetAndGet) {
    Package p;
    pugi::xml_document d;
    d.append_child("root").append_child(pugi::node_pcdata).set_value(" 前后空格 ");
    p.set_xml("x.xml", d);
    EXPECT_EQ(p.part("x.xml").rfind("<?xml", 0), 0u);
    EXPECT_EQ(std::string(p.xml("x.xml").child("root").text().get()), " 前后空格 ");
}

TEST(PackageText, CleanDropsWhatXmlCannotHold) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain 中文", "plain 中文"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {std::string("nul\0x", 5), "nulx"},
        {"bell\x07 vt\x0b ff\x0c esc\x1b", "bell vt ff esc"},
        {"bad \xff\xfe byte", "bad  byte"},
        {"lone surrogate \xed\xa0\x80!", "lone surrogate !"},
        {"U+FFFE \xef\xbf\xbe U+FFFF \xef\xbf\xbf", "U+FFFE  U+FFFF "},
        {"overlong \xc0\xaf slash", "overlong  slash"},
        {"truncated \xe4\xb8", "truncated "},
        {"emoji \xf0\x9f\x90\x96", "emoji \xf0\x9f\x90\x96"},
    };
    for (const Case& c : cases) EXPECT_EQ(office::xml_clean(c.in), c.out) << c.in;
}

TEST(PackageText, EscapeWritesEntitiesAfterCleaning) {
    EXPECT_EQ(office::xml_escape("a<b>&\"c'\x01"), "a&lt;b&gt;&amp;&quot;c&apos;");
    // Line ends and tabs survive a parser, in text and in attributes.
    const std::string text = "一\r\n二\t三";
    pugi::xml_document d;
    const std::string xml =
        "<a v=\"" + office::xml_escape(text) + "\">" + office::xml_escape(text) + "</a>";
    ASSERT_TRUE(d.load_string(xml.c_str()));
    EXPECT_EQ(std::string(d.child("a").text().get()), text);
    EXPECT_EQ(std::string(d.child("a").attribute("v").value()), text);
}

TEST(PackageRelationships, NamesTargetsAndIds) {
    EXPECT_EQ(office::rels_part_name(""), "_rels/.rels");
    EXPECT_EQ(office::rels_part_name("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
    EXPECT_EQ(office::rels_part_name("/top.xml"), "_rels/top.xml.rels");
    EXPECT_EQ(office::resolve_target("xl/workbook.xml", "worksheets/sheet1.xml"),
              "xl/worksheets/sheet1.xml");
    EXPECT_EQ(office::resolve_target("xl/worksheets/sheet1.xml", "../styles.xml"), "xl/styles.xml");
    EXPECT_EQ(office::resolve_target("xl/workbook.xml", "/xl/a/./b.xml"), "xl/a/b.xml");
    EXPECT_EQ(office::resolve_target("", "xl/workbook.xml"), "xl/workbook.xml");

    Package p;
    EXPECT_EQ(office::add_relationship(p, "xl/workbook.xml", "t1", "a.xml"), "rId1");
    EXPECT_EQ(office::add_relationship(p, "xl/workbook.xml", "t2", "../b.xml"), "rId2");
    EXPECT_EQ(office::find_relationship_target(p, "xl/workbook.xml", "t2"), "b.xml");
    EXPECT_EQ(office::find_relationship_target(p, "xl/workbook.xml", "t3"), std::nullopt);
    const auto all = office::relationships(p, "xl/workbook.xml");
    EXPECT_EQ(all.at("rId1"), "xl/a.xml");
}

TEST(PackageRelationships, ContentTypesAddAndReplace) {
    Package p;
    office::set_content_type(p, "xl/workbook.xml", "type/a");
    office::set_content_type(p, "/xl/workbook.xml", "type/b");
    office::set_default_content_type(p, "png", "image/png");
    office::set_default_content_type(p, "PNG", "image/other");
    const pugi::xml_document d = p.xml("[Content_Types].xml");
    pugi::xml_node types = d.child("Types");
    int overrides = 0;
    for (pugi::xml_node o : types.children("Override")) {
        ++overrides;
        EXPECT_STREQ(o.attribute("PartName").value(), "/xl/workbook.xml");
        EXPECT_STREQ(o.attribute("ContentType").value(), "type/b");
    }
    EXPECT_EQ(overrides, 1);
    EXPECT_STREQ(types.find_child_by_attribute("Default", "Extension", "png")
                     .attribute("ContentType")
                     .value(),
                 "image/png");
    EXPECT_TRUE(types.find_child_by_attribute("Default", "Extension", "rels"));
}

TEST(PackageFiles, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string target = dir.file("报表.xlsx");
    office::write_file_atomic(target, "old");
    office::write_file_atomic(target, "new content");
    EXPECT_EQ(slurp(target), "new content");
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(PackageFiles, FailedWriteKeepsTheOldFile) {
    if (::geteuid() == 0) {
        // root ignores folder permissions; a folder in place of the file still cannot be replaced
        TempDir dir;
        fs::create_directories(dir.file("taken"));
        fs::path inside = dir.path() / "taken" / "keep.txt";
        std::ofstream(inside) << "keep";
        expect_error_containing([&] { office::write_file_atomic(dir.file("taken"), "x"); },
                                "taken");
        EXPECT_EQ(slurp(inside.string()), "keep");
        return;
    }
    TempDir dir;
    const std::string target = dir.file("a.xlsx");
    office::write_file_atomic(target, "old");
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    expect_error_containing([&] { office::write_file_atomic(target, "new"); }, target);
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(slurp(target), "old");
}

TEST(PackageFiles, WriteIntoMissingFolderFails) {
    expect_error_containing([] { office::write_file_atomic("/nonexistent/dir/a.xlsx", "x"); },
                            "/nonexistent/dir/a.xlsx");
    expect_error_containing([] { office::write_file_atomic("/nonexistent/dir/a.xlsx", "x"); },
                            "不能保存：文件夹不存在");
}
