#include "platform/office/docx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/office/table_fit.h"
#include "platform/runtime/error.h"

namespace office::word {

namespace {

constexpr const char* kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelFontTable =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
constexpr const char* kCtDocument =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kCtStyles =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";
constexpr const char* kCtFontTable =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml";

// Element names without their prefix ("w:p" -> "p").
std::string_view local(const pugi::xml_node& n) {
    std::string_view name = n.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& n, std::string_view name) {
    for (pugi::xml_node c : n.children())
        if (local(c) == name) return c;
    return {};
}

std::string attr(const pugi::xml_node& n, std::string_view name) {
    for (pugi::xml_attribute a : n.attributes()) {
        std::string_view an = a.name();
        const auto colon = an.find(':');
        if ((colon == std::string_view::npos ? an : an.substr(colon + 1)) == name) return a.value();
    }
    return "";
}

bool on_off(const pugi::xml_node& n) {
    if (!n) return false;
    const std::string v = attr(n, "val");
    return v.empty() || (v != "0" && v != "false" && v != "off");
}

int to_int(const std::string& s, int fallback) {
    if (s.empty()) return fallback;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || v < -1000000 || v > 1000000) return fallback;
    return static_cast<int>(v);
}

void read_rpr(const pugi::xml_node& rpr, RunFormat& f) {
    if (!rpr) return;
    if (pugi::xml_node fonts = child(rpr, "rFonts")) {
        if (auto v = attr(fonts, "ascii"); !v.empty()) f.ascii = v;
        if (auto v = attr(fonts, "hAnsi"); !v.empty()) f.other = v;
        if (auto v = attr(fonts, "eastAsia"); !v.empty()) f.east_asia = v;
    }
    if (pugi::xml_node b = child(rpr, "b")) f.bold = on_off(b);
    if (pugi::xml_node sz = child(rpr, "sz")) {
        const int half = to_int(attr(sz, "val"), 0);
        if (half >= 2 && half <= 3276) f.size = half / 2.0;
    }
    if (pugi::xml_node c = child(rpr, "color")) f.color_index = color_index_of_hex(attr(c, "val"));
}

Alignment read_jc(const std::string& v) {
    if (v == "center") return Alignment::Center;
    if (v == "right" || v == "end") return Alignment::Right;
    if (v == "both" || v == "distribute") return Alignment::Justify;
    return Alignment::Left;
}

struct Reader {
    DocumentModel& m;
    RunFormat defaults;

    // Reads one <w:p>; a page break inside it starts a further paragraph.
    void paragraph(const pugi::xml_node& p, std::vector<Paragraph>& out) {
        Paragraph para = m.new_paragraph();
        para.mark = defaults;
        pugi::xml_node ppr = child(p, "pPr");
        if (ppr) {
            if (pugi::xml_node jc = child(ppr, "jc")) para.alignment = read_jc(attr(jc, "val"));
            para.page_break_before = on_off(child(ppr, "pageBreakBefore"));
            read_rpr(child(ppr, "rPr"), para.mark);
        }
        runs(p, para, out, 0);
        para.merge_runs();
        out.push_back(std::move(para));
    }

    void runs(const pugi::xml_node& parent, Paragraph& para, std::vector<Paragraph>& out,
              int depth) {
        if (depth > 8) return;
        for (pugi::xml_node c : parent.children()) {
            const std::string_view n = local(c);
            if (n == "r") {
                RunFormat f = defaults;
                read_rpr(child(c, "rPr"), f);
                for (pugi::xml_node t : c.children()) {
                    const std::string_view tn = local(t);
                    if (tn == "t") {
                        para.runs.push_back(Run{t.text().get(), f});
                    } else if (tn == "tab") {
                        para.runs.push_back(Run{"\t", f});
                    } else if (tn == "br" || tn == "cr") {
                        const bool page = attr(t, "type") == "page";
                        para.merge_runs();
                        Paragraph next = m.new_paragraph(para.alignment, f);
                        next.page_break_before = page;
                        out.push_back(std::move(para));
                        para = std::move(next);
                    }
                }
            } else if (n == "hyperlink" || n == "ins" || n == "smartTag" || n == "fldSimple" ||
                       n == "sdt" || n == "sdtContent") {
                runs(c, para, out, depth + 1);
            }
        }
    }

