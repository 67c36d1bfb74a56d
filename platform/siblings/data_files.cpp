// Grid data files: export of all rows and import by column name (format in functions.h).

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/engine/datastore.h"
#include "platform/runtime/files.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/text.h"
#include "platform/siblings/functions.h"

namespace sib {

namespace {

constexpr std::string_view kFilter = "文本文件(*.TXT),*.TXT,所有文件(*.*),*.*";

int read_failed(Context& ctx, const std::string& why) {
    ctx.services().MessageBox("错误", why, rt::Icon::StopSign, rt::Buttons::OK);
    return -1;
}

}  // namespace

std::string escape_field(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool unescape_field(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                return false;
        }
    }
    return true;
}

namespace {

// The data file of a grid (functions.h): the column names, then every row of the primary
// buffer.
std::string data_file_text(const dw::Grid& grid) {
    const auto& cols = grid.columns();
    std::string content;
    for (size_t c = 0; c < cols.size(); ++c) {
        if (c > 0) content += '\t';
        content += escape_field(cols[c].name);
    }
    content += '\n';
    const long rows = grid.RowCount();
    for (long r = 1; r <= rows; ++r) {
        for (size_t c = 0; c < cols.size(); ++c) {
            if (c > 0) content += '\t';
            const rt::Value v = grid.GetItem(r, static_cast<int>(c + 1));
            if (!v.is_null()) {
                content +=
                    escape_field(v.kind() == rt::Kind::String ? v.as_string() : rt::String(v));
            }
        }
        content += '\n';
    }
    return content;
}

}  // namespace

int dwsaveasdata(Context& ctx, dw::Grid& grid) {
    return save_grid_file(ctx, grid,
                          {.title = "数据存储", .headings = true, .text = data_file_text});
}

namespace {

// The lines of a data file, one after another, without copying them: a line ends at LF, CR LF
// or a lone CR.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
        } else {
            line = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        }
        ++number_;
        return true;
    }
    // 1-based number of the line last read.
    size_t number() const { return number_; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t number_ = 0;
};

// Fields of a line between its tabs, as views into the line.
void split_fields(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Why a line cannot be text of ours (a NUL byte, bytes that are not UTF-8), or "".
std::string bad_text(std::string_view line) {
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '\0') return "含有空字符";
        const rt::Utf8Char ch = rt::decode_utf8(line, i);
        if (ch.cp < 0) return "不是 UTF-8 文本";
        i += ch.len;
    }
    return {};
}

}  // namespace

int dwreaddata(Context& ctx, dw::Grid& grid, const ItemCheck& check) {
    std::string path, file_name;
    const int chosen =
        ctx.services().get_file_open_name("数据读取", path, file_name, "TXT", kFilter);
    if (chosen != 1) return chosen == 0 ? 0 : -1;

    // The file is read once into one buffer; lines and fields are views into it. The lines are
    // checked in a first pass; the second adds the rows and checks what needs the row (the
    // validation rules and the window's check), discarding them all at the first refusal. So
    // reading needs memory of the order of the file and not of its rows.
    std::string text;
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) return read_failed(ctx, "文件读取错误 ！");
        const std::streamoff size = in.tellg();
        if (size < 0) return read_failed(ctx, "文件读取错误 ！");
        text.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(text.data(), size)) return read_failed(ctx, "文件读取错误 ！");
    }
    std::string_view body(text);
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);

    const std::string header_error = "数据文件格式错误：第 1 行应为列名 ！";
    LineReader header_reader(body);
    std::string_view header;
    if (!header_reader.next(header) || header.empty()) return read_failed(ctx, header_error);
    if (const std::string why = bad_text(header); !why.empty())
        return read_failed(ctx, "数据文件格式错误：第 1 行" + why + " ！");

    const auto& cols = grid.columns();
    std::vector<int> targets;  // grid column per field
    std::vector<std::string_view> fields;
    split_fields(header, fields);
    std::vector<std::string> names;
    for (std::string_view raw : fields) {
        std::string name;
        if (!unescape_field(raw, name)) return read_failed(ctx, header_error);
        for (const std::string& seen : names) {
            if (rt::iequals(seen, name))
                return read_failed(ctx, "数据文件格式错误：第 1 行的列名 " + name + " 重复 ！");
        }
        const int target = grid.column_number(name);
        if (target == 0) {
            return read_failed(ctx,
                               "数据文件格式错误：第 1 行的列名“" + name + "”不是本表格的列 ！");
        }
        names.push_back(name);
        targets.push_back(target);
    }

    // "第 3 行列 prj_hname（方案名称）" or "第 3 行列 prj_unit " before what is wrong with a value.
    auto where = [&](size_t line, int column) {
        std::string at = "数据文件错误：第 " + std::to_string(line) + " 行列 " +
                         cols[static_cast<size_t>(column - 1)].name;
        const auto heading = grid.column_heading(column);
        return heading && !heading->empty() ? at + "（" + *heading + "）" : at + " ";
    };

    // One data line into its values; "" or why it cannot be read.
    struct Field {
        int column = 0;
        rt::Value value;
        std::string text;  // as the file holds it, unescaped
    };
    std::vector<Field> row(targets.size());
    auto read_line = [&](std::string_view line, size_t number) -> std::string {
        const std::string at_line = "数据文件格式错误：第 " + std::to_string(number) + " 行";
        if (const std::string why = bad_text(line); !why.empty()) return at_line + why + " ！";
        split_fields(line, fields);
        if (fields.size() != targets.size()) return at_line + "的列数不对 ！";
        for (size_t f = 0; f < fields.size(); ++f) {
            Field& field = row[f];
            field.column = targets[f];
            const dw::ColumnSpec& col = cols[static_cast<size_t>(field.column - 1)];
            if (!unescape_field(fields[f], field.text) ||
                !grid.typed_value(field.column, field.text, field.value)) {
                const bool numeric =
                    col.kind == rt::Kind::Long || col.kind == rt::Kind::Decimal;
                if (numeric && rt::is_number(field.text))
                    return where(number, field.column) + "的数值超出范围 ！";
                return where(number, field.column) + "的数据不合法 ！";
            }
            // Text is kept as written, blanks included; an empty field is a null.
            if (col.kind == rt::Kind::String && field.text.empty())
                field.value = rt::Value::null(rt::Kind::String);
            if (col.char_length > 0 &&
                rt::gbk_length(field.text) > static_cast<size_t>(col.char_length)) {
                return where(number, field.column) + "的文字超过 " +
                       std::to_string(col.char_length) + " 个字节 ！";
            }
        }
        return {};
    };

    LineReader first(body);
    std::string_view line;
    first.next(line);  // the header
    long count = 0;
    while (first.next(line)) {
        if (line.empty()) continue;
        if (const std::string why = read_line(line, first.number()); !why.empty())
            return read_failed(ctx, why);
        ++count;
    }

    const long before = grid.RowCount();
    LineReader second(body);
    second.next(line);
    while (second.next(line)) {
        if (line.empty()) continue;
        read_line(line, second.number());
        const long r = grid.InsertRow(0);
        for (const Field& field : row) grid.SetItem(r, field.column, field.value);
        for (const Field& field : row) {
            if (grid.passes_validation(r, field.column, field.text) &&
                (!check || check(r, field.column, field.text)))
                continue;
            grid.RowsDiscard(before + 1, grid.RowCount(), dw::Buffer::Primary);
            return read_failed(ctx, where(second.number(), field.column) + "的值不合法 ！");
        }
    }
    return static_cast<int>(count);
}

}  // namespace sib
