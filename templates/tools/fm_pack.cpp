// fm_pack <source folder> <output file>
//
// Packs a folder of package parts (the readable XML sources of a Word or Excel template) into
// an OOXML package: every file below the folder becomes the part of the same relative path.
// Every .xml and .rels part must be well-formed; a part that is not stops the build with the
// file and the line and column of the fault. Editor and version-control files are skipped.
// The output is written atomically (temporary file, then rename).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/office/package.h"
#include "platform/runtime/error.h"

namespace fs = std::filesystem;

namespace {

// Editor and version-control files: names that begin with '.' (but ".rels", the package's own
// relationships part, is a part) or end with '~'.
bool hidden(const fs::path& rel) {
    for (const fs::path& part : rel) {
        const std::string s = part.string();
        if (s.empty() || s == ".rels") continue;
        if (s.front() == '.' || s.back() == '~') return true;
    }
    return false;
}

bool is_xml(const std::string& name) {
    auto ends = [&](std::string_view s) {
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return ends(".xml") || ends(".rels");
}

// Line and column (1-based) of a byte offset.
std::pair<int, int> line_col(const std::string& text, std::ptrdiff_t offset) {
    int line = 1, col = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fm_pack <source folder> <output file>\n");
        return 2;
    }
    const fs::path source = argv[1];
    const std::string output = argv[2];
    try {
        if (!fs::is_directory(source)) throw rt::RuntimeError(source.string() + ": not a folder");
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(source))
            if (entry.is_regular_file() && !hidden(fs::relative(entry.path(), source)))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) throw rt::RuntimeError(source.string() + ": no parts to pack");

        office::Package pkg;
        bool has_types = false;
        for (const fs::path& f : files) {
            const std::string name = fs::relative(f, source).generic_string();
            std::string content = office::read_file(f.string());
            if (is_xml(name)) {
                pugi::xml_document doc;
                const pugi::xml_parse_result r = doc.load_buffer(content.data(), content.size());
                if (!r) {
                    const auto [line, col] = line_col(content, r.offset);
                    std::fprintf(stderr, "%s:%d:%d: error: %s\n", f.string().c_str(), line, col,
                                 r.description());
                    return 1;
                }
            }
            if (name == "[Content_Types].xml") has_types = true;
            pkg.set_part(name, std::move(content));
        }
        if (!has_types) throw rt::RuntimeError(source.string() + ": no [Content_Types].xml part");
        fs::create_directories(fs::path(output).parent_path());
        pkg.save(output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fm_pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
