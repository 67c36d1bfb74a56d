// Lexer, parser and name binding of the expression language: one pass from text to the typed
// tree of expr_program.h.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "platform/grid/expressions/expr.h"
#include "platform/grid/expressions/expr_program.h"
#include "platform/runtime/strings.h"

namespace dw {

using detail::Agg;
using detail::Fn;
using detail::Node;
using detail::Op;
using detail::Program;
using detail::Scope;

std::string ExprError::message() const {
    std::string m;
    if (!compute.empty()) m = "compute " + compute + ": ";
    m += "line " + std::to_string(line) + ", column " + std::to_string(column) + ": expected " +
         expected;
    return m;
}

namespace {

// Words have no kinds of their own: and, or, not, when, then, for and the like arrive as Ident,
// and the parser recognises them by position, ignoring case.
enum class Tok {
    End,
    Number,
    String,
    Ident,
    ColumnNumber,  // #n
    LParen,
    RParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Caret,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Bad,
};

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier as written, or the string literal's value
    // Set for Number and also for ColumnNumber, whose int value a double holds exactly.
    double num = 0;
    int line = 1;
    int column = 1;
    std::string bad;  // for Tok::Bad: what was expected instead
};

// The internal failure of a compile; compile() turns it into an ExprResult.
struct Failure {
    ExprError error;
};

// Bytes from 0x80 up count as letters, so the UTF-8 bytes of a non-ASCII name stay together
// without being decoded. The parameter is unsigned because isalpha is undefined for negative char
// values.
bool is_ident_start(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
// The extra signs are allowed only after the first character: a#1 is one identifier while #1 is a
// column number. A minus is not among them, so a-b is a subtraction.
bool is_ident_char(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c == '%' || c >= 0x80;
}

// Splits a text into tokens, counting lines and columns (columns in characters, from 1).
class Lexer {
  public:
    // Keeps only a view, so the text must outlive the lexer.
    explicit Lexer(std::string_view text) : s_(text) {}

    // Returns End again on each call once the text is used up. Every other path consumes at least
    // one byte, so a caller that loops until End finishes.
    Token next() {
        skip_blanks();
        Token t;
        // The position is taken after the blanks and before the token is read, so an error points
        // at the token's first character, even for a string left open.
        t.line = line_;
        t.column = column_;
        if (i_ >= s_.size()) return t;
        unsigned char c = s_[i_];
        // A leading dot starts a number only when a digit follows: .5 is a number, while a lone
        // dot ends up in the Bad case of the switch.
        if (std::isdigit(c) || (c == '.' && i_ + 1 < s_.size() && std::isdigit(s_[i_ + 1]))) {
            lex_number(t);
        } else if (c == '\'' || c == '"') {
            lex_string(t, static_cast<char>(c));
        } else if (is_ident_start(c)) {
            size_t start = i_;
            while (i_ < s_.size() && is_ident_char(s_[i_])) advance();
            t.kind = Tok::Ident;
            t.text = std::string(s_.substr(start, i_ - start));
        } else if (c == '#') {
            // Reads the digits after '#'. No digits at all, or a value too large for int as in
            // #99999999999, gives a Bad token with its own message instead of a wrong column.
            advance();
            size_t start = i_;
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) advance();
            int n = 0;
            auto [p, ec] = std::from_chars(s_.data() + start, s_.data() + i_, n);
            if (i_ == start || ec != std::errc()) {
                t.kind = Tok::Bad;
                t.bad = "a column number after '#'";
            } else {
                t.kind = Tok::ColumnNumber;
                t.num = n;
            }
        } else {
            // Consumed before the switch, so that even a character no case knows moves the lexer
            // forward.
            advance();
            switch (c) {
                case '(':
                    t.kind = Tok::LParen;
                    break;
                case ')':
                    t.kind = Tok::RParen;
                    break;
                case ',':
                    t.kind = Tok::Comma;
                    break;
                case '+':
                    t.kind = Tok::Plus;
                    break;
                case '-':
                    t.kind = Tok::Minus;
                    break;
                case '*':
                    t.kind = Tok::Star;
                    break;
                case '/':
                    t.kind = Tok::Slash;
                    break;
                case '^':
                    t.kind = Tok::Caret;
                    break;
                case '=':
                    t.kind = Tok::Eq;
                    break;
                case '<':
                    t.kind = Tok::Lt;
                    // The second character is consumed only on a match: "<>" becomes Ne and "<="
                    // Le, while in "<5" the 5 is left for the next token.
                    if (peek('>'))
                        t.kind = Tok::Ne;
                    else if (peek('='))
                        t.kind = Tok::Le;
                    break;
                case '>':
                    t.kind = Tok::Gt;
                    if (peek('=')) t.kind = Tok::Ge;
                    break;
                default:
                    // The bad text stays empty here, which makes Parser::fail keep the expectation
                    // of its caller.
                    t.kind = Tok::Bad;
                    // a stray character: the parser says what it expected here
                    break;
            }
        }
        return t;
    }

  private:
    // All reading goes through here so that line_ and column_ stay in step with i_. The caller
    // must have checked that a byte is left. A two-byte UTF-8 letter adds one column: its second
    // byte has the form 10xxxxxx and is skipped.
    void advance() {
        unsigned char c = s_[i_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            // the first byte of a character (continuation bytes do not count)
            if (c != '\r') ++column_;
        }
    }
    // Consumes the character when it matches, despite the name; on a mismatch nothing moves.
    bool peek(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            advance();
            return true;
        }
        return false;
    }
    void skip_blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' ||
                                  s_[i_] == '\n' || s_[i_] == '\f' || s_[i_] == '\v'))
            advance();
    }
    void lex_number(Token& t) {
        size_t start = i_;
        auto digits = [&] {
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) advance();
        };
        digits();
        if (i_ < s_.size() && s_[i_] == '.') {
            advance();
            digits();
        }
        // The exponent is looked at through j first and taken only if a digit follows the optional
        // sign. So 2e-3 is one number, but 2em is the number 2 followed by the identifier em.
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            size_t j = i_ + 1;
            if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
            if (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) {
                while (i_ < j) advance();
                digits();
            }
        }
        double v = 0;
        auto [p, ec] = std::from_chars(s_.data() + start, s_.data() + i_, v);
        // A value outside the range of double, such as 1e999, is refused here rather than turned
        // into infinity. The comparison with p also demands that the whole scanned text was
        // converted.
        if (ec != std::errc() || p != s_.data() + i_) {
            t.kind = Tok::Bad;
            t.bad = "a number that fits";
            return;
        }
        t.kind = Tok::Number;
        t.num = v;
    }
    // Called with i_ on the opening quote; the string ends at the next quote of the same sort, so
    // the other sort may appear inside unescaped. Line breaks are kept as part of the value.
    void lex_string(Token& t, char quote) {
        advance();
        std::string value;
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == quote) {
                advance();
                t.kind = Tok::String;
                t.text = std::move(value);
                return;
            }
            // A tilde takes the next character with it, so 'it~'s' has the value it's and the
            // quote does not close the string. A tilde that is the last character of the text has
            // nothing to escape and falls through as itself, after which the string is reported as
            // unclosed.
            if (c == '~' && i_ + 1 < s_.size()) {
                advance();
                char e = s_[i_];
                advance();
                switch (e) {
                    case 't':
                        value += '\t';
                        break;
                    case 'n':
                        value += '\n';
                        break;
                    case 'r':
                        value += '\r';
                        break;
                    default:
                        value += e;
                        break;  // ~" ~' ~~ and any other character itself
                }
                continue;
            }
            value += c;
            advance();
        }
        // Reached only when the text ran out before the closing quote.
        t.kind = Tok::Bad;
        t.bad = std::string("a closing ") + (quote == '\'' ? "'" : "\"");
    }

    std::string_view s_;
    size_t i_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// Gives the phrase that completes "expected ..." in a type error, hence the articles.