    Table table(const pugi::xml_node& tbl) {
        Table t;
        CellBorders table_borders{0, 0, 0, 0};
        if (pugi::xml_node tb = child(child(tbl, "tblPr"), "tblBorders")) {
            auto edge = [&](const char* name, int& out) {
                if (pugi::xml_node e = child(tb, name)) {
                    const std::string v = attr(e, "val");
                    out = (v == "nil" || v == "none" || v.empty()) ? 0 : 1;
                }
            };
            edge("top", table_borders.top);
            edge("left", table_borders.left);
            edge("bottom", table_borders.bottom);
            edge("right", table_borders.right);
        }
        for (pugi::xml_node tr : tbl.children()) {
            if (local(tr) != "tr") continue;
            Row row;
            row.heading = on_off(child(child(tr, "trPr"), "tblHeader"));
            for (pugi::xml_node tc : tr.children()) {
                if (local(tc) != "tc") continue;
                Cell cell;
                cell.borders = table_borders;
                pugi::xml_node tcpr = child(tc, "tcPr");
                if (pugi::xml_node w = child(tcpr, "tcW"))
                    cell.width = std::max(1, to_int(attr(w, "w"), cell.width));
                if (pugi::xml_node b = child(tcpr, "tcBorders")) {
                    auto edge = [&](const char* name, int& out) {
                        if (pugi::xml_node e = child(b, name)) {
                            const std::string v = attr(e, "val");
                            out = (v == "nil" || v == "none") ? 0 : 1;
                        }
                    };
                    edge("top", cell.borders.top);
                    edge("left", cell.borders.left);
                    edge("bottom", cell.borders.bottom);
                    edge("right", cell.borders.right);
                }
                if (pugi::xml_node shd = child(tcpr, "shd"))
                    cell.shading = color_index_of_hex(attr(shd, "fill"));
                for (pugi::xml_node p : tc.children())
                    if (local(p) == "p") paragraph(p, cell.paragraphs);
                if (cell.paragraphs.empty()) {
                    Paragraph p = m.new_paragraph();
                    p.mark = defaults;
                    cell.paragraphs.push_back(std::move(p));
                }
                row.cells.push_back(std::move(cell));
            }
            if (!row.cells.empty()) t.rows.push_back(std::move(row));
        }
        return t;
    }
};

std::string node_xml(const pugi::xml_node& n) {
    std::ostringstream os;
    n.print(os, "", pugi::format_raw);
    return os.str();
}

}  // namespace

