#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/office/connect.h"
#include "platform/office/excel.h"
#include "platform/runtime/error.h"
#include "tests/support/packed_workdir.h"
#include "tests/support/temp_dir.h"

namespace office_test {

namespace fs = std::filesystem;

using test_support::packed_workdir;

using test_support::TempDir;

inline void expect_error_containing(const std::function<void()>& f, const std::string& fragment) {
    try {
        f();
        ADD_FAILURE() << "no error; expected one containing '" << fragment << "'";
    } catch (const rt::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

// A small workbook of two sheets:
//   sheet "表一": B1 "标题" (merged B1:D1); row 3 the styled data row (height 20, B3:D3 in the
//   boxed bold format 1, no values); row 4 "甲" "12.5" (number) "乙"; B2:B4 merged;
//   row 6 "合计"; column B width 15 with column format 2.
//   sheet "Second": A1 "x".
inline office::Package small_package() {
    office::Package p;
    p.set_part(
        "[Content_Types].xml",
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"/>)"
        R"(</Types>)");
    p.set_part(
        "_rels/.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
        R"(</Relationships>)");
    p.set_part(
        "xl/workbook.xml",
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="表一" sheetId="1" r:id="rId1"/><sheet name="Second" sheetId="2" r:id="rId2"/></sheets></workbook>)");
    p.set_part(
        "xl/_rels/workbook.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)");
    p.set_part(
        "xl/styles.xml",
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<fonts count="2"><font><sz val="11"/><name val="宋体"/></font><font><b/><sz val="10"/><name val="楷体"/></font></fonts>)"
        R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
        R"(<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>)"
        R"(<border><left style="thin"/><right style="thin"/><top style="thin"/><bottom style="thin"/><diagonal/></border></borders>)"
        R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
        R"(<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
        R"(<xf numFmtId="49" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1"/>)"
        R"(<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
        R"(</styleSheet>)");
    p.set_part(
        "xl/worksheets/sheet1.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews>)"
        R"(<cols><col min="2" max="2" width="15" style="2" customWidth="1"/></cols>)"
        R"(<sheetData>)"
        R"(<row r="1"><c r="B1" t="inlineStr"><is><t>标题</t></is></c></row>)"
        R"(<row r="3" ht="20" customHeight="1"><c r="B3" s="1"/><c r="C3" s="1"/><c r="D3" s="1"/></row>)"
        R"(<row r="4"><c r="B4" t="inlineStr"><is><t>甲</t></is></c><c r="C4"><v>12.5</v></c><c r="D4" t="inlineStr"><is><t>乙</t></is></c></row>)"
        R"(<row r="6"><c r="B6" t="inlineStr"><is><t>合计</t></is></c></row>)"
        R"(</sheetData>)"
        R"(<mergeCells count="2"><mergeCell ref="B1:D1"/><mergeCell ref="B2:B4"/></mergeCells>)"
        R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
        R"(</worksheet>)");
    p.set_part(
        "xl/worksheets/sheet2.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x</t></is></c></row></sheetData></worksheet>)");
    return p;
}

inline std::unique_ptr<office::excel::Workbook> small_book() {
    return office::excel::load_workbook(small_package());
}

// Saves a workbook into bytes and reads it back, as a later open of the saved file would.
inline std::unique_ptr<office::excel::Workbook> reloaded(const office::excel::Workbook& book) {
    return office::excel::load_workbook(
        office::Package::from_bytes(office::excel::save_workbook(book).to_bytes(), "saved"));
}

}  // namespace office_test
