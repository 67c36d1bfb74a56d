#include "common/sheet.h"

#include <cmath>

#include "platform/grid/engine/datawindow.h"
#include "platform/runtime/value.h"
#include "platform/siblings/functions.h"

namespace app {

Sheet::Sheet(sib::Context& ctx, std::string class_name, Protocol protocol)
    : rt::Window(ctx.runtime, std::move(class_name)), ctx_(ctx), protocol_(protocol) {
    on("dw_active", &Sheet::dw_active);
    on("dw_setmenu", &Sheet::dw_setmenu);
    if (protocol_.posts_close_asheet) on("close", &Sheet::close);
}

long Sheet::dw_active() {
    PostEvent("dw_setmenu");
    return 0;
}

long Sheet::dw_setmenu() {
    sib::setenableofmenu(ctx_, ctx_.frame != nullptr ? ctx_.frame->MenuID() : nullptr,
                         protocol_.menu_kind);
    return 0;
}

long Sheet::close() {
    if (ctx_.frame != nullptr) ctx_.frame->post_close_asheet();
    return 0;
}

bool Sheet::has_unsaved_changes() const {
    for (const rt::Control* c : controls()) {
        if (c->kind() != rt::ControlKind::DataWindow) continue;
        const auto& grid = static_cast<const dw::DataWindow&>(*c);
        if (grid.has_definition() && !grid.definition().table.update_table.empty() &&
            grid_has_changes(grid)) {
            return true;
        }
    }
    return false;
}

namespace {

// A retrieved row that Update would write with a change of the person's: one of its updatable
// columns that is not derived changed, or the row is marked modified without any column being
// so.
bool row_changed(const dw::DataWindow& grid, long row, dw::Buffer b,
                 const std::function<bool(int)>& derived) {
    const std::vector<dw::ColumnSpec>& cols = grid.columns();
    bool any_item = false;
    for (int c = 1; c <= static_cast<int>(cols.size()); ++c) {
        if (grid.item_status(row, c, b) != dw::RowStatus::DataModified) continue;
        any_item = true;
        if (cols[static_cast<size_t>(c - 1)].updatable && !(derived && derived(c))) return true;
    }
    return !any_item;
}

}  // namespace

bool Sheet::grid_has_changes(const dw::DataWindow& grid, const Unchecked& unchecked) {
    if (!grid.has_definition()) return false;
    for (dw::Buffer b : {dw::Buffer::Primary, dw::Buffer::Filter}) {
        const long n = b == dw::Buffer::Primary ? grid.RowCount() : grid.FilteredCount();
        for (long r = 1; r <= n; ++r) {
            if (b == dw::Buffer::Primary && r == unchecked.row) continue;
            const dw::RowStatus status = grid.item_status(r, 0, b);
            if (status == dw::RowStatus::NewModified) return true;
            if (status == dw::RowStatus::DataModified && row_changed(grid, r, b, unchecked.derived))
                return true;
        }
    }
    for (long r = 1, n = grid.DeletedCount(); r <= n; ++r) {
        const dw::RowStatus status = grid.item_status(r, 0, dw::Buffer::Delete);
        if (status == dw::RowStatus::NotModified || status == dw::RowStatus::DataModified) {
            return true;
        }
    }
    // An edit that gives the cell the value it has changes nothing.
    const long row = grid.GetRow();
    return grid.edit_pending() && row <= grid.RowCount() &&
           grid.GetText() != rt::String(grid.GetItem(row, grid.GetColumn()));
}

void Sheet::remember_size() {
    ls_width = WorkSpaceWidth();
    ls_height = WorkSpaceHeight();
}

std::optional<Sheet::SizeChange> Sheet::accept_resize(long sizetype, long newwidth,
                                                      long newheight) {
    if (sizetype == static_cast<long>(rt::SizeType::Minimized)) return std::nullopt;
    if (newwidth < protocol_.min_width || newheight < protocol_.min_height) return std::nullopt;
    SizeChange change{newwidth - ls_width, newheight - ls_height};
    ls_width = newwidth;
    ls_height = newheight;
    return change;
}

int Sheet::plus_half(int value, long change) {
    return static_cast<int>(std::trunc(value + static_cast<double>(change) * 0.5));
}

}  // namespace app
