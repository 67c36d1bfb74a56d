// The production sheet report (w_me_prj_thereport.h): design, open, layout and the save
// command.

#include "sheetreport/w_me_prj_thereport.h"

#include <array>

#include "platform/grid/saveas/save_as.h"
#include "platform/grid/saveas/table_from.h"
#include "platform/runtime/error.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/mask.h"
#include "platform/runtime/save_failure.h"
#include "platform/runtime/strings.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"
#include "sheet/w_me_manage.h"
#include "sheetreport/production_sheet_exports.h"

namespace app {

namespace {

// The nested reports in the order open retrieves them, with the argument each takes (0: none).
struct Nested {
    std::string_view name;
    int argument;
};
constexpr std::array<Nested, 7> kNested{{{"dwme", 1},
                                         {"dwme_tick", 3},
                                         {"dwme2", 0},
                                         {"dwme2_tick", 4},
                                         {"dwmisc", 0},
                                         {"dwmisc_tick", 0},
                                         {"dwele", 0}}};

// How far the nested reports move right for every scheme fewer than seven.
constexpr long kSchemeWidth = 157;
constexpr int kMostSchemes = 7;

void retrieve(dw::DataWindow& report, db::Transaction& sqlca, const Nested& n) {
    dw::Grid& g = report.nested_report(n.name);
    g.SetTransObject(sqlca);
    if (n.argument != 0) {
        g.Retrieve(n.argument);
    } else {
        g.Retrieve();
    }
}

// The date text of the report: the latest build date of the plant's schemes, "yyyy.mm.dd";
// empty when the plant has none.
std::string build_date_text(db::Transaction& sqlca, const std::string& plant) {
    std::vector<rt::Value> out;
    if (sqlca.select_into("select MAX ( build_date ) from vuto_m_table where plant_name = :plant",
                          {{"plant", plant}}, out) != 0 ||
        out.empty() || out[0].is_null()) {
        return {};
    }
    rt::Value date = out[0];
    if (date.kind() == rt::Kind::String) {
        const std::optional<rt::Date> d = rt::parse_date(date.as_string());
        if (!d) return {};
        date = rt::Value(*d);
    }
    return rt::format(date, "yyyy.mm.dd");
}

// The text form: the save of dwme, two lines of one blank, then the saves of dwmisc and dwele,
// each followed by a line end.
std::string text_form(dw::DataWindow& report) {
    auto saved = [&](std::string_view name) {
        return dw::saveas::encode_text(dw::saveas::table_from(report.nested_report(name)), true).bytes;
    };
    std::string text = saved("dwme");
    text += " \r\n \r\n";
    for (std::string_view name : {"dwmisc", "dwele"}) {
        text += saved(name);
        text += "\r\n";
    }
    return text;
}

}  // namespace

void w_me_prj_thereport::register_class(sib::Context& ctx) {
    sib::register_window<w_me_prj_thereport>(ctx);
}

w_me_prj_thereport::w_me_prj_thereport(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name),
            Protocol{
                .menu_kind = 2, .posts_close_asheet = true, .min_width = 1000, .min_height = 700}),
      ReportPrinting(ctx) {
    sib::design_sheet(*this, {"配方生产单报表", 0, 208, 2776, 1613});
    Icon("Mivo2.ico");

    rt::place(dw_3, 4, 6, 2710, 1478);
    dw_3.tab_order = 10;
    dw_3.border_style = rt::Border::Lowered;
    dw_3.hscroll_bar = dw_3.vscroll_bar = dw_3.live_scroll = true;
    dw_3.DataObject("dw_me_composite");

    using W = w_me_prj_thereport;
    on("open", &W::open);
    on("resize", &W::resize);
    on("rbuttondown", &W::rbuttondown);
    on("dw_savedata", &W::dw_savedata);
    attach_report(dw_3);
}

long w_me_prj_thereport::open() {
    aplant = ctx_.cplant;
    aproject = ctx_.cproject;
    amonth = ctx_.cmonth;
    PostEvent("dw_setmenu");
    printallpages = 0;

    w_me_manage* sheet = w_me_manage::instance();
    if (sheet == nullptr) throw rt::RuntimeError("w_me_manage: 配方生产单没有打开");
    selnum = sheet->selnum;

    dw_3.SetRedraw(false);
    for (const Nested& n : kNested) {
        retrieve(dw_3, ctx_.sqlca, n);
        // A report without prices holds 0 as every price: the price columns are centred.
        if (n.name == "dwme2" && sheet->printwithprice == 1) {
            dw_3.nested_report("dwme").Modify("material_price.alignment=2");
            dw_3.nested_report("dwme2").Modify("material_price.alignment=2");
        }
    }

    if (selnum >= 1 && selnum < kMostSchemes) {
        const long x = rt::Long(dw_3.Describe("dwme.x")) + (kMostSchemes - selnum) * kSchemeWidth;
        for (const Nested& n : kNested)
            dw_3.Modify(std::string(n.name) + ".x=" + std::to_string(x));
    }

    dw_3.SetObjectProperty("moddate", "text", build_date_text(ctx_.sqlca, aplant));
    dw_3.SetObjectProperty("st_factory", "text", aplant + " 生产配方单");
    dw_3.nested_report("dwme2").SetObjectProperty("labelname_t", "text", "fd");
    dw_3.SetRedraw(true);
    remember_size();
    return 0;
}

long w_me_prj_thereport::resize(long sizetype, long newwidth, long newheight) {
    if (auto change = accept_resize(sizetype, newwidth, newheight)) {
        dw_3.Resize(dw_3.Width() + static_cast<int>(change->width),
                    dw_3.Height() + static_cast<int>(change->height));
    }
    return 0;
}

long w_me_prj_thereport::rbuttondown(long flags, long xpos, long ypos) {
    Close();
    return 0;
}

long w_me_prj_thereport::dw_savedata() {
    rt::Services& services = ctx_.services();
    std::string docname, named;
    if (services.GetFileSaveName("选择文件", docname, named, "TXT",
                                 "文本文件(由tab符分隔列) (*.TXT),*.TXT,WORD "
                                 "格式(*.DOC),*.DOC,EXCEL格式(*.XLS),*.XLS") != 1) {
        return 0;
    }
    // The type first: a name of another type leaves every file as it is.
    const std::string type = rt::to_upper(rt::Right(named, 3));
    if (type != "TXT" && type != "DOC" && type != "XLS") {
        services.MessageBox("警告", "文件存储错误 ！");
        return 0;
    }
    // The old file stays until a complete new one takes its name.
    if (!sib::may_replace_file(ctx_, docname)) return 0;
    if (type == "TXT") {
        std::string reason;
        if (!rt::save_file(docname, text_form(dw_3), reason))
            services.MessageBox("警告", sib::not_saved_text(reason));
    } else if (type == "DOC") {  // the exports tell their own failures
        savedocfile1(dw_3, docname);
    } else {
        savexlsfile(dw_3, docname);
    }
    return 0;
}

int w_me_prj_thereport::savexlsfile(dw::DataWindow& dwinstance, const std::string& filename) {
    return sheetreport_savexlsfile(ctx_, *this, dwinstance, filename);
}

int w_me_prj_thereport::savedocfile(dw::DataWindow& dwinstance, const std::string& filename) {
    return sheetreport_savedocfile(ctx_, *this, dwinstance, filename);
}

}  // namespace app
