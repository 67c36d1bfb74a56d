#include <sstream>

#include "platform/office/excel.h"
#include "platform/runtime/error.h"

namespace office::excel {

namespace {

constexpr const char* minimal_styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"宋体\"/><family val=\"2\"/>"
    "<charset val=\"134\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// The palette's indexed colours start at 8 for ColorIndex 1.
constexpr int palette_offset = 7;

std::string node_xml(pugi::xml_node n) {
    std::ostringstream os;
    n.print(os, "", pugi::format_raw);
    return os.str();
}

pugi::xml_node nth_child(pugi::xml_node parent, const char* name, int index) {
    if (index < 0) return {};
    int i = 0;
    for (pugi::xml_node n : parent.children(name))
        if (i++ == index) return n;
    return {};
}

int count_children(pugi::xml_node parent, const char* name) {
    int i = 0;
    for (pugi::xml_node n : parent.children(name)) {
        (void)n;
        ++i;
    }
    return i;
}

const char* side_name(BorderSide s) {
    switch (s) {
        case BorderSide::Left:
            return "left";
        case BorderSide::Right:
            return "right";
        case BorderSide::Top:
            return "top";
        case BorderSide::Bottom:
            return "bottom";
    }
    return "left";
}

// The child elements of a <border> in schema order; a rebuilt border keeps that order.
constexpr const char* border_order[] = {"start",  "left",     "end",      "right",     "top",
                                        "bottom", "diagonal", "vertical", "horizontal"};

}  // namespace

StyleSheet::StyleSheet() : doc_(std::make_unique<pugi::xml_document>()) {
    doc_->load_string(minimal_styles);
}
StyleSheet::StyleSheet(StyleSheet&&) noexcept = default;
StyleSheet& StyleSheet::operator=(StyleSheet&&) noexcept = default;
StyleSheet::~StyleSheet() = default;

StyleSheet StyleSheet::parse(std::string_view xml, const std::string& where) {
    StyleSheet s;
    s.doc_ = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result r = s.doc_->load_buffer(xml.data(), xml.size());
    if (!r)
        throw rt::RuntimeError(where + ": 不是格式正确的 XML (位置 " +
                               std::to_string(r.offset) + ": " + r.description() + ")");
    pugi::xml_node root = s.doc_->child("styleSheet");
    if (!root) throw rt::RuntimeError(where + ": 没有 styleSheet 元素");
    if (!root.child("cellXfs") || !root.child("cellXfs").child("xf"))
        throw rt::RuntimeError(where + ": 没有单元格格式 (cellXfs)");
    // Make sure the collections a derived format refers to exist.
    for (const char* c : {"fonts", "fills", "borders"}) {
        if (!root.child(c)) throw rt::RuntimeError(where + ": 没有 " + std::string(c) + " 元素");
    }
    return s;
}

std::string StyleSheet::to_xml() const {
    std::ostringstream os;
    doc_->save(os, "", pugi::format_raw, pugi::encoding_utf8);
    return os.str();
}

int StyleSheet::format_count() const {
    return count_children(doc_->child("styleSheet").child("cellXfs"), "xf");
}

pugi::xml_node StyleSheet::format(int xf) const {
    pugi::xml_node n = nth_child(doc_->child("styleSheet").child("cellXfs"), "xf", xf);
    if (!n) n = doc_->child("styleSheet").child("cellXfs").child("xf");  // a bad s="" reads as 0
    return n;
}

int StyleSheet::append_unique(const char* collection, const char* item, pugi::xml_node model) {
    pugi::xml_node coll = doc_->child("styleSheet").child(collection);
    const std::string wanted = node_xml(model);
    int i = 0;
    for (pugi::xml_node n : coll.children(item)) {
        if (node_xml(n) == wanted) return i;
        ++i;
    }
    coll.append_copy(model);
    coll.attribute("count") ? coll.attribute("count").set_value(i + 1)
                            : coll.append_attribute("count").set_value(i + 1);
    return i;
}

int StyleSheet::add_format(pugi::xml_node like, const char* id_attr, int id,
                           const char* apply_attr) {
    pugi::xml_document scratch;
    pugi::xml_node xf = scratch.append_copy(like);
    if (!xf.attribute(id_attr)) xf.append_attribute(id_attr);
    xf.attribute(id_attr).set_value(id);
    if (!xf.attribute(apply_attr)) xf.append_attribute(apply_attr);
    xf.attribute(apply_attr).set_value(1);
    return append_unique("cellXfs", "xf", xf);
}

int StyleSheet::with_border_side(int xf, BorderSide side, std::string_view style) {
    std::string key = std::string("b:") + side_name(side) + "=" + std::string(style);
    if (auto it = derived_.find({xf, key}); it != derived_.end()) return it->second;

    pugi::xml_node base = format(xf);
    pugi::xml_node borders = doc_->child("styleSheet").child("borders");
    pugi::xml_node old = nth_child(borders, "border", base.attribute("borderId").as_int(0));

    // The new border: the old one's sides in schema order, the changed side replaced.
    pugi::xml_document scratch;
    pugi::xml_node b = scratch.append_child("border");
    if (old)
        for (pugi::xml_attribute a : old.attributes()) b.append_copy(a);
    for (const char* name : border_order) {
        if (std::string_view(name) == side_name(side)) {
            pugi::xml_node s = b.append_child(name);
            if (!style.empty()) {
                s.append_attribute("style") = std::string(style).c_str();
                s.append_child("color").append_attribute("indexed") = 64;  // automatic
            }
        } else if (old && old.child(name)) {
            b.append_copy(old.child(name));
        } else if (std::string_view(name) == "left" || std::string_view(name) == "right" ||
                   std::string_view(name) == "top" || std::string_view(name) == "bottom" ||
                   std::string_view(name) == "diagonal") {
            b.append_child(name);
        }
    }
    const int border_id = append_unique("borders", "border", b);
    const int result = add_format(base, "borderId", border_id, "applyBorder");
    derived_[{xf, key}] = result;
    return result;
}

int StyleSheet::with_fill(int xf, std::optional<int> color_index) {
    const std::string key = "f:" + (color_index ? std::to_string(*color_index) : std::string("-"));
    if (auto it = derived_.find({xf, key}); it != derived_.end()) return it->second;

    pugi::xml_document scratch;
    pugi::xml_node f = scratch.append_child("fill");
    pugi::xml_node p = f.append_child("patternFill");
    if (color_index) {
        p.append_attribute("patternType") = "solid";
        p.append_child("fgColor").append_attribute("indexed") = *color_index + palette_offset;
        p.append_child("bgColor").append_attribute("indexed") = 64;
    } else {
        p.append_attribute("patternType") = "none";
    }
    const int fill_id = append_unique("fills", "fill", f);
    const int result = add_format(format(xf), "fillId", fill_id, "applyFill");
    derived_[{xf, key}] = result;
    return result;
}

CellBorder StyleSheet::border_of(int xf) const {
    CellBorder cb;
    pugi::xml_node b = nth_child(doc_->child("styleSheet").child("borders"), "border",
                                 format(xf).attribute("borderId").as_int(0));
    if (!b) return cb;
    cb.left = b.child("left").attribute("style").value();
    cb.right = b.child("right").attribute("style").value();
    cb.top = b.child("top").attribute("style").value();
    cb.bottom = b.child("bottom").attribute("style").value();
    return cb;
}

std::optional<int> StyleSheet::fill_color_index(int xf) const {
    pugi::xml_node f = nth_child(doc_->child("styleSheet").child("fills"), "fill",
                                 format(xf).attribute("fillId").as_int(0));
    pugi::xml_node p = f.child("patternFill");
    if (std::string_view(p.attribute("patternType").value()) != "solid") return std::nullopt;
    pugi::xml_attribute idx = p.child("fgColor").attribute("indexed");
    if (!idx) return std::nullopt;
    const int n = idx.as_int() - palette_offset;
    if (n < 1 || n > 56) return std::nullopt;
    return n;
}

std::string StyleSheet::font_name(int xf) const {
    pugi::xml_node f = nth_child(doc_->child("styleSheet").child("fonts"), "font",
                                 format(xf).attribute("fontId").as_int(0));
    return f.child("name").attribute("val").value();
}

bool StyleSheet::font_bold(int xf) const {
    pugi::xml_node f = nth_child(doc_->child("styleSheet").child("fonts"), "font",
                                 format(xf).attribute("fontId").as_int(0));
    pugi::xml_node b = f.child("b");
    return b && b.attribute("val").as_bool(true);
}

}  // namespace office::excel
