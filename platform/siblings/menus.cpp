#include "platform/siblings/menus.h"

#include "platform/grid/syntax/definition.h"
#include "platform/runtime/runtime.h"

namespace sib {

namespace {

constexpr unsigned kind_bit(int kind) {
    return 1u << kind;
}

MenuItem open_item(std::string name, std::string text, std::string window_class,
                   bool scheme_parm = false) {
    MenuItem m;
    m.name = std::move(name);
    m.text = std::move(text);
    m.action = MenuAction::open_sheet;
    m.target = std::move(window_class);
    m.scheme_parm = scheme_parm;
    return m;
}

MenuItem dialog_item(std::string name, std::string text, std::string window_class) {
    MenuItem m = open_item(std::move(name), std::move(text), std::move(window_class));
    m.action = MenuAction::open_dialog;
    return m;
}

MenuItem sheet_item(std::string name, std::string text, std::string event, unsigned kinds,
                    std::uint32_t word = 0) {
    MenuItem m;
    m.name = std::move(name);
    m.text = std::move(text);
    m.action = MenuAction::SheetEvent;
    m.target = std::move(event);
    m.sheet_kinds = kinds;
    m.word = word;
    return m;
}

MenuItem plain_item(std::string name, std::string text, MenuAction action) {
    MenuItem m;
    m.name = std::move(name);
    m.text = std::move(text);
    m.action = action;
    return m;
}

MenuItem separator() {
    MenuItem m;
    m.text = "-";
    return m;
}

MenuItem submenu(std::string name, std::string text, std::vector<MenuItem> items) {
    MenuItem m;
    m.name = std::move(name);
    m.text = std::move(text);
    m.items = std::move(items);
    return m;
}

template <class Item, class F>
Item* find_in(std::vector<Item>& items, std::string_view name, F&& self) {
    for (Item& m : items) {
        if (!m.name.empty() && dw::iequals(m.name, name)) return &m;
        if (Item* inner = self(m.items, name, self)) return inner;
    }
    return nullptr;
}

MenuItem* find(std::vector<MenuItem>& items, std::string_view name) {
    auto self = [](std::vector<MenuItem>& list, std::string_view n, auto& me) -> MenuItem* {
        return find_in(list, n, me);
    };
    return find_in(items, name, self);
}

template <class F>
void for_each(std::vector<MenuItem>& items, F&& f) {
    for (MenuItem& m : items) {
        f(m);
        for_each(m.items, f);
    }
}

}  // namespace

m_genapp_frame::m_genapp_frame() {
    const unsigned data = kind_bit(kDataEntrySheet);
    const unsigned report = kind_bit(kReportSheet);
    const unsigned any = data | report | kind_bit(kWorkSheet);

    std::vector<MenuItem> zoom;
    for (std::uint32_t percent : {200u, 150u, 100u, 75u, 50u}) {
        zoom.push_back(sheet_item("m_zoom" + std::to_string(percent), std::to_string(percent) + "%",
                                  "dw_zoom", report, percent));
    }
    MenuItem zoom_menu = submenu("m_zoom", "缩放", std::move(zoom));
    zoom_menu.sheet_kinds = report;

    items_ = {
        submenu("m_file", "文件",
                {plain_item("m_context", "工作环境设置…", MenuAction::WorkingContext), separator(),
                 sheet_item("m_print", "打印…", "dw_print", data | report),
                 sheet_item("m_savedata", "存储数据…", "dw_savedata", data | report),
                 sheet_item("m_readdata", "读入数据…", "dw_readdata", data), separator(),
                 plain_item("m_exit", "退出", MenuAction::Exit)}),
        submenu("m_formula", "配方",
                {open_item("m_me_manage", "配方生产单操作与管理", "w_me_manage"),
                 open_item("m_mec", "原料、营养素选定", "w_mec"), separator(),
                 open_item("m_month_sel_bprj", "按当前组份对方案批运算", "w_month_sel_bprj"),
                 separator(), open_item("m_make_doc", "配方结果建档", "w_make_doc"),
                 open_item("m_make_doc_trace", "配方效果追踪", "w_make_doc_trace", true),
                 separator(), open_item("m_kc", "原料禽代谢能估测", "w_kc")}),
        submenu("m_records", "记录",
                {open_item("m_inventmat_manag", "原料采购信息", "w_inventmat_manag"),
                 open_item("m_invent_prj_manag", "配方生产信息", "w_invent_prj_manag"),
                 open_item("m_mat_sort_for", "原料排序值输入", "w_mat_sort_for")}),
        submenu(
            "m_report", "报表",
            {open_item("m_inven_brow", "原料库存报表", "w_inven_brow"),
             dialog_item("m_invent_matall", "原料采购报表", "w_date_define"),
             dialog_item("m_invent_matall_1", "原料使用报表", "w_date_define_1"),
             dialog_item("m_invent_matall_2", "配方生产报表", "w_date_define_2"),
             dialog_item("m_inventmat_graph_broz", "原料采购统计分析报表", "w_date_define_3"),
             separator(), sheet_item("m_ruler", "标尺", "dw_ruler", report), std::move(zoom_menu)}),
        submenu("m_window", "窗口",
                {plain_item("m_cascade", "层叠", MenuAction::Cascade),
                 plain_item("m_tile", "平铺", MenuAction::Tile), separator(),
                 plain_item("m_closesheet", "关闭当前窗口", MenuAction::CloseSheet)}),
    };
    item("m_closesheet")->sheet_kinds = any;
    fit_to_sheet(kNoSheet);
}

MenuItem* m_genapp_frame::item(std::string_view name) {
    return find(items_, name);
}

const MenuItem* m_genapp_frame::item(std::string_view name) const {
    return const_cast<m_genapp_frame*>(this)->item(name);
}

void m_genapp_frame::fit_to_classes(const rt::Runtime& runtime) {
    for_each(items_, [&](MenuItem& m) {
        if (m.action == MenuAction::open_sheet || m.action == MenuAction::open_dialog)
            m.enabled = runtime.has_class(m.target);
    });
    notify();
}

void m_genapp_frame::fit_to_sheet(int kind) {
    sheet_kind_ = kind;
    for_each(items_, [&](MenuItem& m) {
        if (m.sheet_kinds != 0)
            m.enabled = kind > 0 && kind < 32 && (m.sheet_kinds & kind_bit(kind));
    });
    notify();
}

void m_genapp_frame::notify() {
    if (on_changed) on_changed();
}

}  // namespace sib
