#include "platform/grid/render/preview.h"

#include <QPainter>
#include <algorithm>

#include "platform/grid/render/paint.h"
#include "platform/runtime/value.h"

namespace dw::render {

Preview::Preview(Grid& grid)
    : grid_(grid),
      layout_(std::make_unique<PageLayout>(grid)),
      pages_(std::make_unique<LayoutPages>(*layout_)) {
    grid_.set_page_source(pages_.get());
    laid_out_ = grid_.change_count();
}

Preview::~Preview() {
    release_grid();
}

void Preview::release_grid() {
    if (released_) return;
    released_ = true;
    if (grid_.page_source() == pages_.get()) grid_.set_page_source(nullptr);
}

void Preview::refresh() {
    if (grid_.change_count() == laid_out_) return;
    int64_t page = pages_->current_page();
    auto fresh = std::make_unique<PageLayout>(grid_);
    pages_->set_layout(*fresh);
    layout_ = std::move(fresh);
    pages_->set_current_page(page);
    laid_out_ = grid_.change_count();
}

bool Preview::active() const {
    return iequals(grid_.definition().settings.get("print.preview", "no"), "yes");
}

void Preview::set_active(bool on) {
    grid_.Modify(std::string("DataWindow.Print.Preview=") + (on ? "yes" : "no"));
}

bool Preview::rulers() const {
    return iequals(grid_.definition().settings.get("print.preview.rulers", "no"), "yes");
}

void Preview::set_rulers(bool on) {
    grid_.Modify(std::string("DataWindow.Print.Preview.Rulers=") + (on ? "yes" : "no"));
}

int Preview::zoom() const {
    std::string z = grid_.definition().settings.get("print.preview.zoom", "100");
    if (!rt::is_number(z)) return 100;
    return static_cast<int>(std::clamp<long long>(rt::Long(z), kMinZoom, kMaxZoom));
}

void Preview::set_zoom(int percent) {
    grid_.Modify("DataWindow.Print.Preview.Zoom=" + std::to_string(percent));
}

void Preview::set_current_page(int64_t page) {
    pages_->set_current_page(page);
}

void Preview::show_row(int64_t row) {
    pages_->set_current_page(layout_->page_of_row(row));
}

QSizeF Preview::paper_size(double dpi) const {
    double scale = dpi * zoom() / 100.0;
    return QSizeF(layout_->setup().paper_width * scale, layout_->setup().paper_height * scale);
}

void Preview::paint(QPainter& p, double dpi) {
    refresh();
    paint_page(p, pages_->current_page(), dpi);
}

void Preview::paint(QPainter& p, int64_t page, double dpi) {
    refresh();
    paint_page(p, page, dpi);
}

void Preview::paint_page(QPainter& p, int64_t page, double dpi) const {
    if (page < 1 || page > layout_->page_count()) return;
    double scale = dpi * zoom() / 100.0;
    p.fillRect(QRectF(QPointF(0, 0), paper_size(dpi)), Qt::white);
    PagePainter painter(*layout_);
    painter.set_log(log_);
    painter.paint(p, page, scale, scale);
}

}  // namespace dw::render