const char* type_name(ExprType t) {
    switch (t) {
        case ExprType::Number:
            return "a number";
        case ExprType::String:
            return "a string";
        case ExprType::Boolean:
            return "a condition";
        case ExprType::Date:
            return "a date";
        case ExprType::DateTime:
            return "a datetime";
        case ExprType::Time:
            return "a time";
        case ExprType::Any:
            break;
    }
    return "a value";
}

// Long and Decimal fall together as Number, so the parser does not tell them apart. Null gives
// Any, the type that passes the compile-time checks because nothing is known that contradicts it.
ExprType type_of_kind(rt::Kind k) {
    switch (k) {
        case rt::Kind::Long:
        case rt::Kind::Decimal:
            return ExprType::Number;
        case rt::Kind::String:
            return ExprType::String;
        case rt::Kind::Boolean:
            return ExprType::Boolean;
        case rt::Kind::Date:
            return ExprType::Date;
        case rt::Kind::DateTime:
            return ExprType::DateTime;
        case rt::Kind::Time:
            return ExprType::Time;
        case rt::Kind::Null:
            break;
    }
    return ExprType::Any;
}

// Argument kinds of the function table: n number, s string, a anything, d date or datetime.
struct FnInfo {
    // Lower case in the table; the lookup ignores case, so the spelling in the text does not
    // matter.
    const char* name;
    Fn fn;
    int min_args;
    int max_args;
    // One letter per possible argument, indexed by position, so it needs at least max_args
    // letters. Optional arguments have theirs too: "snn" serves both the two and the three
    // argument form of mid.
    const char* args;
    ExprType result;
    // A call to such a function marks the whole expression as volatile and keeps an aggregate
    // around it from being cacheable.
    bool is_volatile;
};

