#include "common/report_sheet.h"

#include <array>
#include <cassert>

#include "platform/grid/saveas/table_from.h"
#include "platform/runtime/gbk.h"
#include "platform/runtime/mask.h"
#include "platform/runtime/strings.h"
#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"

namespace app {

namespace {

// What a type key of the save dialog saves with. Plain data.
struct FileType {
    std::string_view key;
    std::string_view filter;  // its entry in the dialog's type list
    int saveas_type;          // the grid's save-as type; 0: the member's export
};

// In the order the keys are tried.
constexpr std::array<FileType, 7> kFileTypes{{
    {"TXT", "文本文件(由tab符分隔列) (*.TXT),*.TXT,", 1},
    {"CSV", "文本文件(由逗号符分隔列) (*.CSV), *.CSV,", 2},
    {"DBF", "DBASE格式文件 (*.DBF),*.DBF,", 7},
    {"WKS", "LOTUS格式文件 (*.WKS),*.WKS,", 4},
    {"HTM", "HTML格式文件 (*.HTM),*.HTM", 13},
    {"DOC", "WORD 格式文件 (*.DOC),*.DOC,", 0},
    {"XLS", "EXCEL格式文件 (*.XLS),*.XLS,", 0},
}};

const FileType* file_type(std::string_view key) {
    for (const FileType& t : kFileTypes) {
        if (t.key == key) return &t;
    }
    return nullptr;
}

}  // namespace

std::string ReportSheet::filter_of(const std::vector<std::string_view>& file_types) {
    std::string filter;
    for (std::string_view key : file_types) {
        const FileType* t = file_type(key);
        assert(t != nullptr && "a report's type list names the keys of kFileTypes");
        if (t) filter += t->filter;
    }
    return filter;
}

ReportSheet::ReportSheet(sib::Context& ctx, const ReportDesign& design)
    : Sheet(ctx, std::string(design.class_name),
            Protocol{.menu_kind = 2, .posts_close_asheet = true, .min_width = 1000,
                     .min_height = 700}),
      ReportPrinting(ctx),
      design_(design) {
    sib::design_sheet(*this, {std::string(design.title), 4, 246, 2125, 1616});
    Icon("Mivo2.ico");

    rt::place(dw_1, design.x, design.y, design.width, design.height);
    dw_1.tab_order = 1;
    dw_1.border_style = rt::Border::Lowered;
    dw_1.hscroll_bar = dw_1.vscroll_bar = dw_1.live_scroll = true;
    dw_1.DataObject(design.dataobject);

    on("resize", &ReportSheet::resize);
    on("dw_savedata", &ReportSheet::dw_savedata);
    attach_report(dw_1);
}

long ReportSheet::resize(long sizetype, long newwidth, long newheight) {
    if (auto change = accept_resize(sizetype, newwidth, newheight)) {
        dw_1.Resize(dw_1.Width() + static_cast<int>(change->width),
                    dw_1.Height() + static_cast<int>(change->height));
    }
    return 0;
}

void ReportSheet::show_period_texts(std::string_view plant_object, std::string_view maker_object,
                                    const rt::Date& st, const rt::Date& ft) {
    dw_1.SetObjectProperty(plant_object, "Text", ctx_.cplant);
    dw_1.SetObjectProperty(maker_object, "Text", ctx_.formmak);
    dw_1.SetObjectProperty("st_title", "Text", ctx_.mivotitle);
    dw_1.SetObjectProperty("sti_text", "Text", rt::String(rt::Value(st), "yyyy-mm-dd"));
    dw_1.SetObjectProperty("eti_text", "Text", rt::String(rt::Value(ft), "yyyy-mm-dd"));
}

void ReportSheet::show_period_report(const rt::Date& st, const rt::Date& ft) {
    show_period_texts("text_plant", "text_form", st, ft);
    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(ctx_.cplant, st, ft);
    dw_1.Modify("DataWindow.Print.Preview=YES");
    remember_size();
}

long ReportSheet::dw_savedata() {
    rt::Services& services = ctx_.services();
    std::string docname, named;
    if (services.GetFileSaveName("选择文件", docname, named, "TXT", filter_of(design_.file_types)) !=
        1) {
        return 0;
    }
    // The old file stays until a complete new one takes its name: a save that fails keeps it.
    if (!sib::may_replace_file(ctx_, docname)) return 0;
    int i = 1;
    std::string reason;  // why the grid's save-as failed, for the user
    const FileType* type = file_type(rt::to_upper(rt::Right(named, 3)));
    if (type == nullptr) {
        i = -1;  // a name of none of the seven types saves nothing
    } else if (type->saveas_type != 0) {
        i = dw::saveas::SaveAs(dw_1, docname, type->saveas_type, true, reason, ctx_.today());
    } else if (type->key == "DOC") {
        savedocfile1(dw_1, docname);  // each export tells its own failures
    } else {
        savexlsfile(dw_1, docname);
    }
    if (i != 1) services.MessageBox("警告", sib::not_saved_text(reason));
    return 0;
}

}  // namespace app
