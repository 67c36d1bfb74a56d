#pragma once

// Running a tool of the system on what a test wrote (pdftotext, pdftoppm, the template packer).

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace test_support {

// The standard output of a shell command; its exit status into `status` when one is given
// (-1 when it could not be started).
inline std::string command_output(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) {
        if (status != nullptr) *status = -1;
        return out;
    }
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int code = ::pclose(p);
    if (status != nullptr) *status = code;
    return out;
}

// The text of a PDF laid out as on its pages (pdftotext -layout: a form feed after each page);
// "" when it cannot be read.
inline std::string pdf_text(const std::filesystem::path& pdf) {
    return command_output("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

}  // namespace test_support