// if, case and the aggregates are missing here because call() handles them before it searches this
// table; an entry with one of their names would never be reached.
constexpr FnInfo kFunctions[] = {
    {"int", Fn::Int, 1, 1, "n", ExprType::Number, false},
    {"real", Fn::Real, 1, 1, "a", ExprType::Number, false},
    {"number", Fn::Number, 1, 1, "a", ExprType::Number, false},
    {"string", Fn::String, 1, 2, "as", ExprType::String, false},
    {"isnull", Fn::IsNull, 1, 1, "a", ExprType::Boolean, false},
    {"abs", Fn::Abs, 1, 1, "n", ExprType::Number, false},
    {"round", Fn::Round, 2, 2, "nn", ExprType::Number, false},
    {"truncate", Fn::Truncate, 2, 2, "nn", ExprType::Number, false},
    {"mod", Fn::Mod, 2, 2, "nn", ExprType::Number, false},
    {"len", Fn::Len, 1, 1, "s", ExprType::Number, false},
    {"left", Fn::Left, 2, 2, "sn", ExprType::String, false},
    {"right", Fn::Right, 2, 2, "sn", ExprType::String, false},
    {"mid", Fn::Mid, 2, 3, "snn", ExprType::String, false},
    {"trim", Fn::Trim, 1, 1, "s", ExprType::String, false},
    {"upper", Fn::Upper, 1, 1, "s", ExprType::String, false},
    {"lower", Fn::Lower, 1, 1, "s", ExprType::String, false},
    {"pos", Fn::Pos, 2, 3, "ssn", ExprType::Number, false},
    {"gettext", Fn::GetText, 0, 0, "", ExprType::String, true},
    {"getrow", Fn::GetRow, 0, 0, "", ExprType::Number, true},
    {"currentrow", Fn::CurrentRow, 0, 0, "", ExprType::Number, true},
    {"rowcount", Fn::RowCount, 0, 0, "", ExprType::Number, true},
    {"page", Fn::Page, 0, 0, "", ExprType::Number, true},
    {"pagecount", Fn::PageCount, 0, 0, "", ExprType::Number, true},
    {"today", Fn::Today, 0, 0, "", ExprType::Date, true},
    {"now", Fn::Now, 0, 0, "", ExprType::Time, true},
    {"date", Fn::Date, 1, 3, "ann", ExprType::Date, false},
    {"year", Fn::Year, 1, 1, "d", ExprType::Number, false},
    {"month", Fn::Month, 1, 1, "d", ExprType::Number, false},
    {"day", Fn::Day, 1, 1, "d", ExprType::Number, false},
};

struct AggInfo {
    const char* name;
    Agg agg;
};
constexpr AggInfo kAggregates[] = {
    {"sum", Agg::Sum}, {"avg", Agg::Avg}, {"count", Agg::Count},
    {"max", Agg::Max}, {"min", Agg::Min},
};

// Nesting beyond this is refused, so that neither the parser nor the evaluator can exhaust the
// stack on hostile text: kMaxDepth bounds the parser's descent (parentheses, signs, operands)
// and kMaxHeight the tree the evaluator descends, through the computes an expression names.
constexpr int kMaxDepth = 200;
// A separate limit is needed because a chain such as 1+1+1 is parsed in a loop, without
// descending, yet each operator puts the tree so far under a new node. A sum of 1000 terms has
// height 1000 and passes; one more term is refused.
constexpr int kMaxHeight = 1000;

class Parser {
  public:
    Parser(std::string_view text, const NameResolver& names) : lex_(text), names_(names) {
        // The program gets its own copy, while lex_ goes on reading the caller's view.
        p_.text = std::string(text);
        // Loads the lookahead token that each grammar method expects to find.
        tok_ = lex_.next();
    }

    Program run() {
        // Catches empty and all-blank text.
        if (tok_.kind == Tok::End) fail(tok_, "an expression");
        p_.root = expression();
        // The grammar stops at the first token it cannot use; without this check "a b" would
        // compile as just a.
        if (tok_.kind != Tok::End) fail(tok_, "an operator or the end of the expression");
        // Both lists collect one entry per mention, and columns also arrive through the computes.
        // Sorting first is what lets unique drop all repeats, so a + a depends on one column.
        std::sort(cols_.begin(), cols_.end());
        cols_.erase(std::unique(cols_.begin(), cols_.end()), cols_.end());
        std::sort(comps_.begin(), comps_.end());
        comps_.erase(std::unique(comps_.begin(), comps_.end()), comps_.end());
        p_.deps.columns = cols_;
        p_.deps.computes = comps_;
        p_.height = heights_[static_cast<size_t>(p_.root)];
        // Moves the program out, which is why the root's height is read before this and why the
        // parser is spent afterwards.
        return std::move(p_);
    }

