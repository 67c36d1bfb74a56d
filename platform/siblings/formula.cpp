// Nutrient formulas: the component references and the translation into grid expressions
// (grammar in functions.h).

#include <algorithm>
#include <string>

#include "platform/grid/syntax/definition.h"
#include "platform/siblings/functions.h"

namespace sib {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads "{E<digits>}" at `pos`; on success sets `code` and `end` (one past '}').
bool read_reference(std::string_view text, size_t pos, std::string& code, size_t& end) {
    if (pos >= text.size()) return false;
    if (text[pos] != '{') return false;
    size_t i = pos + 1;
    if (i >= text.size() || (text[i] != 'E' && text[i] != 'e')) return false;
    ++i;
    const size_t digits = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == digits || i >= text.size() || text[i] != '}') return false;
    code.assign(text.substr(digits, i - digits));
    end = i + 1;
    return true;
}

// Parentheses and signs nested deeper than this are refused, so that no stored formula can
// exhaust the stack here; the bound lies well within the grid's own, so that a formula that
// translates still compiles inside the sums the sheets wrap around it.
constexpr int kMaxNesting = 100;

// A recursive-descent reader of one formula that writes the expression as it goes.
class Translator {
  public:
    Translator(std::string_view text, const ComponentColumn& column_of)
        : text_(text), column_of_(column_of) {}

    FormulaTranslation run() {
        skip();
        if (pos_ >= text_.size()) return fail("公式为空");
        if (!formula()) return out_;
        skip();
        if (pos_ < text_.size()) return fail("公式中有多余的字符");
        return out_;
    }

  private:
    FormulaTranslation fail(std::string why) {
        if (out_.error.empty()) {
            // Line and column (1-based, in bytes) of the place the reading stopped.
            size_t line = 1, line_start = 0;
            for (size_t i = 0; i < pos_ && i < text_.size(); ++i) {
                if (text_[i] == '\n') {
                    ++line;
                    line_start = i + 1;
                }
            }
            out_.error = std::move(why) + "（第 " + std::to_string(line) + " 行第 " +
                         std::to_string(pos_ - line_start + 1) + " 列）";
        }
        out_.expression.clear();
        return out_;
    }
    bool failed(std::string why) {
        fail(std::move(why));
        return false;
    }
    void skip() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    bool formula() {
        if (!term()) return false;
        for (;;) {
            skip();
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                out_.expression += std::string(" ") + text_[pos_] + " ";
                ++pos_;
                if (!term()) return false;
            } else {
                return true;
            }
        }
    }
    bool term() {
        if (!factor()) return false;
        for (;;) {
            skip();
            if (pos_ < text_.size() && (text_[pos_] == '*' || text_[pos_] == '/')) {
                out_.expression += std::string(" ") + text_[pos_] + " ";
                ++pos_;
                if (!factor()) return false;
            } else {
                return true;
            }
        }
    }
    // Depth of the factors being read; each sign and each parenthesis opens one more.
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    };

    bool factor() {
        skip();
        if (pos_ >= text_.size()) return failed("公式不完整");
        const Nesting nesting(depth_);
        if (depth_ > kMaxNesting) {
            return failed("括号或正负号嵌套超过 " + std::to_string(kMaxNesting) + " 层");
        }
        const char c = text_[pos_];
        if (c == '-') {
            out_.expression += "-";
            ++pos_;
            return factor();
        }
        if (c == '(') {
            out_.expression += "(";
            ++pos_;
            if (!formula()) return false;
            skip();
            if (pos_ >= text_.size() || text_[pos_] != ')') return failed("缺少右括号");
            out_.expression += ")";
            ++pos_;
            return true;
        }
        if (is_digit(c)) {
            const size_t start = pos_;
            while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '.') {
                ++pos_;
                const size_t frac = pos_;
                while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
                if (pos_ == frac) return failed("数字不完整");
            }
            out_.expression += text_.substr(start, pos_ - start);
            return true;
        }
        if (c == '{') {
            std::string code;
            size_t end = 0;
            if (!read_reference(text_, pos_, code, end)) return failed("营养素引用应写作 {E编号}");
            const long n = std::stol(code.size() > 9 ? std::string("0") : code);
            if (code.size() > 9 || n <= 0) return failed("营养素编号不合法");
            std::optional<std::string> column = column_of_ ? column_of_(n) : std::nullopt;
            if (!column || !dw::is_identifier(*column)) {
                return failed("营养素 " + code + " 不是可用的组成营养素");
            }
            out_.expression += *column;
            out_.components.push_back(n);
            pos_ = end;
            return true;
        }
        return failed("不能识别的字符");
    }

    std::string_view text_;
    const ComponentColumn& column_of_;
    size_t pos_ = 0;
    int depth_ = 0;
    FormulaTranslation out_;
};

}  // namespace