DocumentModel load_docx(const Package& pkg) {
    std::string main = "word/document.xml";
    if (auto t = find_relationship_target(pkg, "", rel_office_document)) main = *t;
    if (!pkg.has_part(main))
        throw rt::RuntimeError(pkg.name() + ": 不是 Word 文档 (缺少文档部件 '" + main + "')");
    DocumentModel m;
    Reader reader{m, RunFormat{}};
    if (auto styles = find_relationship_target(pkg, main, rel_styles);
        styles && pkg.has_part(*styles)) {
        try {
            pugi::xml_document sd = pkg.xml(*styles);
            pugi::xml_node dd = child(child(sd.first_child(), "docDefaults"), "rPrDefault");
            read_rpr(child(dd, "rPr"), reader.defaults);
        } catch (const rt::RuntimeError&) {
            // Styles that do not parse leave the defaults as they are.
        }
    }
    pugi::xml_document doc = pkg.xml(main);
    pugi::xml_node root = doc.first_child();
    if (local(root) != "document")
        throw rt::RuntimeError(pkg.name() + ": 文档部件 '" + main + "' 不是 WordprocessingML");
    pugi::xml_node body = child(root, "body");
    if (!body) throw rt::RuntimeError(pkg.name() + ": 文档部件 '" + main + "' 没有正文");
    for (pugi::xml_node c : body.children()) {
        const std::string_view n = local(c);
        if (n == "p") {
            std::vector<Paragraph> ps;
            reader.paragraph(c, ps);
            for (Paragraph& p : ps) m.body.emplace_back(std::move(p));
        } else if (n == "tbl") {
            Table t = reader.table(c);
            if (!t.rows.empty()) m.body.emplace_back(std::move(t));
        } else if (n == "sectPr") {
            m.section_xml = node_xml(c);
            pugi::xml_node sz = child(c, "pgSz"), mar = child(c, "pgMar");
            const int w = to_int(attr(sz, "w"), 11906);
            const int tw = w - to_int(attr(mar, "left"), 1800) - to_int(attr(mar, "right"), 1800);
            if (tw > 720) m.text_width = tw;
        }
    }
    m.ensure_final_paragraph();
    return m;
}