  private:
    // --- tokens and errors --------------------------------------------------------------
    [[noreturn]] void fail(const Token& at, std::string expected) {
        // What the lexer found wrong is more exact than what the grammar wanted, so its text wins:
        // an open string gives "a closing '" instead of "an expression".
        if (at.kind == Tok::Bad && !at.bad.empty()) expected = at.bad;
        // The compute name is left empty; ComputeSet fills it in, since only it knows which
        // compute the text belongs to.
        throw Failure{ExprError{at.line, at.column, std::move(expected), {}}};
    }
    void advance() { tok_ = lex_.next(); }
    bool is_word(const char* w) const { return tok_.kind == Tok::Ident && rt::iequals(tok_.text, w); }
    void expect(Tok kind, const char* what) {
        if (tok_.kind != kind) fail(tok_, what);
        advance();
    }
    void expect_word(const char* w, const char* what) {
        if (!is_word(w)) fail(tok_, what);
        advance();
    }

    // Counts one level of descent for as long as the object lives, so early returns also give the
    // level back. Each grammar method that can recurse without passing through primary() first
    // needs one of its own.
    struct Depth {
        Parser& p;
        Depth(Parser& parser, const Token& at) : p(parser) {
            if (++p.depth_ > kMaxDepth) p.fail(at, "a less deeply nested expression");
        }
        ~Depth() { --p.depth_; }
    };

    // --- nodes --------------------------------------------------------------------------
    struct Operand {
        // Index into p_.nodes, not a pointer, because the vector moves its elements as it grows.
        int32_t node;
        Token at;  // where the operand starts, for type errors
    };

    // `below`: the height of what the node reads beyond its children (a compute's tree).
    int32_t add(Node n, int below = 0) {
        // The evaluator recurses along the tree: keep it shallow whatever the text.
        int h = below;
        // A negative a or b means that there is no such child. A leaf gets height 1, the node for
        // 1+2 gets 2, and a compute node gets one more than the tree of the compute it names.
        if (n.a >= 0) h = std::max(h, heights_[n.a]);
        if (n.b >= 0) h = std::max(h, heights_[n.b]);
        if (n.op == Op::Call || n.op == Op::If || n.op == Op::Case) {
            for (int32_t i = 0; i < n.count; ++i) {
                int32_t c = p_.args[n.first + i];
                // The value counts of a case sit among the node indices in args. Read as an index,
                // a count of 3 would bring in the height of the unrelated node 3.
                bool is_count = n.op == Op::Case && is_case_count(n, i);
                if (!is_count) h = std::max(h, heights_[c]);
            }
        }
        if (h + 1 > kMaxHeight) fail(tok_, "a less deeply nested expression");
        p_.nodes.push_back(n);
        // Pushed together with the node: heights_[i] must belong to nodes[i], so nodes may only be
        // appended through add().
        heights_.push_back(h + 1);
        return static_cast<int32_t>(p_.nodes.size() - 1);
    }
    // Whether args[first + i] of a case node is a branch's value count rather than a node.
    bool is_case_count(const Node& n, int32_t i) const {
        // Walks from count to count. For case(x when 1,2 then 'a' when 3 then 'b') args holds x,
        // 2, 1, 2, 'a', 1, 3, 'b': the first count is at 1, the next at 1 + 2 + 2 = 5, and the
        // step from there to 8 ends the walk.
        int32_t j = 1;
        while (j < n.count) {
            if (j == i) return true;
            j += p_.args[n.first + j] + 2;
        }
        return false;
    }
    ExprType type(int32_t n) const { return p_.nodes[n].type; }
    // Fails at the start of the operand if its type is known and differs from t. Any is let
    // through.
    void need(const Operand& o, ExprType t) {
        ExprType have = type(o.node);
        if (have != ExprType::Any && have != t) fail(o.at, type_name(t));
    }
    // Also accepts strings, so a date written as a string literal passes the check.
    void need_date(const Operand& o) {
        ExprType have = type(o.node);
        if (have != ExprType::Any && have != ExprType::Date && have != ExprType::DateTime &&
            have != ExprType::String)
            fail(o.at, "a date");
    }
    // The common type of alternative results: two numbers give Number, a number and a string give
    // Any.
    static ExprType unify(ExprType a, ExprType b) { return a == b ? a : ExprType::Any; }

    Operand binary(Op op, ExprType t, const Operand& l, int32_t r) {
        Node n;
        n.op = op;
        n.type = t;
        n.a = l.node;
        n.b = r;
        // The result starts where its left operand starts, so a later type error in a chain points
        // at the beginning of the whole left side.
        return {add(n), l.at};
    }

    // --- grammar, from the loosest binding ----------------------------------------------
    int32_t expression() { return disjunction().node; }

    Operand disjunction() {
        Operand l = conjunction();
        while (is_word("or")) {
            advance();
            // The right side is parsed before either type is checked, so a syntax error in it is
            // reported ahead of a type error on the left. The other binary operators keep the same
            // order.
            Operand r = conjunction();
            need(l, ExprType::Boolean);
            need(r, ExprType::Boolean);
            l = binary(Op::Or, ExprType::Boolean, l, r.node);
        }
        return l;
    }

