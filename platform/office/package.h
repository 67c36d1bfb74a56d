#pragma once

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace office {

// An OOXML package (a .docx, .xlsx or one of our packed templates) held in memory: a zip
// archive of named parts, each part its bytes. Parts keep the order they were read or added in;
// [Content_Types].xml is always written first. Part names are written without a leading '/'
// ("word/document.xml"); lookups accept a leading '/' and match without regard to ASCII case
// when no exact match exists, as OPC part names are case-insensitive.
//
// Errors: open/from_bytes throw rt::RuntimeError naming the file and what was wrong with it
// ("not a zip archive", "entry 'xl/workbook.xml' is truncated", ...); part() on a missing part
// and xml() on a part that does not parse throw rt::RuntimeError naming the part and, for XML,
// the byte offset. save() throws rt::RuntimeError when the file cannot be written; the old file
// at the target stays as it was.
//
// Thread contract: a plain value type; distinct packages may be used from distinct threads.
class Package {
  public:
    // The limits a read enforces so that a hostile archive cannot exhaust memory.
    static constexpr std::size_t max_parts = 10000;
    static constexpr std::size_t max_total_bytes = std::size_t{512} << 20;

    Package() = default;

    // Reads a package file. `path` is used as is (callers resolve case-insensitive paths).
    static Package open(const std::string& path);
    // Reads a package from the bytes of a zip archive; `name` appears in error messages.
    static Package from_bytes(std::string_view zip_bytes, std::string_view name = "package");

    bool has_part(std::string_view name) const { return find(name) != nullptr; }
    // The bytes of a part; throws rt::RuntimeError when there is none.
    const std::string& part(std::string_view name) const;
    // The bytes of a part, or nullptr.
    const std::string* find(std::string_view name) const;
    // Adds a part or replaces the content of an existing one (keeping its place).
    void set_part(std::string_view name, std::string content);
    void remove_part(std::string_view name);
    // Names in package order.
    std::vector<std::string> part_names() const;

    // Parses a part as XML (whitespace-only text nodes kept, so that xml:space="preserve" text
    // survives). Throws rt::RuntimeError "<package>: part 'x' is not well-formed XML at offset N:
    // <reason>" or, when absent, "<package>: part 'x' is missing".
    pugi::xml_document xml(std::string_view name) const;
    // Serialises a document into a part (UTF-8, with an XML declaration, no indentation).
    void set_xml(std::string_view name, const pugi::xml_document& doc);

    // The zip archive of all parts (deflated).
    std::string to_bytes() const;
    // Writes the archive to `path` atomically (see write_file_atomic).
    void save(const std::string& path) const;

    // The name used in error messages (the file path, or what from_bytes was given).
    const std::string& name() const { return name_; }

  private:
    static std::string key(std::string_view name);

    std::string name_ = "package";
    std::vector<std::pair<std::string, std::string>> parts_;
    std::unordered_map<std::string, std::size_t> index_;  // exact name -> position
};

// --- Package conventions shared by the Word and Excel models --------------------------------

// The namespace of relationship ids inside a part (xmlns:r), and the relationship types that
// documents and workbooks both use.
constexpr std::string_view ns_relationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view rel_office_document =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view rel_styles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr std::string_view rel_shared_strings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";

// Adds or replaces the <Override PartName="/name" ContentType="type"/> entry of
// [Content_Types].xml (creating that part with the usual rels/xml defaults when absent).
void set_content_type(Package& pkg, std::string_view part_name, std::string_view content_type);
// Adds a <Default Extension="ext" ContentType="type"/> entry unless one exists for ext.
void set_default_content_type(Package& pkg, std::string_view extension,
                              std::string_view content_type);

// The relationships part that belongs to a part: "word/document.xml" ->
// "word/_rels/document.xml.rels"; "" (the package itself) -> "_rels/.rels".
std::string rels_part_name(std::string_view source_part);
// Adds a relationship from `source_part` ("" for the package) and returns its new Id ("rIdN",
// unused in that rels part). `target` is relative to the source part's folder, as OPC writes it.
std::string add_relationship(Package& pkg, std::string_view source_part, std::string_view type,
                             std::string_view target);
// The target of the first relationship of `type` from `source_part`, resolved to a part name
// ("xl/worksheets/sheet1.xml"); nullopt when there is none.
std::optional<std::string> find_relationship_target(const Package& pkg,
                                                    std::string_view source_part,
                                                    std::string_view type);
// All relationships of a source part: Id -> resolved part name (external targets left as
// written).
std::unordered_map<std::string, std::string> relationships(const Package& pkg,
                                                           std::string_view source_part);
// Resolves a relationship target against the folder of its source part ("../x" and "/x" handled).
std::string resolve_target(std::string_view source_part, std::string_view target);

// --- Text -------------------------------------------------------------------------------------

// The text with every character XML 1.0 cannot hold dropped: control characters other than tab,
// line feed and carriage return, U+FFFE/U+FFFF, lone surrogates encoded in UTF-8, and bytes that
// are not well-formed UTF-8. Text that holds none of them comes back unchanged.
std::string xml_clean(std::string_view utf8);
// xml_clean, then &, <, >, " and ' written as references and carriage return, line feed and tab
// as character references, so that the text reads back exactly, inside text and attribute
// values alike.
std::string xml_escape(std::string_view utf8);

// --- Files ------------------------------------------------------------------------------------

// Writes `bytes` to `path` through rt::replace_file (a temporary file in the same folder, renamed
// over `path` once flushed; the old file is never deleted first). Throws rt::RuntimeError naming
// the path and the reason when that fails.
void write_file_atomic(const std::string& path, std::string_view bytes);
// The whole content of a file; throws rt::RuntimeError when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace office