namespace {

const char* jc_name(Alignment a) {
    switch (a) {
        case Alignment::Center:
            return "center";
        case Alignment::Right:
            return "right";
        case Alignment::Justify:
            return "both";
        default:
            return "left";
    }
}

// The free face that stands in for a font on this system (written as the font's alternative
// name, so that a reader without the font knows what to use).
const char* stand_in(const std::string& font) {
    if (font == "宋体") return "Noto Serif CJK SC";
    if (font == "楷体") return "AR PL UKai CN";
    if (font == "黑体") return "Noto Sans CJK SC";
    if (font == "Arial") return "Liberation Sans";
    if (font == "Times New Roman") return "Liberation Serif";
    return nullptr;
}

bool is_cjk_name(const std::string& s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void write_rpr(pugi::xml_node rpr, const RunFormat& f) {
    pugi::xml_node fonts = rpr.append_child("w:rFonts");
    fonts.append_attribute("w:ascii") = xml_clean(f.ascii).c_str();
    fonts.append_attribute("w:hAnsi") = xml_clean(f.other).c_str();
    fonts.append_attribute("w:eastAsia") = xml_clean(f.east_asia).c_str();
    fonts.append_attribute("w:cs") = xml_clean(f.other).c_str();
    if (f.bold) {
        rpr.append_child("w:b");
        rpr.append_child("w:bCs");
    }
    if (const std::string hex = color_index_hex(f.color_index); !hex.empty())
        rpr.append_child("w:color").append_attribute("w:val") = hex.c_str();
    const int half = static_cast<int>(std::lround(f.size * 2));
    rpr.append_child("w:sz").append_attribute("w:val") = half;
    rpr.append_child("w:szCs").append_attribute("w:val") = half;
}

void write_paragraph(pugi::xml_node parent, const Paragraph& p, std::set<std::string>& fonts) {
    pugi::xml_node wp = parent.append_child("w:p");
    pugi::xml_node ppr = wp.append_child("w:pPr");
    if (p.page_break_before) ppr.append_child("w:pageBreakBefore");
    ppr.append_child("w:jc").append_attribute("w:val") = jc_name(p.alignment);
    write_rpr(ppr.append_child("w:rPr"), p.mark);
    fonts.insert({p.mark.ascii, p.mark.other, p.mark.east_asia});
    for (const Run& r : p.runs) {
        const std::string text = xml_clean(r.text);
        if (text.empty()) continue;
        fonts.insert({r.format.ascii, r.format.other, r.format.east_asia});
        pugi::xml_node wr = wp.append_child("w:r");
        write_rpr(wr.append_child("w:rPr"), r.format);
        std::size_t a = 0;
        while (a <= text.size()) {
            const std::size_t t = text.find('\t', a);
            const std::string part =
                text.substr(a, t == std::string::npos ? std::string::npos : t - a);
            if (!part.empty()) {
                pugi::xml_node wt = wr.append_child("w:t");
                wt.append_attribute("xml:space") = "preserve";
                wt.text().set(part.c_str());
            }
            if (t == std::string::npos) break;
            wr.append_child("w:tab");
            a = t + 1;
        }
    }
}

void write_edge(pugi::xml_node borders, const char* name, int style) {
    pugi::xml_node e = borders.append_child(name);
    e.append_attribute("w:val") = style == 0 ? "nil" : "single";
    if (style != 0) {
        e.append_attribute("w:sz") = 4;
        e.append_attribute("w:space") = 0;
        e.append_attribute("w:color") = "000000";
    }
}

void write_table(pugi::xml_node parent, const Table& t, std::set<std::string>& fonts) {
    // The grid: every cell boundary of every row.
    std::set<long> bounds{0};
    for (const Row& r : t.rows) {
        long x = 0;
        for (const Cell& c : r.cells) bounds.insert(x += c.width);
    }
    std::vector<long> grid(bounds.begin(), bounds.end());
    pugi::xml_node tbl = parent.append_child("w:tbl");
    pugi::xml_node tpr = tbl.append_child("w:tblPr");
    pugi::xml_node tw = tpr.append_child("w:tblW");
    tw.append_attribute("w:w") = static_cast<long long>(grid.back());
    tw.append_attribute("w:type") = "dxa";
    tpr.append_child("w:tblLayout").append_attribute("w:type") = "fixed";
    // The cell margins the widths were measured with, whatever the reader's defaults.
    pugi::xml_node mar = tpr.append_child("w:tblCellMar");
    for (const char* side : {"w:left", "w:right"}) {
        pugi::xml_node m = mar.append_child(side);
        m.append_attribute("w:w") = cell_margin;
        m.append_attribute("w:type") = "dxa";
    }
    pugi::xml_node look = tpr.append_child("w:tblLook");
    look.append_attribute("w:val") = "0000";
    pugi::xml_node tg = tbl.append_child("w:tblGrid");
    for (std::size_t i = 1; i < grid.size(); ++i)
        tg.append_child("w:gridCol").append_attribute("w:w") =
            static_cast<long long>(grid[i] - grid[i - 1]);
    for (const Row& r : t.rows) {
        pugi::xml_node tr = tbl.append_child("w:tr");
        if (r.heading) tr.append_child("w:trPr").append_child("w:tblHeader");
        long x = 0;
        for (const Cell& c : r.cells) {
            const auto from = std::lower_bound(grid.begin(), grid.end(), x);
            x += c.width;
            const auto to = std::lower_bound(grid.begin(), grid.end(), x);
            const long span = std::max<long>(1, to - from);
            pugi::xml_node tc = tr.append_child("w:tc");
            pugi::xml_node tcpr = tc.append_child("w:tcPr");
            pugi::xml_node w = tcpr.append_child("w:tcW");
            w.append_attribute("w:w") = c.width;
            w.append_attribute("w:type") = "dxa";
            if (span > 1)
                tcpr.append_child("w:gridSpan").append_attribute("w:val") =
                    static_cast<long long>(span);
            pugi::xml_node b = tcpr.append_child("w:tcBorders");
            write_edge(b, "w:top", c.borders.top);
            write_edge(b, "w:left", c.borders.left);
            write_edge(b, "w:bottom", c.borders.bottom);
            write_edge(b, "w:right", c.borders.right);
            if (const std::string hex = color_index_hex(c.shading); !hex.empty()) {
                pugi::xml_node shd = tcpr.append_child("w:shd");
                shd.append_attribute("w:val") = "clear";
                shd.append_attribute("w:color") = "auto";
                shd.append_attribute("w:fill") = hex.c_str();
            }
            for (const Paragraph& p : c.paragraphs) write_paragraph(tc, p, fonts);
        }
    }
}

pugi::xml_node root_with_ns(pugi::xml_document& doc, const char* name) {
    pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child(name);
    root.append_attribute("xmlns:w") = kNsW;
    root.append_attribute("xmlns:r") = ns_relationships.data();
    return root;
}

}  // namespace

Package save_docx(const DocumentModel& model) {
    Package pkg;
    set_default_content_type(pkg, "rels",
                             "application/vnd.openxmlformats-package.relationships+xml");
    set_default_content_type(pkg, "xml", "application/xml");
    set_content_type(pkg, "word/document.xml", kCtDocument);
    set_content_type(pkg, "word/styles.xml", kCtStyles);
    set_content_type(pkg, "word/fontTable.xml", kCtFontTable);
    add_relationship(pkg, "", rel_office_document, "word/document.xml");
    add_relationship(pkg, "word/document.xml", rel_styles, "styles.xml");
    add_relationship(pkg, "word/document.xml", kRelFontTable, "fontTable.xml");

    std::set<std::string> fonts{"宋体"};
    pugi::xml_document doc;
    pugi::xml_node body = root_with_ns(doc, "w:document").append_child("w:body");
    for (const Block& b : model.body) {
        if (const auto* p = std::get_if<Paragraph>(&b))
            write_paragraph(body, *p, fonts);
        else
            write_table(body, std::get<Table>(b), fonts);
    }
    pugi::xml_document sect;
    if (!model.section_xml.empty() && sect.load_string(model.section_xml.c_str()) &&
        sect.first_child()) {
        body.append_copy(sect.first_child());
    } else {
        pugi::xml_node s = body.append_child("w:sectPr");
        pugi::xml_node sz = s.append_child("w:pgSz");
        sz.append_attribute("w:w") = 11906;
        sz.append_attribute("w:h") = 16838;
        pugi::xml_node mar = s.append_child("w:pgMar");
        for (const char* a : {"w:top", "w:bottom"}) mar.append_attribute(a) = 1440;
        for (const char* a : {"w:left", "w:right"}) mar.append_attribute(a) = 1800;
        for (const char* a : {"w:header", "w:footer"}) mar.append_attribute(a) = 851;
        mar.append_attribute("w:gutter") = 0;
    }
    pkg.set_xml("word/document.xml", doc);

    pugi::xml_document styles;
    pugi::xml_node sroot = root_with_ns(styles, "w:styles");
    pugi::xml_node rpr =
        sroot.append_child("w:docDefaults").append_child("w:rPrDefault").append_child("w:rPr");
    write_rpr(rpr, RunFormat{});
    pugi::xml_node lang = rpr.append_child("w:lang");
    lang.append_attribute("w:val") = "en-US";
    lang.append_attribute("w:eastAsia") = "zh-CN";
    pugi::xml_node normal = sroot.append_child("w:style");
    normal.append_attribute("w:type") = "paragraph";
    normal.append_attribute("w:default") = "1";
    normal.append_attribute("w:styleId") = "Normal";
    normal.append_child("w:name").append_attribute("w:val") = "Normal";
    pkg.set_xml("word/styles.xml", styles);

    pugi::xml_document ft;
    pugi::xml_node froot = root_with_ns(ft, "w:fonts");
    for (const std::string& f : fonts) {
        const std::string name = xml_clean(f);
        if (name.empty()) continue;
        pugi::xml_node fn = froot.append_child("w:font");
        fn.append_attribute("w:name") = name.c_str();
        if (const char* alt = stand_in(f))
            fn.append_child("w:altName").append_attribute("w:val") = alt;
        if (is_cjk_name(f)) fn.append_child("w:charset").append_attribute("w:val") = "86";
        fn.append_child("w:family").append_attribute("w:val") = f == "Arial" ? "swiss" : "auto";
    }
    pkg.set_xml("word/fontTable.xml", ft);
    return pkg;
}

}  // namespace office::word
