/*
 * Builds whole DataWindow definitions as strings from lists of materials and nutrients; nothing is
 * kept between calls, so equal input gives equal text. Each builder fills several strings side by
 * side: column entries for a table( block that is still open, the matching names for the retrieve
 * text, and the header, detail and footer objects. They are joined only at the end, because the
 * retrieve text closes the table block and the objects come after it. An object's id is the
 * position of its column in that block, so entries, retrieve names and id counters must advance
 * together.
 */
#pragma once
// Definition texts as the sheet, the calculator and the scheme material grid generate them at run
// time, for a chosen selection. Shared by the syntax tests and the parser benchmark.

#include <string>
#include <vector>

namespace fixtures {

// Written out as CR LF so the generated texts have the same line ends on whatever platform the
// tests run.
inline const std::string kCrLf = "\r\n";

// The number becomes the column name (slot 7 gives mcode_7), so it must not repeat within one
// list. A stype other than 1 or 2 still gets a column in the sheet but enters none of the sums.
struct Material {
    int number;  // slot m_Number
    int stype;   // 1 bulk, 2 minor
    // Digits after the decimal point in the display format.
    int dec;
    std::string name;
};
// The number names the column (ename_7), while the header above it is named by the nutrient's
// place in the list.
struct Nutrient {
    int number;  // slot e_Number
    int dec;
    std::string name;
};

// Display format with dec forced decimals: 2 gives "0.00". Zero or a negative dec gives plain "0",
// with no trailing point.
inline std::string format_text(int dec) {
    std::string f = "0";
    if (dec >= 1) f += "." + std::string(static_cast<size_t>(dec), '0');
    return f;
}

// Leaves out font.height, which the callers add themselves: header_text uses -10, detail_column
// and detail_compute -9. Like the other fragments here it ends in a space, so the next attribute
// can follow directly.
inline const std::string kFont =
    "font.face=\"Arial\" font.weight=\"400\" font.family=\"2\" font.pitch=\"2\" "
    "font.charset=\"0\" ";
// The value before the tab is the static colour, the part after it an expression evaluated per
// row. Row 4 gives int(2)*2 = 4, equal to the row, so it takes 12639424; row 5 gives int(2.5)*2 =
// 4, not equal, so it takes 15780518.
inline const std::string kAlternating =
    "background.mode=\"2\" background.color=\"16777215\tif(int(getrow()/2)*2=getRow(),12639424, "
    "15780518)\" ";
inline const std::string kSilver = "background.mode=\"2\" background.color=\"12632256\" ";
inline const std::string kClear = "background.mode=\"1\" background.color=\"536870912\" ";
// Passed as the edit argument of detail_column. Callers that need an input format append
// edit.format after it, relying on the trailing space.
inline const std::string kEdit =
    "edit.limit=0 edit.case=any edit.focusrectangle=no edit.autoselect=yes edit.autohscroll=yes ";

// An empty name leaves the name attribute out, which suits headers that nothing refers to. The
// text is inserted as it is, so a caller must already have escaped any double quote or tilde in
// it.
inline std::string header_text(const std::string& name, const std::string& text, int x, int w,
                               const std::string& background, int alignment = 2) {
    std::string s = "text(band=header alignment=\"" + std::to_string(alignment) + "\" text=\"" +
                    text + "\" border=\"6\" color=\"16711680\" x=\"" + std::to_string(x) +
                    "\" y=\"6\" height=\"64\" width=\"" + std::to_string(w) + "\" ";
    if (!name.empty()) s += "name=" + name + " ";
    return s + kFont + "font.height=\"-10\" " + background + ")" + kCrLf;
}

// The expression sits inside double quotes and is not escaped here, so string literals in it have
// to use single quotes or tilde escapes. The border attribute follows the closing quote without a
// space; that is part of the generated text, so a reader has to accept it.
inline std::string detail_compute(const std::string& name, const std::string& expr, int x, int w,
                                  const std::string& format, const std::string& background) {
    return "compute(band=detail alignment=\"2\" expression=\"" + expr +
           "\"border=\"5\" color=\"0\" x=\"" + std::to_string(x) +
           "\" y=\"6\" height=\"64\" width=\"" + std::to_string(w) + "\" format=\"" + format +
           "\" name=" + name + " " + kFont + "font.height=\"-9\" " + background + ")" + kCrLf;
}

// id is the column's position in the table block, counted from 1, and name must be the name given
// there. The edit and background fragments are pasted in unchanged and need their own trailing
// space. A format may hold a default, a tab and an expression, as long as its inner quotes are
// escaped with a tilde.
inline std::string detail_column(int id, int tab, const std::string& name, int x, int w,
                                 const std::string& format, const std::string& edit,
                                 const std::string& background, int alignment = 2,
                                 const std::string& color = "0") {
    return "column(band=detail id=" + std::to_string(id) + " alignment=\"" +
           std::to_string(alignment) + "\" tabsequence=" + std::to_string(tab) +
           " border=\"5\" color=\"" + color + "\" x=\"" + std::to_string(x) +
           "\" y=\"6\" height=\"64\" width=\"" + std::to_string(w) + "\" format=\"" + format +
           "\" name=" + name + " " + edit + kFont + "font.height=\"-9\" " + background + ")" +
           kCrLf;
}

// The sheet grid: 11 fixed columns of vuto_m_table, one amount column per raw material, the bulk,
// minor and total sums, one level column per nutrient.
inline std::string sheet_definition(const std::vector<Material>& mats,
                                    const std::vector<Nutrient>& eles) {
    // Ends with table( left open. The entries added below, including those of the generated
    // columns, fall inside it until the retrieve string supplies the closing parenthesis.
    std::string head =
        "release 5;" + kCrLf +
        "datawindow(units=0 timer_interval=0 color=12632256 processing=1 "
        "print.documentname=\"mivo50\" print.orientation = 0 print.margin.left = 110 "
        "print.margin.right = 110 print.margin.top = 97 print.margin.bottom = 97 "
        "print.paper.source = 0 print.paper.size = 0 print.prompt=no grid.lines=0 )" +
        kCrLf + "header(height=77 color=\"536870912\" )" + kCrLf +
        "summary(height=1 color=\"536870912\" )" + kCrLf + "footer(height=1 color=\"536870912\" )" +
        kCrLf + "detail(height=77 color=\"536870912\" )" + kCrLf + "table(";
    // Writes one table entry. Empty values, initial or validation leave the attribute out
    // altogether instead of writing an empty one. The order of the calls fixes the column ids: the
    // first entry is id 1.
    auto entry = [](const std::string& type, const std::string& name, bool update, bool key,
                    const std::string& initial, const std::string& validation,
                    const std::string& values = "") {
        std::string s = "column=(type=" + type + (update ? " update=yes" : "") +
                        " updatewhereclause=yes" + (key ? " key=yes" : "") + " name=" + name +
                        " dbname=\"vuto_m_table." + name + "\"";
        if (!values.empty()) s += " values=\"" + values + "\"";
        if (!initial.empty()) s += " initial=\"" + initial + "\"";
        if (!validation.empty()) s += " validation=\"" + validation + "\"";
        return s + " )" + kCrLf;
    };
    // The last argument is a code table: entries are parted by a slash, with the shown text before
    // the tab and the stored value after it. Both shown texts are empty here, and the values 1 and
    // 0 match checkbox.on and checkbox.off of the object below. Without update=yes the tick is not
    // written back.
    head += entry("long", "prj_rep7", false, false, "0", "", "\t1/\t0");
    head += entry("long", "prj_num", true, false, "", "");
    head += entry("char(30)", "prj_name", true, true, "'system'", "");
    head += entry("char(30)", "plant_name", true, true, "", "");
    head += entry("char(30)", "prj_hname", true, true, "", "");
    head += entry("decimal(4)", "prj_unit", true, false, "100", " real(gettext()) >0");
    // These take ids 7 to 11. prj_rep1 has no visible object, yet its entry still counts, which is
    // why the generated columns start at 12.
    for (const char* n : {"prj_cost", "prj_make", "prj_qita", "prj_sell", "prj_rep1"}) {
        head += entry("decimal(4)", n, true, false, "0", "");
    }
    // Lists the eleven fixed columns in the order of their entries above, since result columns are
    // matched to table columns by position. The loops below append to both strings in step.
    std::string select =
        "SELECT vuto_m_table.prj_rep7, vuto_m_table.prj_num, vuto_m_table.prj_name, "
        "vuto_m_table.plant_name, vuto_m_table.prj_hname, vuto_m_table.prj_unit, "
        "vuto_m_table.prj_cost, vuto_m_table.prj_make, vuto_m_table.prj_qita, "
        "vuto_m_table.prj_sell, vuto_m_table.prj_rep1";

    std::string fixed;
    fixed += header_text("prj_rep7_t", "选择", 10, 170, kSilver);
    fixed += header_text("prj_num_t", "方案号", 188, 252, kSilver);
    fixed += header_text("prj_hname_t", "方案名称", 449, 791, kSilver, 3);
    fixed += header_text("", "盘重(千克)", 1249, 407, kSilver);
    fixed += header_text("", "盘价(元)", 1665, 444, kSilver);
    fixed += header_text("", "配方成本(元/吨)", 2113, 545, kSilver);
    fixed += header_text("", "生产费用(元/吨)", 2666, 526, kSilver);
    fixed += header_text("", "其它费用(元/吨)", 3201, 490, kSilver);
    fixed += header_text("", "总成本(元/吨)", 3699, 481, kSilver);
    fixed += header_text("", "销售价格(元/吨)", 4183, 531, kSilver);
    fixed += header_text("", "利润(元/吨)", 4723, 412, kSilver);
    // Written out in full because detail_column always adds the -9 font height, and this check box
    // uses -10.
    fixed +=
        "column(band=detail id=1 alignment=\"2\" tabsequence=1 border=\"0\" color=\"0\" "
        "x=\"10\" y=\"6\" height=\"64\" width=\"170\" format=\"[General]\" name=prj_rep7 "
        "checkbox.text=\"\" checkbox.on=\"1\" checkbox.off=\"0\" checkbox.scale=no "
        "checkbox.threed=yes " +
        kFont + "font.height=\"-10\" " + kClear + ")" + kCrLf;
    fixed += detail_column(2, 2, "prj_num", 188, 252, "[General]", kEdit, kAlternating);
    fixed += detail_column(5, 5, "prj_hname", 449, 791, "[general]",
                           "edit.limit=30 edit.case=any edit.focusrectangle=no "
                           "edit.autoselect=yes edit.autohscroll=yes ",
                           kAlternating, 3);
    fixed += detail_column(6, 6, "prj_unit", 1249, 407, "0.00",
                           "edit.limit=0 edit.case=any edit.format=\"0.00\" edit.autoselect=yes ",
                           kAlternating);
    // Price of one batch from a price per ton: 40 kg at 3000 gives 40/1000.0 * 3000 = 120.
    fixed += detail_compute("prj_ucost", " prj_unit/1000.0 * prj_cost ", 1665, 444, "0", kSilver);
    fixed += detail_column(7, 32766, "prj_cost", 2122, 535, "0",
                           "edit.limit=0 edit.case=any edit.autoselect=yes ", kSilver);
    const std::string money_edit =
        "edit.limit=0 edit.case=any edit.format=\"0.00\" edit.autoselect=yes ";
    fixed += detail_column(8, 8, "prj_make", 2670, 522, "0", money_edit, kAlternating);
    fixed += detail_column(9, 9, "prj_qita", 3205, 485, "0", money_edit, kAlternating);
    fixed +=
        detail_compute("prj_all", " prj_cost  +  prj_make  +  prj_qita ", 3699, 481, "0", kSilver);
    fixed += detail_column(10, 10, "prj_sell", 4193, 522, "0", money_edit, kAlternating);
    // Refers to the computed field prj_all by name, so renaming that object means changing this
    // expression too.
    fixed += detail_compute("prj_get", " prj_sell - prj_all", 4723, 412, "0", kSilver);

    // Generated part.
    int x = 5139;
    // Next free column id, after the eleven fixed entries. x starts 4 units past the right edge of
    // the last fixed object, 4723 + 412 = 5135.
    int c = 12;
    std::string bulk;
    std::string minor;
    std::string objects;
    int bulk_count = 0;
    int minor_count = 0;
    // The counts are needed before the main loop: bulk_count tells it after which material the
    // bulk sum belongs, and whether that sum has to come first.
    for (const Material& m : mats) {
        bulk_count += m.stype == 1;
        minor_count += m.stype == 2;
    }
    // Puts a header and its computed sum at the current x. It reads x by reference but does not
    // move it, so each caller advances x afterwards by the width plus a gap of 8.
    auto sum = [&](const std::string& hname, const std::string& htext, const std::string& cname,
                   const std::string& expr, int w) {
        objects += header_text(hname, htext, x, w, kSilver);
        objects += detail_compute(cname, expr, x, w, "0.00", kSilver);
    };
    // With no bulk material the test inside the loop can never match, so the bulk sum is placed
    // here, with an empty expression. The object therefore exists for every selection.
    if (bulk_count == 0) {
        sum("prj_dzlpbh", "大宗料配比和", "prj_sustr1", bulk, 432);
        x += 440;
    }
    // Expects the bulk materials ahead of the others. For bulk 3, bulk 7 and minor 9 the columns
    // get ids 12, 13 and 14 at x 5139, 5559 and 6419; the bulk sum stands between the last two at
    // 5979.
    for (size_t i = 0; i < mats.size(); ++i) {
        const Material& m = mats[i];
        std::string name = "mcode_" + std::to_string(m.number);
        head += entry("decimal(4)", name, true, false, "0", " real(gettext()) >=0");
        select += ", " + name;
        objects += header_text(name + "_t", m.name, x, 420, kClear);
        // Rows whose prj_num is 0 show two decimals, the others the material's own precision. The
        // inner quotes carry a tilde because the whole format goes into a quoted attribute, once
        // as format and once as edit.format.
        std::string fmt = "[General]\tif( prj_num =0,~\"0.00~\",~\"" + format_text(m.dec) + "~\")";
        objects += detail_column(c, c, name, x, 420, fmt, kEdit + "edit.format=\"" + fmt + "\" ",
                                 kAlternating);
        // The first name stands alone so that the expression never starts with a plus; slots 3 and
        // 7 give "mcode_3+ mcode_7".
        if (m.stype == 1) bulk = bulk.empty() ? name : bulk + "+ " + name;
        if (m.stype == 2) minor = minor.empty() ? name : minor + "+ " + name;
        ++c;
        x += 420;
        // Compares a position with a count, so it marks the end of the bulk group only when that
        // group comes first. At this point bulk already contains the current material, which is
        // why the test follows the append above.
        if (static_cast<int>(i + 1) == bulk_count) {
            sum("prj_dzlpbh", "大宗料配比和", "prj_sustr1", bulk, 432);
            x += 440;
        }
    }
    // Always written, after the last material; its expression is empty when there are no minor
    // materials.
    sum("prj_xzlpbh", "小宗料配比和", "prj_sustr2", minor, 432);
    x += 440;
    // Joins the two partial expressions with a plus only when both have terms, since an empty side
    // would leave a dangling operator. Bulk 3 and 7 with minor 9 give "mcode_3+ mcode_7+mcode_9";
    // an empty selection gives an empty expression.
    std::string total = (bulk_count >= 1 && minor_count >= 1)   ? bulk + "+" + minor
                        : (bulk_count == 0 && minor_count >= 1) ? minor
                                                                : bulk;
    sum("prj_pbh", "配比和", "prj_sustr", total, 412);
    x += 420;
    // Continues with the same c and x, so nutrient ids follow directly on the material ids and the
    // columns stand to the right of the total.
    for (size_t k = 0; k < eles.size(); ++k) {
        const Nutrient& e = eles[k];
        std::string name = "ename_" + std::to_string(e.number);
        head += entry("decimal(4)", name, true, false, "0", " real(gettext()) >=0");
        select += ", " + name;
        // Numbered by place in the list, from 1, unlike the column: a first nutrient with number 7
        // gets the header ename_1_t above the column ename_7.
        objects += header_text("ename_" + std::to_string(k + 1) + "_t", e.name, x, 420, kClear);
        std::string fmt = format_text(e.dec);
        // Tab sequence 0 takes the column out of the tab order, so the user cannot enter it.
        objects += detail_column(c, 0, name, x, 420, fmt, kEdit + "edit.format=\"" + fmt + "\" ",
                                 kSilver, 2, "255");
        ++c;
        x += 420;
    }
    select +=
        " FROM vuto_m_table WHERE vuto_m_table.plant_name = :pname AND "
        "vuto_m_table.prj_name = 'system' ORDER BY vuto_m_table.prj_num ASC";
    // Supplies the parenthesis that closes table(, so no column entry may be added after it. The
    // argument pname declared here is the :pname used in the WHERE clause.
    std::string retrieve = "retrieve=\"" + select +
                           "\" update=\"vuto_m_table\" updatewhere=1 updatekeyinplace=no "
                           "arguments=((\"pname\", string)) )" +
                           kCrLf;
    return head + retrieve + fixed + objects;
}

// A stored nutrient is a database column and ignores expr; one that is not stored has no table
// entry, and column then names its computed field. A stored nutrient is still retrieved when it is
// not shown, while a computed one that is not shown produces nothing.
struct CalcNutrient {
    std::string name;
    std::string column;  // material_column_name
    bool stored;         // element_type "L"
    bool shown;          // element_sel "Y"
    int dec;
    std::string expr;  // for a computed nutrient: what getrealstring gives
};

// The calculator grid: one row per selected raw material, footer sums smp, smp_allsustr and
// smp_<k>; retrieve as a query description with four joins and three typed arguments.
inline std::string calculator_definition(const std::vector<CalcNutrient>& eles) {
    // As in the sheet, table( stays open here. It is closed by the end of select, which is
    // appended once all entries are in.
    std::string s = "release 5;" + kCrLf +
                    "datawindow(units=0 timer_interval=0 color=12632256 processing=1 "
                    "print.documentname=\"Mivo50\" print.orientation = 0 print.margin.left = 110 "
                    "print.margin.right = 110 print.margin.top = 97 print.margin.bottom = 97 "
                    "print.paper.source = 0 print.paper.size = 0 print.prompt=no grid.lines=2 )" +
                    kCrLf + "header(height=77 color=\"536870912\" )" + kCrLf +
                    "summary(height=1 color=\"536870912\" )" + kCrLf +
                    "footer(height=100 color=\"536870912\" )" + kCrLf +
                    "detail(height=77 color=\"536870912\" )" + kCrLf + "table(";
    // A null initial or validation means that the attribute is left out of the entry.
    struct Fixed {
        const char* table;
        const char* column;
        const char* type;
        bool update;
        bool key;
        const char* initial;
        const char* validation;
    };
    // The order gives the ids used by the detail columns further down: material_code is 1,
    // material_price 8, material_hper 12. Inserting a row in the middle means renumbering those
    // calls and the starting value of c.
    const Fixed fixed[] = {
        {"material_table", "material_code", "long", true, true, nullptr, nullptr},
        {"material_table", "material_name", "char(30)", true, false, nullptr, nullptr},
        {"material_table", "plant_name", "char(30)", true, true, "system", nullptr},
        {"material_table", "prj_name", "char(30)", true, true, "system", nullptr},
        {"material_table", "fmaker_name", "char(20)", true, false, "null", nullptr},
        {"material_table", "material_type", "char(10)", true, false, "能量", nullptr},
        {"material_table", "material_unit", "char(10)", true, false, "吨", nullptr},
        {"material_table", "material_price", "decimal(4)", true, false, "0", nullptr},
        {"material_table", "material_dec", "long", true, false, "2", nullptr},
        {"material_table", "material_month", "long", true, true, "0", nullptr},
        {"material_table", "material_per", "decimal(4)", true, false, "0", nullptr},
        {"material_table", "material_hper", "decimal(4)", true, false, "0",
         " real(gettext()) >=0 and real(gettext()) <= 100"},
        {"material_table", "material_sort", "long", true, false, "0", nullptr},
        {"mc_table", "material_sort", "long", false, false, "0", nullptr},
        {"mc_table", "material_dec", "long", false, false, "0", nullptr},
    };
    // The query description lies inside the quoted retrieve attribute, so each quote within it is
    // written with a tilde.
    std::string select =
        "retrieve=\"PBSELECT( VERSION(400) TABLE(NAME=~\"material_table~\" ) "
        "TABLE(NAME=~\"mc_table~\" ) ";
    for (const Fixed& f : fixed) {
        // The table name is part of the column name because material_sort and material_dec come
        // from both tables and would otherwise clash.
        std::string name = std::string(f.table) + "_" + f.column;
        s += std::string(" column=(type=") + f.type + (f.update ? " update=yes" : "") +
             " updatewhereclause=yes" + (f.key ? " key=yes" : "") + " name=" + name + " dbname=\"" +
             f.table + "." + f.column + "\"";
        if (f.initial) s += std::string(" initial=\"") + f.initial + "\"";
        if (f.validation) s += std::string(" validation=\"") + f.validation + "\"";
        s += " )" + kCrLf;
        select += std::string("COLUMN(NAME=~\"") + f.table + "." + f.column + "~\") ";
    }
    std::string objects;
    int x = 2074;
    int c = 16;
    int k = 0;
    // Take a stored shown, a stored hidden and a computed shown nutrient. The first gets id 16, x
    // 2074 and smp_1; the second id 17 and no objects; the third no id, x 2770 and smp_2. So c
    // counts stored nutrients, k shown ones, and x moves for each of them.
    for (const CalcNutrient& e : eles) {
        std::string fmt = format_text(e.dec);
        if (e.stored) {
            s += " column=(type=decimal(4) update=yes updatewhereclause=yes name=" + e.column +
                 " dbname=\"material_table." + e.column + "\" initial=\"0\" )" + kCrLf;
            select += "COLUMN(NAME=~\"material_table." + e.column + "~\") ";
            if (e.shown) {
                ++k;
                objects += header_text("m" + std::to_string(x), e.name, x, 348, kClear);
                objects += detail_column(c, c, e.column, x, 380, fmt,
                                         "edit.limit=0 edit.case=any edit.focusrectangle=no "
                                         "edit.autoselect=yes edit.autohscroll=yes ",
                                         "background.mode=\"2\" background.color=\"16777215\" ");
                // Average weighted by the percentage in material_hper: values 10 and 20 at 60 and
                // 40 percent give 6 + 8 = 14.
                objects += "compute(band=footer alignment=\"2\" expression=\"sum(   ( " + e.column +
                           "  *  material_table_material_hper / 100.0 )   for all )\"border=\"5\" "
                           "color=\"0\" x=\"" +
                           std::to_string(x) + "\" y=\"6\" height=\"64\" width=\"400\" format=\"" +
                           fmt + "\" name=smp_" + std::to_string(k) + " " + kFont +
                           "font.height=\"-9\" " + kClear + ")" + kCrLf;
            }
            // Advances for hidden nutrients as well, because their entry already takes a position
            // in the table block.
            ++c;
        } else if (e.shown) {
            ++k;
            objects += header_text("m" + std::to_string(x), e.name, x, 348, kClear);
            objects += detail_compute(e.column, e.expr, x, 380, fmt,
                                      "background.mode=\"2\" background.color=\"16777215\" ");
            // Repeats the nutrient's expression in its own parentheses, so that an expression such
            // as a + b is multiplied by the percentage as a whole.
            objects += "compute(band=footer alignment=\"2\" expression=\"sum(   (( " + e.expr +
                       ")  *  material_table_material_hper  / 100.0)   for all )\"border=\"5\" "
                       "color=\"0\" x=\"" +
                       std::to_string(x) + "\" y=\"6\" height=\"64\" width=\"439\" format=\"" +
                       fmt + "\" name=smp_" + std::to_string(k) + " " + kFont +
                       "font.height=\"-9\" " + kClear + ")" + kCrLf;
        }
        // Stands outside both branches: a nutrient that is not shown leaves an empty slot of 348
        // units. Header names are built from x, so this step also keeps them distinct.
        x += 348;
    }
    // Equates the same column in both tables. RIGHT follows the quoted operator without a space,
    // which the query reader has to accept.
    auto join = [](const char* col) {
        return std::string("JOIN (LEFT=~\"mc_table.") + col +
               "~\" OP =~\"=~\"RIGHT=~\"material_table." + col + "~\" ) ";
    };
    select +=
        join("material_code") + join("plant_name") + join("prj_name") + join("material_month");
    // LOGIC links a condition to the next one, so the last WHERE has none. The first sort key,
    // mc_table.material_stype, is not among the retrieved columns. The arguments appear twice, as
    // ARG entries of the query and in the table's own arguments list, and both must agree in name
    // and type.
    select +=
        "WHERE(    EXP1 =~\"material_table.plant_name~\"   OP =~\"=~\"    EXP2 =~\":pname~\"    "
        "LOGIC =~\"and~\" ) "
        "WHERE(    EXP1 =~\"material_table.prj_name~\"   OP =~\"=~\"    EXP2 =~\":prjname~\"    "
        "LOGIC =~\"and~\" ) "
        "WHERE(    EXP1 =~\"material_table.material_month~\"   OP =~\"=~\"    EXP2 =~\":mmonth~\" "
        ") "
        "ORDER(NAME=~\"mc_table.material_stype~\" ASC=yes ) "
        "ORDER(NAME=~\"mc_table.material_sort~\" ASC=yes ) "
        "ORDER(NAME=~\"material_table.material_code~\" ASC=yes ) "
        "ARG(NAME = ~\"pname~\" TYPE = string)  ARG(NAME = ~\"prjname~\" TYPE = string)  "
        "ARG(NAME = ~\"mmonth~\" TYPE = number) )\" update=\"material_table\" updatewhere=1 "
        "updatekeyinplace=no arguments=((\"pname\", string),(\"prjname\", string),(\"mmonth\", "
        "number)) )" +
        kCrLf;
    // Closes the table block; from here on only objects are appended.
    s += select;
    const std::string detail_edit =
        "edit.limit=0 edit.case=any edit.autoselect=yes edit.autohscroll=yes ";
    s += header_text("material_table_material_name_t", "原料名称", 261, 526,
                     "background.mode=\"1\" background.color=\"536870912\" ", 3);
    s += header_text("material_table_material_code_t", "编号", 5, 238, kClear);
    s += header_text("", "原料价格", 805, 366, kClear);
    s += header_text("", "小数位", 1189, 240, kClear);
    s += header_text("material_table_material_per_t", "实际含量%", 1447, 513, kClear);
    // The number of decimals comes from material_dec in the same row: 2 shows 0.00, and values
    // outside 0 to 4 fall to the else branch with four decimals.
    s += detail_column(12, 1, "material_table_material_hper", 1447, 513,
                       "[General]\tcase( material_table_material_dec when 0 then ~\"0~\" when 1 "
                       "then ~\"0.0~\" when 2 then ~\"0.00~\" when 3 then ~\"0.000~\" when 4 then "
                       "~\"0.0000~\" else ~\"0.0000~\")",
                       detail_edit, "background.mode=\"2\" background.color=\"16777215\" ");
    s += detail_column(2, 0, "material_table_material_name", 261, 526, "[general]",
                       "edit.limit=20 edit.case=any edit.autoselect=yes edit.autohscroll=yes ",
                       "background.mode=\"2\" background.color=\"536870912\" ");
    s += detail_column(8, 2, "material_table_material_price", 805, 366, "0.00", detail_edit,
                       "background.mode=\"2\" background.color=\"16777215\" ");
    s += detail_column(9, 3, "material_table_material_dec", 1189, 240, "[General]", detail_edit,
                       "background.mode=\"2\" background.color=\"16777215\" ");
    s += detail_column(1, 0, "material_table_material_code", 5, 238, "[General]", detail_edit,
                       "background.mode=\"2\" background.color=\"536870912\" ");
    s +=
        "text(band=footer alignment=\"2\" text=\"实际计算结果\" border=\"5\" color=\"0\" x=\"261\" "
        "y=\"6\" height=\"64\" width=\"520\" " +
        kFont + "font.height=\"-9\" " + kClear + ")" + kCrLf;
    // Converts each price to a price per ton before weighting it. A price of 2 per 千克 at 50
    // percent gives 2 * 50 * 1000 / 100 = 1000; a unit not listed counts as a ton. The unit
    // literals use single quotes, which need no escape inside the quoted expression.
    s +=
        "compute(band=footer alignment=\"2\" expression=\"sum(  material_table_material_price  *  "
        "material_table_material_hper  *(case(  material_table_material_unit  when '吨' then 1 "
        "when '千克' then 1000 when '克' then 1000000 when '毫克' then 1000000000 else 1)) for all "
        ") /100\"border=\"5\" color=\"0\" x=\"805\" y=\"6\" height=\"64\" width=\"366\" "
        "format=\"0.00\" name=smp " +
        kFont + "font.height=\"-9\" " + kClear + ")" + kCrLf;
    // Plain total of the percentages entered, not weighted by anything.
    s += "compute(band=footer alignment=\"2\" expression=\"sum(  material_table_material_hper for "
         "all ) \"border=\"5\" color=\"0\" x=\"1447\" y=\"6\" height=\"64\" width=\"60\" "
         "format=\"0.00\" name=smp_allsustr " +
         kFont + "font.height=\"-9\" " + kClear + ")" + kCrLf;
    return s + objects;
}

// Every nutrient in the list becomes both a table entry and a visible column; there is no hidden
// or computed kind here.
struct SchemeNutrient {
    std::string name;
    std::string column;
    int dec;
};

// The scheme material grid, written line by line as its builder writes it.
inline std::string scheme_material_definition(const std::vector<SchemeNutrient>& eles) {
    // Holds twelve fixed entries, so the nutrient entries appended in the loop start at id 13. The
    // block stays open until the sort attribute at the end of retrieve.
    std::string table =
        "release 5; " + kCrLf +
        "datawindow(units=0 timer_interval=0 color=12632256 processing=1 print.documentname=\"\" "
        "print.orientation = 0 print.margin.left = 110 print.margin.right = 110 "
        "print.margin.top = 97 print.margin.bottom = 97 print.paper.source = 0 "
        "print.paper.size = 0 print.prompt=no grid.lines=0 ) " +
        kCrLf + "header(height=97 color=\"536870912\" ) " + kCrLf +
        "summary(height=1 color=\"536870912\" ) " + kCrLf +
        "footer(height=60 color=\"536870912\" ) " + kCrLf +
        "detail(height=97 color=\"536870912\" ) " + kCrLf + "table( " + kCrLf +
        " column=(type=long update=yes updatewhereclause=yes key=yes name=material_code "
        "dbname=\"material_table.material_code\" ) " +
        kCrLf +
        " column=(type=char(30) update=yes updatewhereclause=yes name=material_name "
        "dbname=\"material_table.material_name\" ) " +
        kCrLf +
        " column=(type=char(30) update=yes updatewhereclause=yes key=yes name=plant_name "
        "dbname=\"material_table.plant_name\" initial=\"system\" ) " +
        kCrLf +
        " column=(type=char(30) update=yes updatewhereclause=yes key=yes name=prj_name "
        "dbname=\"material_table.prj_name\" initial=\"system\" ) " +
        kCrLf +
        " column=(type=char(20) update=yes updatewhereclause=yes name=fmaker_name "
        "dbname=\"material_table.fmaker_name\" initial=\"null\" ) " +
        kCrLf +
        " column=(type=char(10) update=yes updatewhereclause=yes name=material_type "
        "dbname=\"material_table.material_type\" initial=\"能量\" ) " +
        kCrLf +
        " column=(type=char(10) update=yes updatewhereclause=yes name=material_unit "
        "dbname=\"material_table.material_unit\" initial=\"吨\" ) " +
        kCrLf +
        " column=(type=long update=yes updatewhereclause=yes name=material_dec "
        "dbname=\"material_table.material_dec\" initial=\"2\" ) " +
        kCrLf +
        " column=(type=long update=yes updatewhereclause=yes key=yes name=material_month "
        "dbname=\"material_table.material_month\" initial=\"0\" ) " +
        kCrLf +
        " column=(type=decimal(4) update=yes updatewhereclause=yes name=material_per "
        "dbname=\"material_table.material_per\" initial=\"0\" ) " +
        kCrLf +
        " column=(type=long update=yes updatewhereclause=yes name=material_sort "
        "dbname=\"material_table.material_sort\" initial=\"0\" ) " +
        kCrLf +
        " column=(type=decimal(4) update=yes updatewhereclause=yes name=material_price "
        "dbname=\"material_table.material_price\" initial=\"0\" ) " +
        kCrLf + " ";
    // Uneven spacing, such as border straight after the closing quote and double blanks before
    // name, belongs to the text being reproduced; tidying it would change what the tests read.
    auto text_line = [](const std::string& text, int x, int w, const std::string& name) {
        return "text(band=header alignment=\"2\" text=\"" + text +
               "\"border=\"6\" color=\"16711680\" x=\"" + std::to_string(x) +
               "\" y=\"8\" height=\"77\" width=\"" + std::to_string(w) + "\"  name=" + name +
               "  font.face=\"Arial\" font.height=\"-12\" font.weight=\"400\"  font.family=\"2\" "
               "font.pitch=\"2\" font.charset=\"0\" background.mode=\"2\" "
               "background.color=\"12632256\" ) " +
               kCrLf;
    };
    // id again is the position in the table block, and tab 0 keeps the column out of the tab
    // order. The background colour is the only part of the look that varies.
    auto column_line = [](int id, int tab, int x, int w, const std::string& format,
                          const std::string& name, int limit, const std::string& background) {
        return "column(band=detail id=" + std::to_string(id) +
               " alignment=\"2\" tabsequence=" + std::to_string(tab) +
               " border=\"5\" color=\"0\" x=\"" + std::to_string(x) +
               "\" y=\"8\" height=\"77\" width=\"" + std::to_string(w) + "\" format=\"" + format +
               "\"  name=" + name + " edit.limit=" + std::to_string(limit) +
               " edit.case=any edit.focusrectangle=no edit.autoselect=yes edit.autohscroll=yes  "
               "font.face=\"Arial\" font.height=\"-12\" font.weight=\"400\"  font.family=\"2\" "
               "font.pitch=\"2\" font.charset=\"0\" background.mode=\"2\" background.color=\"" +
               background + "\" ) " + kCrLf;
    };
    // The price column starts 100 units right of its header but ends at the same edge: 1002 + 325
    // = 1102 + 225 = 1327. material_per has no header.
    std::string fixed = text_line("原料名称", 206, 426, "material_name_t") +
                        text_line("单位", 846, 147, "material_unit_t") +
                        text_line("价格(元)", 1002, 325, "material_price_t") +
                        text_line("编号", 10, 188, "material_code_t") +
                        column_line(2, 2, 206, 426, "[general]", "material_name", 20, "12632256") +
                        column_line(7, 4, 846, 147, "[general]", "material_unit", 10, "12632256") +
                        column_line(12, 5, 1102, 225, "0.00", "material_price", 0, "16777215") +
                        column_line(1, 1, 10, 188, "[General]", "material_code", 0, "12632256") +
                        column_line(10, 0, 1412, 100, "0.0000", "material_per", 0, "16777215");
    // Price of the mixture: 3000 at 60 percent and 2000 at 40 percent give 1800 + 800 = 2600.
    fixed +=
        "compute(band=footer alignment=\"2\" expression=\"sum(  (  material_price * material_per "
        "/ 100.0 )   for all )\"border=\"5\" color=\"0\" x=\"1\" y=\"1\" height=\"77\" "
        "width=\"366\" format=\"0.00\"  name=tcomputed_price font.face=\"Arial\" "
        "font.height=\"-11\" font.weight=\"400\"  font.family=\"2\" font.pitch=\"2\" "
        "font.charset=\"0\" background.mode=\"1\" background.color=\"536870912\" ) " +
        kCrLf;
    // Column names carry no table prefix here, as the query reads a single table. Their order
    // repeats that of the entries above.
    std::string retrieve =
        "retrieve=\"PBSELECT( VERSION(400) TABLE(NAME=~\"material_table~\" ) "
        "COLUMN(NAME=~\"material_code~\") COLUMN(NAME=~\"material_name~\") "
        "COLUMN(NAME=~\"plant_name~\") COLUMN(NAME=~\"prj_name~\") COLUMN(NAME=~\"fmaker_name~\") "
        "COLUMN(NAME=~\"material_type~\") COLUMN(NAME=~\"material_unit~\") "
        "COLUMN(NAME=~\"material_dec~\") COLUMN(NAME=~\"material_month~\") "
        "COLUMN(NAME=~\"material_per~\")   COLUMN(NAME=~\"material_sort~\") "
        "COLUMN(NAME=~\"material_price~\") ";
    std::string nutrients;
    for (size_t k = 0; k < eles.size(); ++k) {
        const SchemeNutrient& e = eles[k];
        // Position and id follow from the index alone: the third nutrient, k = 2, gets x 2333 and
        // id 15.
        int x = 1637 + 348 * static_cast<int>(k);
        int id = 13 + static_cast<int>(k);
        // Unlike format_text this keeps the point when there are no decimals: dec 0 or less gives
        // "0.", dec 2 gives "0.00".
        std::string f = "0." + std::string(static_cast<size_t>(e.dec > 0 ? e.dec : 0), '0');
        table += "column=(type=decimal(4) update=yes updatewhereclause=yes name=" + e.column +
                 " dbname=\"material_table." + e.column + "\"initial=\"0\" ) " + kCrLf;
        retrieve += " COLUMN(NAME=~\"" + e.column + "~\")";
        // Puts a tilde before each quote and tilde, so a name cannot end the text attribute early:
        // a"b becomes a~"b.
        std::string escaped;
        for (char ch : e.name) {
            if (ch == '"' || ch == '~') escaped += '~';
            escaped += ch;
        }
        nutrients += "text(band=header alignment=\"2\" text=\"" + escaped +
                     "\" border=\"6\" color=\"16711680\"x=\"" + std::to_string(x) +
                     "\"y=\"8\" height=\"77\" width=\"348\" name=m" + std::to_string(x) +
                     " font.face=\"Arial\" font.height=\"-11\" font.weight=\"400\"  "
                     "font.family=\"2\" font.pitch=\"2\" font.charset=\"0\" background.mode=\"1\" "
                     "background.color=\"536870912\" ) " +
                     kCrLf;
        // Several attributes follow one another without a blank; for the first nutrient the text
        // reads tabsequence=13border="5".
        nutrients += "column(band=detail id=" + std::to_string(id) +
                     " alignment=\"2\" tabsequence=" + std::to_string(id) +
                     "border=\"5\" color=\"0\"x=\"" + std::to_string(x) +
                     "\"y=\"8\" height=\"77\" width=\"380\" format=\"" + f + "\"name=" + e.column +
                     " edit.limit=0 edit.case=any edit.focusrectangle=no edit.format=\"" + f +
                     "\"edit.autoselect=yes edit.autohscroll=yes  font.face=\"Arial\" "
                     "font.height=\"-11\" font.weight=\"400\"  font.family=\"2\" font.pitch=\"2\" "
                     "font.charset=\"0\" background.mode=\"2\" background.color=\"16777215\" )" +
                     kCrLf;
    }
    // EXP1 is escaped twice, for the retrieve attribute and for the quoted value inside it.
    // Undoing the outer level turns ~~~" into ~", and the inner level turns that into a plain
    // quote, leaving "material_table"."plant_name". PBSELECT closes before the ARG entries here,
    // while in the calculator they lie inside it.
    retrieve +=
        "WHERE(    EXP1 =~\"~~~\"material_table~~~\".~~~\"plant_name~~~\"~\"   OP =~\"=~\"    "
        "EXP2 =~\":pname~\"    LOGIC =~\"and~\" ) WHERE(    EXP1 "
        "=~\"~~~\"material_table~~~\".~~~\"prj_name~~~\"~\"   OP =~\"=~\"    EXP2 =~\":prjname~\"  "
        "  LOGIC =~\"and~\" ) WHERE(    EXP1 =~\":mmonth~\"   OP =~\">=~\"    EXP2 =~\"0~\" ) ) "
        "ARG(NAME = ~\"pname~\" TYPE = string)  ARG(NAME = ~\"prjname~\" TYPE = string)  "
        "ARG(NAME = ~\"mmonth~\" TYPE = number) \" update=\"material_table\" updatewhere=1 "
        "updatekeyinplace=no arguments=((\"pname\", string),(\"prjname\", string),(\"mmonth\", "
        "number))  sort=\"material_sort A ,material_code A \")" +
        kCrLf;
    // retrieve must follow table directly, since it finishes the block that table opened.
    return table + retrieve + fixed + nutrients;
}

}  // namespace fixtures