    Operand conjunction() {
        Operand l = negation();
        while (is_word("and")) {
            advance();
            Operand r = negation();
            need(l, ExprType::Boolean);
            need(r, ExprType::Boolean);
            l = binary(Op::And, ExprType::Boolean, l, r.node);
        }
        return l;
    }

    // Binds looser than the comparisons, so not a = b means not (a = b). To the right of a
    // comparison the word is read as a name instead, and a negation there needs parentheses.
    Operand negation() {
        if (is_word("not")) {
            Token at = tok_;
            Depth d(*this, at);
            advance();
            Operand o = negation();
            need(o, ExprType::Boolean);
            Node n;
            n.op = Op::Not;
            n.type = ExprType::Boolean;
            n.a = o.node;
            return {add(n), at};
        }
        return comparison();
    }

    Operand comparison() {
        Operand l = additive();
        // Comparisons chain to the left: 1 < 2 < 3 compares the condition 1 < 2 with 3 and fails
        // at the 3 with "a condition" expected.
        for (;;) {
            Op op;
            switch (tok_.kind) {
                case Tok::Eq:
                    op = Op::Eq;
                    break;
                case Tok::Ne:
                    op = Op::Ne;
                    break;
                case Tok::Lt:
                    op = Op::Lt;
                    break;
                case Tok::Gt:
                    op = Op::Gt;
                    break;
                case Tok::Le:
                    op = Op::Le;
                    break;
                case Tok::Ge:
                    op = Op::Ge;
                    break;
                default:
                    return l;
            }
            advance();
            Operand r = additive();
            ExprType lt = type(l.node), rtype = type(r.node);
            if (lt != ExprType::Any && rtype != ExprType::Any && !comparable(lt, rtype))
                fail(r.at, type_name(lt));
            l = binary(op, ExprType::Boolean, l, r.node);
        }
    }
    static bool comparable(ExprType a, ExprType b) {
        // A date may be compared with a datetime; otherwise two known types must be equal, so a
        // time compares only with a time.
        auto datelike = [](ExprType t) { return t == ExprType::Date || t == ExprType::DateTime; };
        return a == b || (datelike(a) && datelike(b));
    }

    Operand additive() {
        Operand l = multiplicative();
        for (;;) {
            if (tok_.kind == Tok::Plus) {
                advance();
                Operand r = multiplicative();
                ExprType lt = type(l.node), rtype = type(r.node);
                // '+' adds numbers or joins strings, and the operator is settled here if both
                // types are known. Otherwise it becomes AddAny, which leaves the choice open.
                if (lt == ExprType::Number && rtype == ExprType::Number) {
                    l = binary(Op::Add, ExprType::Number, l, r.node);
                } else if (lt == ExprType::String && rtype == ExprType::String) {
                    l = binary(Op::Concat, ExprType::String, l, r.node);
                } else if (lt == ExprType::Any || rtype == ExprType::Any) {
                    // The side that is known gives the type of the result: an Any plus a string
                    // counts as a string, and two Any stay Any. A known side that is neither
                    // number nor string, such as a date, fails at once.
                    ExprType known = lt == ExprType::Any ? rtype : lt;
                    if (known != ExprType::Any && known != ExprType::Number &&
                        known != ExprType::String)
                        fail(lt == ExprType::Any ? r.at : l.at, "a number or a string");
                    l = binary(Op::AddAny, known, l, r.node);
                } else if (lt != ExprType::Number && lt != ExprType::String) {
                    // Both types are known and do not fit. A left side that can never be added is
                    // blamed first; otherwise the right side is, so 1 + 'a' fails at 'a' with "a
                    // number" expected.
                    fail(l.at, "a number or a string");
                } else {
                    fail(r.at, type_name(lt));
                }
            } else if (tok_.kind == Tok::Minus) {
                advance();
                Operand r = multiplicative();
                need(l, ExprType::Number);
                need(r, ExprType::Number);
                l = binary(Op::Sub, ExprType::Number, l, r.node);
            } else {
                return l;
            }
        }
    }

    Operand multiplicative() {
        Operand l = unary();
        for (;;) {
            Op op;
            if (tok_.kind == Tok::Star)
                op = Op::Mul;
            else if (tok_.kind == Tok::Slash)
                op = Op::Div;
            else
                return l;
            advance();
            Operand r = unary();
            need(l, ExprType::Number);
            need(r, ExprType::Number);
            l = binary(op, ExprType::Number, l, r.node);
        }
    }

    // A sign binds looser than '^': -2^2 parses 2^2 first and negates it, giving -4. It binds
    // tighter than '*', whose operands are read here.
    Operand unary() {
        if (tok_.kind == Tok::Minus || tok_.kind == Tok::Plus) {
            Token at = tok_;
            Depth d(*this, at);
            bool minus = tok_.kind == Tok::Minus;
            advance();
            Operand o = unary();
            need(o, ExprType::Number);
            // A plus adds no node; only the position moves to the sign.
            if (!minus) return {o.node, at};
            // A literal is negated in place, which is possible because no other node refers to it
            // yet; --2 flips it twice and ends at 2. The reference must not be used after add(),
            // which may move the nodes.
            Node& inner = p_.nodes[o.node];
            if (inner.op == Op::Number) {
                inner.num = -inner.num;
                return {o.node, at};
            }
            Node n;
            n.op = Op::Neg;
            n.type = ExprType::Number;
            n.a = o.node;
            return {add(n), at};
        }
        return power();
    }

