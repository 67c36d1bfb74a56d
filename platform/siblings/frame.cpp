#include "platform/siblings/frame.h"

#include <algorithm>

#include "platform/runtime/error.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/value.h"
#include "platform/siblings/window_design.h"

namespace sib {

namespace {

constexpr std::string_view kDefaultTitle = "饲料配方生产管理系统";

std::vector<std::string> text_column(Context& ctx, std::string_view sql, const db::Params& p) {
    db::ResultSet rs;
    std::vector<std::string> out;
    if (ctx.sqlca.query(sql, p, rs) != 0) return out;
    for (const auto& row : rs.rows) {
        if (!row.empty() && !row[0].is_null()) out.push_back(rt::String(row[0]));
    }
    return out;
}

}  // namespace

// --- w_genapp_frame -------------------------------------------------------------------------

w_genapp_frame::w_genapp_frame(Context& ctx)
    : rt::Window(ctx.runtime, "w_genapp_frame"), ctx_(ctx) {
    window_type = rt::WindowType::MDIFrame;
    title_bar = control_menu = min_box = max_box = resizable = true;
    Title(ctx.mivotitle.empty() ? std::string(kDefaultTitle) : ctx.mivotitle);
    // 1024 by 768 pixels at 96 dpi.
    Resize(4681, 3072);
    on("open", [this](const rt::Args&) { return open(); });
    on("closequery", [this](const rt::Args&) { return closequery(); });
    on("close", [this](const rt::Args&) {
        if (ctx_.frame == this) ctx_.frame = nullptr;
        return 0L;
    });
    on("CloseAsheet", [this](const rt::Args&) { return close_asheet(); });
}

w_genapp_frame::~w_genapp_frame() {
    if (ctx_.frame == this) ctx_.frame = nullptr;
}

long w_genapp_frame::open() {
    ctx_.frame = this;
    menu_.fit_to_classes(runtime());
    menu_.fit_to_sheet(kNoSheet);
    return 0;
}

std::vector<std::string> w_genapp_frame::unsaved_sheets() const {
    std::vector<std::string> titles;
    for (rt::Window* sheet : runtime().sheets_of(*this)) {
        const auto* s = dynamic_cast<const UnsavedChanges*>(sheet);
        if (s != nullptr && s->has_unsaved_changes()) titles.push_back(sheet->Title());
    }
    return titles;
}

long w_genapp_frame::closequery() {
    const std::vector<std::string> titles = unsaved_sheets();
    if (titles.empty()) return 0;
    std::string text = "以下窗口的数据已修改，尚未存储：\n";
    for (const std::string& t : titles) text += t + "\n";
    text += "确实要退出吗 ？";
    const int answer = runtime().services().MessageBox("警告", text, rt::Icon::Question,
                                                       rt::Buttons::YesNo, 2);
    return answer == 1 ? 0 : 1;
}

void w_genapp_frame::set_menu_for_sheet(rt::Object* menu, int kind) {
    if (menu != &menu_) return;
    menu_.fit_to_sheet(kind);
}

void w_genapp_frame::post_close_asheet() {
    PostEvent("CloseAsheet");
}

long w_genapp_frame::close_asheet() {
    mainclose = false;
    // With sheets left, the one activated next has posted its own menu fitting already.
    if (runtime().sheets_of(*this).empty()) menu_.fit_to_sheet(kNoSheet);
    return 0;
}

int w_genapp_frame::wf_setmainclose(bool flag) {
    mainclose = flag;
    return 1;
}

namespace {

// A layered sheet fills the frame's work area (a maximised one does already, a minimised one
// stays an icon).
void layer(rt::Window& sheet, const rt::Window& frame) {
    if (sheet.WindowState() != rt::WindowState::Normal) return;
    sheet.Move(0, 0);
    sheet.Resize(frame.WorkSpaceWidth(), frame.WorkSpaceHeight());
}

}  // namespace

rt::Window* w_genapp_frame::open_sheet(std::string_view class_name, int arrangement) {
    rt::Window* sheet = runtime().open_sheet(class_name, *this);
    if (sheet != nullptr && sheet->is_open() && arrangement == kOpenLayered) layer(*sheet, *this);
    return sheet;
}

int w_genapp_frame::ArrangeSheets(int arrangement) {
    if (arrangement != kArrangeLayered) return -1;
    for (rt::Window* sheet : runtime().sheets_of(*this)) layer(*sheet, *this);
    return 1;
}

rt::Window* w_genapp_frame::active_sheet() const {
    rt::Window* w = runtime().active_window();
    if (w != nullptr && w->is_sheet() && w->parent_window() == this && w->is_open()) return w;
    return nullptr;
}

int w_genapp_frame::menu_select(std::string_view name) {
    const MenuItem* item = menu_.item(name);
    if (item == nullptr) return -1;
    return run(*item);
}

int w_genapp_frame::run(const MenuItem& item) {
    if (!item.enabled || !is_open()) return 0;
    try {
        switch (item.action) {
            case MenuAction::None:
                return 0;
            case MenuAction::open_sheet:
                if (item.scheme_parm) {
                    runtime().open_sheet_with_parm(item.target, ctx_.cproject, *this);
                } else {
                    runtime().open_sheet(item.target, *this);
                }
                return 1;
            case MenuAction::open_dialog:
                runtime().Open(item.target, this);
                return 1;
            case MenuAction::SheetEvent: {
                rt::Window* sheet = active_sheet();
                if (sheet == nullptr) return 0;
                sheet->trigger_event(item.target, item.word, 0);
                return 1;
            }
            case MenuAction::WorkingContext:
                runtime().Open(w_working_context::class_name, this);
                if (context_changed) context_changed();
                return 1;
            case MenuAction::Cascade:
            case MenuAction::Tile:
                if (arrange) arrange(item.action);
                return 1;
            case MenuAction::CloseSheet: {
                rt::Window* sheet = active_sheet();
                if (sheet == nullptr) return 0;
                runtime().Close(*sheet);
                return 1;
            }
            case MenuAction::Exit:
                runtime().Close(*this);
                return 1;
        }
    } catch (const std::exception& e) {
        runtime().services().MessageBox("错误", e.what(), rt::Icon::StopSign, rt::Buttons::OK);
    }
    return 0;
}

std::string w_genapp_frame::context_text() const {
    std::string text = "工厂：" + (ctx_.cplant.empty() ? std::string("（未选定）") : ctx_.cplant);
    text += "　月份：" + (ctx_.cmonth > 0 ? std::to_string(ctx_.cmonth) : std::string("-"));
    text += "　配方：" + ctx_.cproject;
    text += "　配方师：" + ctx_.formmak;
    return text;
}

// --- w_working_context ----------------------------------------------------------------------

w_working_context::w_working_context(Context& ctx)
    : rt::Window(ctx.runtime, "w_working_context"),
      st_1(*this, "st_1"),
      ddlb_1(*this, "ddlb_1"),
      st_2(*this, "st_2"),
      ddlb_2(*this, "ddlb_2"),
      st_3(*this, "st_3"),
      ddlb_3(*this, "ddlb_3"),
      st_4(*this, "st_4"),
      sle_1(*this, "sle_1"),
      cb_1(*this, "cb_1"),
      cb_2(*this, "cb_2"),
      ctx_(ctx) {
    design_response(*this, {"工作环境设置", 0, 0, 1500, 820});

    struct Row {
        rt::StaticText& label;
        const char* text;
        rt::Control& field;
    };
    Row rows[] = {{st_1, "工厂：", ddlb_1},
                  {st_2, "月份：", ddlb_2},
                  {st_3, "配方：", ddlb_3},
                  {st_4, "配方师：", sle_1}};
    int y = 56;
    int tab = 10;
    for (Row& r : rows) {
        r.label.Text(r.text);
        r.label.Move(60, y + 8);
        r.label.Resize(340, 72);
        r.label.alignment = rt::Alignment::Right;
        r.label.back_color(rt::kColorSilver);
        r.field.Move(420, y);
        r.field.Resize(900, r.field.kind() == rt::ControlKind::DropDownListBox ? 600 : 88);
        r.field.tab_order = tab;
        tab += 10;
        y += 116;
    }
    sle_1.limit = 20;
    sle_1.border_style = rt::Border::Lowered;
    for (rt::DropDownListBox* d : {&ddlb_1, &ddlb_2, &ddlb_3}) {
        d->vscroll_bar = true;
        d->border_style = rt::Border::Lowered;
    }
    design_buttons(
        {{cb_1, "确定", 420, 560, 300, 100, tab}, {cb_2, "取消", 1020, 560, 300, 100, tab + 10}});
    cb_1.is_default = true;
    cb_2.is_cancel = true;

    on("open", [this](const rt::Args&) {
        for (const std::string& p : plants_of(ctx_)) ddlb_1.add_item(p);
        ddlb_1.Text(ctx_.cplant);
        for (int m = 1; m <= 12; ++m) ddlb_2.add_item(std::to_string(m));
        ddlb_2.select_item(ctx_.cmonth >= 1 && ctx_.cmonth <= 12 ? ctx_.cmonth : 0);
        fill_schemes(ctx_.cplant, ctx_.cproject);
        sle_1.Text(ctx_.formmak);
        return 0L;
    });
    on("ddlb_1", "selectionchanged", [this](const rt::Args&) {
        fill_schemes(ddlb_1.Text(), "");
        return 0L;
    });
    on("cb_1", "clicked", [this](const rt::Args&) {
        if (ddlb_1.Text().empty()) {
            runtime().services().MessageBox("警告", "请选择工厂 ！");
            return 0L;
        }
        ctx_.cplant = ddlb_1.Text();
        ctx_.cmonth = ddlb_2.selected_index() > 0 ? ddlb_2.selected_index() : ctx_.cmonth;
        ctx_.cproject = ddlb_3.Text();
        ctx_.formmak = sle_1.Text();
        Close();
        return 0L;
    });
    on("cb_2", "clicked", [this](const rt::Args&) {
        Close();
        return 0L;
    });
}

void w_working_context::fill_schemes(const std::string& plant, const std::string& keep) {
    ddlb_3.Reset();
    for (const std::string& s : schemes_of(ctx_, plant)) ddlb_3.add_item(s);
    if (!keep.empty()) ddlb_3.Text(keep);
    if (ddlb_3.selected_index() == 0 && ddlb_3.total_items() > 0) ddlb_3.select_item(1);
}

// --- Working context ------------------------------------------------------------------------

std::vector<std::string> plants_of(Context& ctx) {
    std::vector<std::string> plants =
        text_column(ctx,
                    "SELECT plant_name FROM mc_table UNION SELECT plant_name FROM prj_table "
                    "UNION SELECT plant_name FROM vuto_m_table UNION SELECT plant_name FROM "
                    "material_table ORDER BY 1",
                    {});
    std::erase(plants, std::string("system"));
    return plants;
}

std::vector<std::string> schemes_of(Context& ctx, std::string_view plant) {
    std::vector<std::string> all = text_column(
        ctx, "SELECT prj_name FROM prj_table WHERE plant_name = :plant ORDER BY prj_name",
        {{"plant", rt::Value(std::string(plant))}});
    return all;
}

void choose_default_context(Context& ctx) {
    if (ctx.mivotitle.empty()) ctx.mivotitle = std::string(kDefaultTitle);
    if (ctx.cmonth < 1 || ctx.cmonth > 12) ctx.cmonth = ctx.today().month;
    if (ctx.cplant.empty()) {
        std::vector<std::string> plants = plants_of(ctx);
        if (!plants.empty()) ctx.cplant = plants.front();
    }
    if (ctx.cproject.empty() && !ctx.cplant.empty()) {
        std::vector<std::string> schemes = schemes_of(ctx, ctx.cplant);
        if (!schemes.empty()) ctx.cproject = schemes.front();
    }
    if (ctx.formmak.empty() && !ctx.cproject.empty()) {
        std::vector<rt::Value> row;
        if (ctx.sqlca.select_into(
                "SELECT fmaker_name FROM prj_table WHERE plant_name = :plant AND prj_name = :prj",
                {{"plant", rt::Value(ctx.cplant)}, {"prj", rt::Value(ctx.cproject)}}, row) == 0 &&
            !row.empty() && !row[0].is_null()) {
            ctx.formmak = rt::String(row[0]);
        }
    }
}

void register_frame_classes(Context& ctx) {
    Context* c = &ctx;
    ctx.runtime.register_class(w_genapp_frame::class_name,
                               [c](rt::Runtime&) { return std::make_unique<w_genapp_frame>(*c); });
    ctx.runtime.register_class(w_working_context::class_name, [c](rt::Runtime&) {
        return std::make_unique<w_working_context>(*c);
    });
}

}  // namespace sib