int getfeedcode(std::string_view text, std::string& code, int at, int len) {
    if (at < 0 || len <= 0) return -1;
    const std::string_view scan = text.substr(0, std::min(text.size(), static_cast<size_t>(len)));
    for (size_t pos = static_cast<size_t>(at); pos < scan.size(); ++pos) {
        if (scan[pos] != '{') continue;
        std::string found;
        size_t end = 0;
        if (read_reference(scan, pos, found, end)) {
            code = found;
            return static_cast<int>(end);
        }
    }
    return -1;
}

FormulaTranslation translate_formula(std::string_view formula, const ComponentColumn& column_of) {
    return Translator(formula, column_of).run();
}

namespace {

// The content column of the plant's stored nutrient `code` (element_type 'L'), when that column
// exists in material_table; with `selected_only` the nutrient must also be in the plant's
// nutrient selection.
std::optional<std::string> stored_nutrient_column(Context& ctx, const std::string& plant, long code,
                                                  bool selected_only) {
    std::string sql =
        "SELECT element_table.element_type, element_table.material_column_name FROM "
        "element_table";
    if (selected_only) sql += ", ec_table";
    sql +=
        " WHERE element_table.plant_name = :plant AND element_table.prj_name = 'system' "
        "AND element_table.element_code = :code";
    if (selected_only) {
        sql +=
            " AND ec_table.plant_name = element_table.plant_name AND ec_table.prj_name = "
            "element_table.prj_name AND ec_table.element_code = element_table.element_code";
    }
    std::vector<rt::Value> row;
    const int rc =
        ctx.sqlca.select_into(sql, {{"plant", plant}, {"code", static_cast<int64_t>(code)}}, row);
    if (rc != 0 || row.size() != 2) return std::nullopt;
    if (row[0].is_null() || row[0].kind() != rt::Kind::String || row[0].as_string() != "L") {
        return std::nullopt;
    }
    if (row[1].is_null() || row[1].kind() != rt::Kind::String) return std::nullopt;
    const std::string column = row[1].as_string();
    if (!dw::is_identifier(column) || !ctx.sqlca.has_column("material_table", column)) {
        return std::nullopt;
    }
    return column;
}

}  // namespace

ComponentColumn plant_component_columns(Context& ctx, std::string plant) {
    return [&ctx, plant = std::move(plant)](long code) {
        return stored_nutrient_column(ctx, plant, code, true);
    };
}

ComponentColumn plant_catalogue_columns(Context& ctx, std::string plant) {
    return [&ctx, plant = std::move(plant)](long code) {
        return stored_nutrient_column(ctx, plant, code, false);
    };
}

int getrealstring(Context& ctx, int n, std::string_view formula, std::string& expr,
                  std::string& aux) {
    return getrealstring(ctx, n, formula, expr, aux, plant_component_columns(ctx, ctx.cplant));
}

int getrealstring(Context&, int, std::string_view formula, std::string& expr, std::string& aux,
                  const ComponentColumn& column_of) {
    FormulaTranslation t = translate_formula(formula, column_of);
    if (!t.ok()) {
        expr.clear();
        aux.clear();
        return -1;
    }
    expr = t.expression;
    aux.clear();
    for (size_t i = 0; i < t.components.size(); ++i) {
        if (i > 0) aux += ",";
        aux += std::to_string(t.components[i]);
    }
    return static_cast<int>(t.components.size());
}

}  // namespace sib