    Operand power() {
        Operand l = primary();
        // An if is enough where the other levels loop, since unary() comes back here and takes any
        // further '^' into the right operand.
        if (tok_.kind == Tok::Caret) {
            Depth d(*this, tok_);
            advance();
            Operand r = unary();  // right to left: 2^3^2 is 2^9; 2^-1 is allowed
            need(l, ExprType::Number);
            need(r, ExprType::Number);
            l = binary(Op::Pow, ExprType::Number, l, r.node);
        }
        return l;
    }

    Operand primary() {
        Token at = tok_;
        // Lives through nested parentheses and arguments, so each level costs one. The innermost
        // operand counts too: 199 parentheses around a number make 200 and pass, 200 are refused.
        Depth d(*this, at);
        switch (tok_.kind) {
            case Tok::Number: {
                Node n;
                n.op = Op::Number;
                n.type = ExprType::Number;
                n.num = tok_.num;
                advance();
                return {add(n), at};
            }
            case Tok::String: {
                Node n;
                n.op = Op::String;
                n.type = ExprType::String;
                // The index the literal is about to get, so it must be read before the push.
                n.ref = static_cast<int32_t>(p_.strings.size());
                p_.strings.push_back(tok_.text);
                advance();
                return {add(n), at};
            }
            case Tok::LParen: {
                advance();
                Operand o = disjunction();
                expect(Tok::RParen, "')'");
                // Parentheses leave no node behind; they only shape the tree and move the position
                // to the '('.
                return {o.node, at};
            }
            case Tok::ColumnNumber: {
                auto c = names_.find_column_number(static_cast<int>(tok_.num));
                if (!c) fail(at, "the number of a column");
                advance();
                return {column(*c), at};
            }
            case Tok::Ident:
                return name(at);
            default:
                fail(at, "an expression");
        }
    }

    int32_t column(const ColumnRef& c) {
        Node n;
        n.op = Op::Column;
        n.type = type_of_kind(c.kind);
        n.ref = c.index;
        // Noted at each mention; aggregate() swaps cols_ out for a while to see only its
        // argument's columns.
        cols_.push_back(c.index);
        return add(n);
    }

    Operand name(const Token& at) {
        std::string word = tok_.text;
        advance();
        // The parenthesis decides before any name is looked up, so a column called sum stays
        // usable as sum, while sum(...) is the aggregate. After that true and false win over
        // columns, and columns over computes.
        if (tok_.kind == Tok::LParen) return call(at, word);
        if (rt::iequals(word, "true") || rt::iequals(word, "false")) {
            Node n;
            n.op = Op::Boolean;
            n.type = ExprType::Boolean;
            n.num = rt::iequals(word, "true") ? 1 : 0;
            return {add(n), at};
        }
        if (auto c = names_.find_column(word)) return {column(*c), at};
        if (auto k = names_.find_compute(word)) {
            // Both checks must come before compute_expr(), which may compile a pending compute on
            // the spot with a further parser on the stack. By then the state is no longer pending,
            // and the nesting check would come too late.
            if (names_.compute_in_cycle(*k))
                fail(at, "an expression that does not depend on itself");
            if (names_.compute_nests_too_deeply(*k)) fail(at, "a less deeply nested expression");
            Node n;
            n.op = Op::Compute;
            n.ref = *k;
            // Only computes named directly are noted; whoever needs the indirect ones follows the
            // dependencies of each, as ComputeSet does in its search for cycles.
            comps_.push_back(*k);
            int below = 0;
            // Null if the named compute failed to compile. This expression still compiles then,
            // and the other one's error is reported by the set.
            if (const Expr* e = names_.compute_expr(*k)) {
                below = e->height();
                n.type = e->type();
                const Dependencies& d = e->dependencies();
                // Columns and flags, unlike computes, are carried over, so deps.columns also
                // covers what is read through the named compute.
                cols_.insert(cols_.end(), d.columns.begin(), d.columns.end());
                if (d.aggregates) p_.deps.aggregates = true;
                if (d.volatile_functions) p_.deps.volatile_functions = true;
            } else {
                // Keeps an aggregate around this name from being cacheable, as its column list
                // would miss some.
                incomplete_ = true;  // its columns are not known
            }
            return {add(n, below), at};
        }
        fail(at, "a column or compute name");
    }

