// The selection window: its controls and script table, the opening, the slot tables, the
// selection title, the sheet protocol and the layout on resize.

#include "selection/w_mec.h"

#include "platform/siblings/functions.h"
#include "platform/siblings/window_design.h"

namespace app {

namespace {

// The grids' scroll settings: both scroll bars and live scrolling on all three; the two shown
// grids also split their horizontal scroll bar.
void scrolling(dw::DataWindow& grid, bool split) {
    grid.hscroll_bar = true;
    grid.vscroll_bar = true;
    grid.split_hscroll = split;
    grid.live_scroll = true;
}

}  // namespace

void w_mec::register_class(sib::Context& ctx) {
    sib::register_window<w_mec>(ctx);
}

w_mec::w_mec(sib::Context& ctx)
    : Sheet(ctx, std::string(class_name), Protocol{.menu_kind = 1, .posts_close_asheet = false}) {
    sib::design_sheet(*this, {"原料、营养素选定", 0, 278, 2889, 1642});

    rt::place(dw_3, 99, 720, 695, 806);
    dw_3.tab_order = 90;
    dw_3.Visible(false);
    dw_3.DataObject("dw_ec_all");
    scrolling(dw_3, false);

    sib::design_buttons({{cb_6, "删除原料", 662, 1376, 355, 93, 40},
                         {cb_5, "删除营养素", 2300, 1376, 424, 93, 80},
                         {cb_4, "增加营养素", 1825, 1376, 424, 93, 30},
                         {cb_3, "增加原料", 227, 1376, 355, 93, 50},
                         {cb_2, "退出", 1430, 1376, 304, 93, 60},
                         {cb_1, "存储", 1101, 1376, 304, 93, 70}},
                        rt::Font{"Arial", 10, 400});

    rt::place(dw_2, 1423, 134, 1357, 1133);
    dw_2.tab_order = 100;
    dw_2.DataObject("dw_ec");
    scrolling(dw_2, true);
    rt::place(dw_1, 48, 134, 1357, 1133);
    dw_1.tab_order = 20;
    dw_1.DataObject("dw_mc");
    scrolling(dw_1, true);

    rt::place(gb_2, 15, 1312, 2809, 179);
    gb_2.tab_order = 91;
    gb_2.back_color(rt::kColorSilver);
    gb_1.Text("原料、营养素选定");
    rt::place(gb_1, 15, 29, 2809, 1296);
    gb_1.tab_order = 10;
    gb_1.back_color(rt::kColorSilver);

    install_scripts();
}

w_mec::~w_mec() = default;

void w_mec::install_scripts() {
    using W = w_mec;
    on("open", &W::open);
    on("resize", &W::resize);
    on("dw_savedata", &W::dw_savedata);
    on("dw_readdata", &W::dw_readdata);
    on("dw_print", &W::dw_print);

    on(cb_1, "clicked", &W::cb_1_clicked);
    on(cb_2, "clicked", &W::cb_2_clicked);
    on(cb_3, "clicked", &W::cb_3_clicked);
    on(cb_4, "clicked", &W::cb_4_clicked);
    on(cb_5, "clicked", &W::cb_5_clicked);
    on(cb_6, "clicked", &W::cb_6_clicked);

    on(dw_1, "itemchanged", &W::dw_1_itemchanged);
    for (const dw::DataWindow* grid : {&dw_1, &dw_2, &dw_3}) {
        on(*grid, "itemerror", &W::grid_itemerror);
        on(*grid, "dberror", &W::grid_dberror);
    }
}

// --- Opening -------------------------------------------------------------------------------

long w_mec::open() {
    aplant = ctx_.cplant;
    amonth = ctx_.cmonth;
    synchronize(1);

    dw_1.SetTransObject(ctx_.sqlca);
    dw_1.Retrieve(aplant, static_cast<int64_t>(amonth));
    PostEvent("dw_setmenu");
    rsdata = 0;
    dw_2.SetTransObject(ctx_.sqlca);
    dw_2.Retrieve(aplant);
    dw_3.SetTransObject(ctx_.sqlca);
    dw_3.Retrieve(aplant);
    ctx_.sqlca.commit();  // the reads are done

    rebuild_slot_tables();
    set_selection_title();
    hidechanged = false;
    remember_size();
    return 0;
}

void w_mec::synchronize(int mode) {
    const sib::SyncResult sync = sib::wf_synchronize_matmc(ctx_, aplant, amonth, mode);
    if (sync.ok() && ctx_.sqlca.commit() == 0) return;
    const std::string why = sync.ok() ? ctx_.sqlca.SQLErrText : sync.message;
    ctx_.sqlca.rollback();
    ctx_.services().MessageBox("警告", "原料记录没有同步：" + why, rt::Icon::Exclamation,
                               rt::Buttons::OK);
}

// --- Slot tables ---------------------------------------------------------------------------

std::optional<int> w_mec::slot_of(const rt::Value& number) {
    if (number.is_null() || !number.is_number()) return std::nullopt;
    const int64_t n = number.as_long();
    if (n < 1 || n > kSlots) return std::nullopt;
    return static_cast<int>(n);
}

int w_mec::getmenumber(int atype) {
    const std::array<int, kSlots + 1>* table = atype == 1 ? &amat : atype == 2 ? &aele : nullptr;
    if (table == nullptr) return 0;
    for (int i = 1; i <= kSlots; ++i) {
        const auto at = static_cast<size_t>(i);
        if ((*table)[at] == 0 && !(atype == 1 && reserved_[at])) return i;
    }
    return 0;
}

int w_mec::slot_for_material(int64_t material_code) {
    const auto it = other_month_slots_.find(material_code);
    if (it != other_month_slots_.end() && amat[static_cast<size_t>(it->second)] == 0) {
        return it->second;
    }
    return getmenumber(1);
}

int w_mec::setmenumber(int atype, int menumber, int val) {
    std::array<int, kSlots + 1>* table = atype == 1 ? &amat : atype == 2 ? &aele : nullptr;
    if (table == nullptr || menumber < 1 || menumber > kSlots) return 0;
    (*table)[static_cast<size_t>(menumber)] = val;
    return 1;
}

void w_mec::rebuild_slot_tables() {
    amat.fill(0);
    aele.fill(0);
    reserved_.fill(false);
    other_month_slots_.clear();
    db::ResultSet others;
    if (ctx_.sqlca.query("SELECT material_code, m_Number FROM mc_table WHERE plant_name = :plant "
                         "AND prj_name = 'system' AND material_month <> :month",
                         {{"plant", aplant}, {"month", static_cast<int64_t>(amonth)}},
                         others) == 0) {
        for (const auto& row : others.rows) {
            const auto slot = slot_of(row[1]);
            if (!slot || row[0].is_null()) continue;
            other_month_slots_.emplace(row[0].as_long(), *slot);
            reserved_[static_cast<size_t>(*slot)] = true;
        }
    }
    for (long r = 1, n = dw_1.RowCount(); r <= n; ++r) {
        if (auto s = slot_of(dw_1.GetItemNumber(r, "m_Number"))) setmenumber(1, *s, 1);
    }
    // A deletion that has not been stored keeps its raw material's slot.
    for (long r = 1, n = dw_1.DeletedCount(); r <= n; ++r) {
        if (auto s = slot_of(dw_1.GetItemNumber(r, "m_Number", dw::Buffer::Delete))) {
            setmenumber(1, *s, 1);
        }
    }
    for (long r = 1, n = dw_3.RowCount(); r <= n; ++r) {
        if (auto s = slot_of(dw_3.GetItemNumber(r, "e_Number"))) setmenumber(2, *s, 1);
    }
}

// --- Title and sheet protocol ----------------------------------------------------------------

void w_mec::set_selection_title() {
    Title("原料、营养素选定（原料数：" + std::to_string(dw_1.RowCount()) + "，营养素数：" +
          std::to_string(dw_2.RowCount()) + "）");
}

// --- Layout --------------------------------------------------------------------------------

long w_mec::resize(long sizetype, long newwidth, long newheight) {
    const std::optional<SizeChange> change = accept_resize(sizetype, newwidth, newheight);
    if (!change) return 0;
    const long ll_width = change->width;
    const long ll_height = change->height;
    gb_1.Resize(plus(gb_1.Width(), ll_width), plus(gb_1.Height(), ll_height));
    dw_1.Resize(plus_half(dw_1.Width(), ll_width), plus(dw_1.Height(), ll_height));
    dw_2.Move(plus_half(dw_2.X(), ll_width), dw_2.Y());
    dw_2.Resize(plus_half(dw_2.Width(), ll_width), plus(dw_2.Height(), ll_height));
    gb_2.Resize(plus_half(gb_2.Width(), ll_width), gb_2.Height());
    gb_2.Move(gb_2.X(), plus(gb_2.Y(), ll_height));
    for (rt::CommandButton* b : {&cb_1, &cb_2, &cb_3, &cb_4, &cb_5, &cb_6}) {
        b->Move(plus_half(b->X(), ll_width), plus(b->Y(), ll_height));
    }
    return 0;
}

}  // namespace app
