#pragma once

// Opening saved files in the office suite (LibreOffice, headless) and reading what it made of
// them: as CSV for sheets, as the text of a PDF for documents.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/command.h"

namespace test_support {

inline bool on_path(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether the suite and pdftotext, which reads the PDFs it makes, are both on the PATH.
inline bool office_suite_available() {
    return on_path("libreoffice") && on_path("pdftotext");
}

// Converts `file` with the suite into `format` ("pdf", "csv:Text - txt - csv (StarCalc):44,34,76"),
// reading it with the import filter `infilter` when one is given, inside `work` (the suite's
// profile and the output go there). Answers the converted file's bytes, "" when it failed.
inline std::string libreoffice_convert(const std::filesystem::path& work,
                                       const std::filesystem::path& file,
                                       const std::string& format,
                                       const std::string& infilter = {}) {
    const std::filesystem::path out = work / "converted";
    const std::string cmd = "cd '" + work.string() + "' && HOME='" + (work / "home").string() +
                            "' libreoffice --headless -env:UserInstallation=file://" +
                            (work / "profile").string() +
                            (infilter.empty() ? std::string() : " --infilter='" + infilter + "'") +
                            " --convert-to '" + format + "' --outdir '" + out.string() + "' '" +
                            file.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string ext = format.substr(0, format.find(':'));
    std::ifstream in(out / (file.stem().string() + "." + ext), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of a CSV text (a leading byte-order mark skipped; no line breaks inside fields).
inline std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    fields.back() += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    fields.back() += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        rows.push_back(std::move(fields));
        pos = end + 1;
    }
    return rows;
}

// The UTF-8 CSV the suite makes of a sheet file read with `infilter`.
inline std::vector<std::vector<std::string>> libreoffice_sheet(const std::filesystem::path& work,
                                                               const std::filesystem::path& file,
                                                               const std::string& infilter) {
    return csv_rows(libreoffice_convert(work, file, "csv:Text - txt - csv (StarCalc):44,34,76",
                                        infilter));
}

// The text of `file` converted to PDF by the suite, laid out as on its pages (a form feed
// between pages); "" when the conversion or pdftotext failed.
inline std::string libreoffice_pdf_text(const std::filesystem::path& work,
                                        const std::filesystem::path& file) {
    if (libreoffice_convert(work, file, "pdf").empty()) return "";
    return pdf_text(work / "converted" / (file.stem().string() + ".pdf"));
}

}  // namespace test_support