    // Arguments up to the closing parenthesis.
    std::vector<Operand> arguments() {
        std::vector<Operand> out;
        expect(Tok::LParen, "'('");
        // Empty parentheses are accepted here, and the caller checks the number of arguments. A
        // comma must be followed by another argument, so f(a,) fails at the ')'.
        if (tok_.kind == Tok::RParen) {
            advance();
            return out;
        }
        for (;;) {
            Token at = tok_;
            out.push_back({disjunction().node, at});
            if (tok_.kind == Tok::Comma) {
                advance();
                continue;
            }
            expect(Tok::RParen, "',' or ')'");
            return out;
        }
    }

    int32_t list_node(Op op, ExprType t, const std::vector<int32_t>& items, int32_t b = -1) {
        Node n;
        n.op = op;
        n.type = t;
        n.b = b;
        // The items go into args in one piece after all of them are parsed. Nested calls append
        // their own lists while they are parsed, so adding item by item would mix the lists and
        // break the range from first to first + count.
        n.first = static_cast<int32_t>(p_.args.size());
        n.count = static_cast<int32_t>(items.size());
        p_.args.insert(p_.args.end(), items.begin(), items.end());
        return add(n);
    }

    Operand call(const Token& at, const std::string& word) {
        if (rt::iequals(word, "if")) return if_call(at);
        if (rt::iequals(word, "case")) return case_call(at);
        for (const AggInfo& a : kAggregates)
            if (rt::iequals(word, a.name)) return aggregate(at, a.agg);
        const FnInfo* f = nullptr;
        for (const FnInfo& info : kFunctions)
            if (rt::iequals(word, info.name)) f = &info;
        if (!f) fail(at, "the name of a function");
        std::vector<Operand> args = arguments();
        int n = static_cast<int>(args.size());
        // Reported at the function's name, for example "2 to 3 arguments to mid".
        if (n < f->min_args || n > f->max_args) {
            std::string what = f->min_args == f->max_args ? std::to_string(f->min_args)
                                                          : std::to_string(f->min_args) + " to " +
                                                                std::to_string(f->max_args);
            fail(at, what + (f->max_args == 1 ? " argument" : " arguments") + " to " + f->name);
        }
        for (int i = 0; i < n; ++i) {
            switch (f->args[i]) {
                case 'n':
                    need(args[i], ExprType::Number);
                    break;
                case 's':
                    need(args[i], ExprType::String);
                    break;
                case 'd':
                    need_date(args[i]);
                    break;
                default:
                    break;
            }
        }
        // The table can only give a range, and 1 to 3 would let two arguments pass. The first
        // letter for date is 'a' because its type depends on the number: a number if there are
        // three, something date-like or a string if it stands alone.
        if (f->fn == Fn::Date && n == 2) fail(at, "1 or 3 arguments to date");
        if (f->fn == Fn::Date && n == 3) need(args[0], ExprType::Number);
        if (f->fn == Fn::Date && n == 1) need_date(args[0]);
        if (f->is_volatile) p_.deps.volatile_functions = true;
        std::vector<int32_t> items;
        for (const Operand& o : args) items.push_back(o.node);
        int32_t node = list_node(Op::Call, f->result, items);
        // list_node() does not know the function, so it is set afterwards; the height does not
        // depend on it.
        p_.nodes[node].fn = f->fn;
        return {node, at};
    }

    Operand if_call(const Token& at) {
        std::vector<Operand> args = arguments();
        if (args.size() != 3) fail(at, "3 arguments to if");
        need(args[0], ExprType::Boolean);
        // if(a, 1, 2) is a number, while if(a, 1, 'x') is Any and passes later type checks.
        ExprType t = unify(type(args[1].node), type(args[2].node));
        return {list_node(Op::If, t, {args[0].node, args[1].node, args[2].node}), at};
    }

    Operand case_call(const Token& at) {
        expect(Tok::LParen, "'('");
        Token subject_at = tok_;
        Operand subject{disjunction().node, subject_at};
        // Becomes the args of the node: the subject, then for each when the number of its values,
        // the values and the result. is_case_count() walks this same layout, so the two must
        // change together.
        std::vector<int32_t> items{subject.node};
        bool have_result = false;
        ExprType result = ExprType::Any;
        if (!is_word("when")) fail(tok_, "when");
        while (is_word("when")) {
            advance();
            // Holds the place of the count until the values are parsed. An index is kept because
            // items may move while it grows.
            size_t count_at = items.size();
            items.push_back(0);
            int32_t count = 0;
            for (;;) {
                Token vat = tok_;
                Operand v{disjunction().node, vat};
                ExprType st = type(subject.node), vt = type(v.node);
                if (st != ExprType::Any && vt != ExprType::Any && !comparable(st, vt))
                    fail(vat, type_name(st));
                items.push_back(v.node);
                ++count;
                if (tok_.kind != Tok::Comma) break;
                advance();
            }
            items[count_at] = count;
            expect_word("then", "then");
            int32_t r = disjunction().node;
            items.push_back(r);
            // The first result sets the type. Without the flag it would be unified with the
            // initial Any, and each case would end up as Any.
            result = have_result ? unify(result, type(r)) : type(r);
            have_result = true;
        }
        // Stays -1 without an else and is stored as b, where a negative index means no child. In
        // that case the type comes from the branches alone.
        int32_t otherwise = -1;
        if (is_word("else")) {
            advance();
            otherwise = disjunction().node;
            result = unify(result, type(otherwise));
        }
        expect(Tok::RParen, otherwise < 0 ? "when, else or ')'" : "')'");
        return {list_node(Op::Case, result, items, otherwise), at};
    }

    Operand aggregate(const Token& at, Agg agg) {
        expect(Tok::LParen, "'('");
        // The argument's own dependencies, to know which cells change its terms.
        std::vector<int> outer_cols = std::move(cols_);
        // A vector that was moved from is only promised to be in some valid state, so it is
        // emptied explicitly.
        cols_.clear();
        bool outer_volatile = p_.deps.volatile_functions;
        bool outer_aggregates = p_.deps.aggregates;
        bool outer_incomplete = incomplete_;
        // With the flags cleared, whatever is set after the argument was set by the argument, not
        // by something earlier in the expression.
        p_.deps.volatile_functions = false;
        p_.deps.aggregates = false;
        incomplete_ = false;

        Token arg_at = tok_;
        Operand arg{disjunction().node, arg_at};
        // count, max and min take an argument of any type.
        if (agg == Agg::Sum || agg == Agg::Avg) need(arg, ExprType::Number);

        detail::AggregateInfo info;
        info.node = -1;
        info.columns = cols_;
        std::sort(info.columns.begin(), info.columns.end());
        info.columns.erase(std::unique(info.columns.begin(), info.columns.end()),
                           info.columns.end());
        // Requires an argument whose columns are all known and that holds no volatile function and
        // no further aggregate, directly or through a compute.
        info.cacheable = !p_.deps.volatile_functions && !p_.deps.aggregates && !incomplete_;

        // The outer columns come back beside the argument's. Order and repeats do not matter,
        // since run() sorts and removes them.
        cols_.insert(cols_.begin(), outer_cols.begin(), outer_cols.end());
        p_.deps.volatile_functions = p_.deps.volatile_functions || outer_volatile;
        p_.deps.aggregates = true;
        (void)outer_aggregates;
        incomplete_ = incomplete_ || outer_incomplete;

        // Without a for clause the scope is the same as with "for all".
        Scope scope = Scope::All;
        bool have_for = is_word("for");
        if (have_for) {
            advance();
            if (is_word("all")) {
                advance();
            } else if (is_word("page")) {
                advance();
                scope = Scope::Page;
            } else if (is_word("group")) {
                advance();
                // Accepts whole numbers from 1 to 1000. The range is tested first so that the cast
                // to int cannot overflow; 1.5 passes the range but differs from its cast, 1, and
                // is refused.
                if (tok_.kind != Tok::Number || tok_.num < 1 || tok_.num > 1000 ||
                    tok_.num != static_cast<int>(tok_.num))
                    fail(tok_, "a group number");
                info.level = static_cast<int32_t>(tok_.num);
                advance();
                scope = Scope::Group;
            } else {
                fail(tok_, "all, group or page");
            }
        }
        expect(Tok::RParen, have_for ? "')'" : "for or ')'");

        Node n;
        n.op = Op::Aggregate;
        n.agg = agg;
        n.scope = scope;
        n.a = arg.node;
        // max and min return one of the values, so they keep the argument's type, Any included.
        n.type = agg == Agg::Max || agg == Agg::Min ? type(arg.node) : ExprType::Number;
        // Read only now, because aggregates nested in the argument have already added their
        // entries. Nothing may be pushed to aggregates between this line and the push below, or
        // ref would name the wrong entry.
        n.ref = static_cast<int32_t>(p_.aggregates.size());
        int32_t node = add(n);
        // Replaces the -1 from above, so that node and entry refer to each other.
        info.node = node;
        p_.aggregates.push_back(std::move(info));
        return {node, at};
    }

    Lexer lex_;
    const NameResolver& names_;
    Token tok_;
    Program p_;
    std::vector<int> cols_;
    std::vector<int> comps_;
    // Parallel to p_.nodes: the height of the tree under each node.
    std::vector<int> heights_;
    int depth_ = 0;
    // Set when a compute without an expression was named; aggregate() saves and restores it around
    // its argument.
    bool incomplete_ = false;
};

}  // namespace

// Sets either expr or error. It can run inside itself, because names may compile another compute
// when asked for it; each call catches its own Failure, so a broken compute does not unwind the
// one that names it. Other exceptions, such as bad_alloc, pass through.
ExprResult compile(std::string_view text, const NameResolver& names) {
    ExprResult r;
    try {
        Parser parser(text, names);
        auto program = std::make_unique<Program>(parser.run());
        r.expr = std::make_unique<Expr>(std::move(program));
    } catch (Failure& f) {
        r.error = std::move(f.error);
    }
    return r;
}

}  // namespace dw
