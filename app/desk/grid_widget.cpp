#include "app/desk/grid_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

#include "app/desk/input.h"
#include "app/desk/preview_widget.h"
#include "app/desk/renderer.h"
#include "platform/grid/render/appearance.h"
#include "platform/grid/render/preview.h"

namespace desk {

namespace {

constexpr int kHandlePx = 6;

long long to_long(const std::string& s, long long fallback = 0) {
    try {
        size_t used = 0;
        long long v = std::stoll(s, &used);
        return used > 0 ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

}  // namespace

GridWidget::GridWidget(dw::DataWindow& grid, Renderer& renderer, QWidget* parent)
    : QAbstractScrollArea(parent), grid_(grid), renderer_(renderer), units_(renderer.units()) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(grid.border_style == rt::Border::None ? QFrame::NoFrame : QFrame::StyledPanel);
    setFrameShadow(grid.border_style == rt::Border::Raised ? QFrame::Raised : QFrame::Sunken);
    viewport()->setAutoFillBackground(true);
    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (updating_) return;
        const std::string t = text.toStdString();
        grid_.type(t);
    });
    text_editor_ = new QPlainTextEdit(viewport());
    text_editor_->setFrameShape(QFrame::NoFrame);
    text_editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text_editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_editor_->document()->setDocumentMargin(1);  // the text where the painter puts it
    text_editor_->hide();
    text_editor_->installEventFilter(this);
    connect(text_editor_, &QPlainTextEdit::textChanged, this, [this] {
        if (updating_) return;
        // A line break of the grid's text is CR LF.
        QString text = text_editor_->toPlainText();
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        grid_.type(text.toStdString());
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!updating_) write_scroll_properties();
        viewport()->update();
    });
    refresh();
}

GridWidget::~GridWidget() = default;

void GridWidget::model_closed() {
    if (preview_ != nullptr) preview_->preview().release_grid();
}

void GridWidget::apply_scroll_settings() {
    // While the print preview covers the grid, its pages have scroll bars of their own.
    const bool grid_shown = preview_ == nullptr;
    setHorizontalScrollBarPolicy(grid_shown && grid_.hscroll_bar ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(grid_shown && grid_.vscroll_bar ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setTracking(grid_.live_scroll);
    verticalScrollBar()->setTracking(grid_.live_scroll);
    if (bar2_ != nullptr) bar2_->setTracking(grid_.live_scroll);
    if (grid_.split_hscroll && split_handle_ == nullptr) {
        split_handle_ = new QWidget(this);
        split_handle_->setFixedWidth(kHandlePx);
        split_handle_->setCursor(Qt::SplitHCursor);
        split_handle_->setAutoFillBackground(true);
        split_handle_->installEventFilter(this);
        split_handle_->setToolTip(QString::fromUtf8("拖动可分割表格"));
        addScrollBarWidget(split_handle_, Qt::AlignLeft);
    } else if (!grid_.split_hscroll && split_handle_ != nullptr) {
        delete split_handle_;
        split_handle_ = nullptr;
        if (split_units_ > 0) set_split(0);
    }
}

template <class F>
void GridWidget::act(F&& f) {
    renderer_.user_action(std::forward<F>(f));
}

// --- Layout ---------------------------------------------------------------------------------

void GridWidget::catch_up() {
    const uint64_t data = grid_.data_count();
    if (!grid_.has_definition()) {
        painter_.reset();
        eval_.reset();
        objects_.clear();
        band_colours_.clear();
    } else if (!painter_ || grid_.definition_count() != painted_definition_) {
        // The objects of a new definition, and an evaluator compiled over it.
        painter_.reset();
        eval_ = std::make_unique<dw::render::ReportEvaluator>(grid_);
        painter_ = std::make_unique<dw::render::ObjectPainter>(*eval_);
        painter_->set_system_colours(system_colours());
        painter_->set_grid_lines(dw::render::shows_grid_lines(grid_.definition()));
        painted_definition_ = grid_.definition_count();
        relayout();
    } else if (data != data_caught_up_) {
        eval_->data_changed();  // the totals follow the values, not the current cell
    }
    data_caught_up_ = data;
}

void GridWidget::relayout() {
    objects_.clear();
    band_colours_.clear();
    header_h_ = detail_h_ = summary_h_ = footer_h_ = content_w_ = 0;
    if (!grid_.has_definition()) return;
    const dw::Definition& d = grid_.definition();
    auto band_height = [&](const char* name) {
        const dw::Element* b = d.band(name);
        if (b != nullptr) {
            band_colours_[name] =
                static_cast<long>(b->props.get_long("color", rt::kColorTransparent));
        }
        return b != nullptr ? static_cast<int>(b->props.get_long("height", 0)) : 0;
    };
    header_h_ = band_height("header");
    detail_h_ = std::max(band_height("detail"), 1);
    summary_h_ = band_height("summary");
    footer_h_ = band_height("footer");
    for (const dw::Element& e : d.objects) {
        const bool line = dw::iequals(e.kind, "line");
        const bool clickable = dw::iequals(e.kind, "column") || dw::iequals(e.kind, "compute") ||
                               dw::iequals(e.kind, "text");
        if (!line && !clickable && !dw::iequals(e.kind, "rectangle") &&
            !dw::iequals(e.kind, "roundrectangle") && !dw::iequals(e.kind, "ellipse"))
            continue;
        std::string band = dw::to_lower(e.band());
        if (band.empty()) band = "detail";
        Obj o{&e, band, e.name(), 0, 0, 0, 0, 0, false, clickable};
        if (line) {
            const int x1 = static_cast<int>(e.props.get_long("x1"));
            const int x2 = static_cast<int>(e.props.get_long("x2"));
            const int y1 = static_cast<int>(e.props.get_long("y1"));
            const int y2 = static_cast<int>(e.props.get_long("y2"));
            o.x = std::min(x1, x2);
            o.y = std::min(y1, y2);
            o.w = std::abs(x2 - x1) + 1;
            o.h = std::abs(y2 - y1) + 1;
        } else {
            o.x = static_cast<int>(e.props.get_long("x"));
            o.y = static_cast<int>(e.props.get_long("y"));
            o.w = static_cast<int>(e.props.get_long("width"));
            o.h = static_cast<int>(e.props.get_long("height"));
        }
        if (dw::iequals(e.kind, "column")) {
            const int id = static_cast<int>(e.props.get_long("id", 0));
            o.column = id > 0 ? id : grid_.column_number(o.name);
            if (o.name.empty() && o.column > 0 &&
                o.column <= static_cast<int>(grid_.columns().size())) {
                o.name = grid_.columns()[static_cast<size_t>(o.column - 1)].name;
            }
            o.checkbox = e.props.has("checkbox.on");
        }
        content_w_ = std::max(content_w_, o.x + o.w);
        objects_.push_back(o);
    }
}

dw::render::DeviceScale GridWidget::device_scale() const {
    dw::render::DeviceScale sc;
    sc.sx = 7.0 / 32.0 * units_.scale;
    sc.sy = 1.0 / 4.0 * units_.scale;
    sc.point_scale = 1.0;  // the widget's own logical dpi makes points pixels
    sc.snap = true;
    return sc;
}

std::pair<long, long> GridWidget::shown_rows() const {
    const long first = verticalScrollBar()->value() + 1;
    const long rows = grid_.has_definition() ? grid_.RowCount() : 0;
    return {first, std::min<long>(rows, first + visible_rows() - 1)};
}

int GridWidget::header_px() const {
    return units_.px_y(header_h_);
}
int GridWidget::detail_px() const {
    return std::max(units_.px_y(detail_h_), 1);
}
int GridWidget::footer_px() const {
    return units_.px_y(footer_h_);
}

int GridWidget::visible_rows() const {
    const int h = viewport()->height() - header_px() - footer_px();
    return std::max(h / detail_px(), 1);
}

std::vector<GridWidget::Pane> GridWidget::panes() const {
    const int w = viewport()->width();
    const int split = units_.px_x(split_units_);
    if (split_units_ <= 0 || split >= w - kHandlePx) {
        return {Pane{0, w, horizontalScrollBar()->value()}};
    }
    return {Pane{0, split, horizontalScrollBar()->value()},
            Pane{split + kHandlePx, w - split - kHandlePx, bar2_ != nullptr ? bar2_->value() : 0}};
}

void GridWidget::set_split(int units) {
    // Only a grid with a split horizontal scroll bar has a second pane.
    split_units_ = grid_.split_hscroll ? std::max(units, 0) : 0;
    if (split_units_ > 0 && bar2_ == nullptr) {
        bar2_ = new QScrollBar(Qt::Horizontal, this);
        bar2_->setTracking(grid_.live_scroll);
        addScrollBarWidget(bar2_, Qt::AlignRight);
        connect(bar2_, &QScrollBar::valueChanged, this, [this] {
            if (!updating_) write_scroll_properties();
            viewport()->update();
        });
    } else if (split_units_ == 0 && bar2_ != nullptr) {
        bar2_->deleteLater();
        bar2_ = nullptr;
    }
    update_scrollbars();
    write_scroll_properties();
    viewport()->update();
}

void GridWidget::update_scrollbars() {
    updating_ = true;
    const long rows = grid_.has_definition() ? grid_.RowCount() : 0;
    verticalScrollBar()->setRange(0, std::max<long>(rows - visible_rows(), 0));
    verticalScrollBar()->setPageStep(visible_rows());
    verticalScrollBar()->setSingleStep(1);
    const std::vector<Pane> ps = panes();
    const int content = units_.px_x(content_w_);
    horizontalScrollBar()->setRange(0, std::max(content - ps[0].width_px, 0));
    horizontalScrollBar()->setPageStep(std::max(ps[0].width_px, 1));
    horizontalScrollBar()->setSingleStep(units_.px_x(100));
    if (bar2_ != nullptr) {
        const int w2 = ps.size() > 1 ? ps[1].width_px : 0;
        bar2_->setFixedWidth(std::max(w2, 20));
        bar2_->setRange(0, std::max(content - w2, 0));
        bar2_->setPageStep(std::max(w2, 1));
        bar2_->setSingleStep(units_.px_x(100));
    }
    updating_ = false;
}

void GridWidget::write_scroll_properties() {
    if (!grid_.has_definition()) return;
    const long pos1 = units_.units_x(horizontalScrollBar()->value());
    const long pos2 = bar2_ != nullptr ? units_.units_x(bar2_->value()) : 0;
    const long max1 = units_.units_x(horizontalScrollBar()->maximum());
    const long max2 = bar2_ != nullptr ? units_.units_x(bar2_->maximum()) : 0;
    grid_.set_scroll_property("HorizontalScrollPosition", pos1);
    grid_.set_scroll_property("HorizontalScrollPosition2", pos2);
    grid_.set_scroll_property("HorizontalScrollMaximum", max1);
    grid_.set_scroll_property("HorizontalScrollMaximum2", max2);
    grid_.set_scroll_property("HorizontalScrollSplit", split_units_);
    last_pos1_ = pos1;
    last_pos2_ = pos2;
    last_split_ = split_units_;
}

void GridWidget::sync_scroll_from_grid() {
    if (!grid_.has_definition()) return;
    auto read = [&](const char* p) {
        return static_cast<long>(to_long(grid_.Describe(std::string("DataWindow.") + p), 0));
    };
    const long split = read("HorizontalScrollSplit");
    if (last_split_ >= 0 && split != last_split_) set_split(static_cast<int>(split));
    const long pos1 = read("HorizontalScrollPosition");
    const long pos2 = read("HorizontalScrollPosition2");
    if (last_pos1_ >= 0 && pos1 != last_pos1_) horizontalScrollBar()->setValue(units_.px_x(pos1));
    if (bar2_ != nullptr && last_pos2_ >= 0 && pos2 != last_pos2_)
        bar2_->setValue(units_.px_x(pos2));
    write_scroll_properties();
}

bool GridWidget::refresh_if_changed() {
    if (shown_once_ && grid_.change_count() == shown_) return false;
    refresh();
    return true;
}

void GridWidget::refresh() {
    catch_up();
    apply_scroll_settings();
    update_scrollbars();
    sync_scroll_from_grid();
    // A new current row is brought into view.
    const long row = grid_.has_definition() ? grid_.GetRow() : 0;
    const bool moved = row != shown_row_;
    shown_row_ = row;
    if (row > 0 && moved) {
        const int first = verticalScrollBar()->value();
        if (row - 1 < first) verticalScrollBar()->setValue(static_cast<int>(row - 1));
        if (row - 1 >= first + visible_rows()) {
            verticalScrollBar()->setValue(static_cast<int>(row - visible_rows()));
        }
    }
    const long background =
        grid_.has_definition()
            ? static_cast<long>(grid_.definition().settings.get_long("color", rt::kColorWhite))
            : rt::kColorWhite;
    if (auto bg = to_qcolor(background)) {
        QPalette p = viewport()->palette();
        p.setColor(QPalette::Window, *bg);
        viewport()->setPalette(p);
    }
    place_editor();
    sync_preview();
    viewport()->update();
    shown_ = grid_.change_count();
    shown_once_ = true;
}

void GridWidget::sync_preview() {
    const bool in_preview =
        grid_.has_definition() &&
        dw::iequals(grid_.definition().settings.get("print.preview", "no"), "yes");
    // A composite's nested reports have no rows of the grid's own: they show as its pages.
    const bool wanted = in_preview || (grid_.has_definition() && grid_.is_composite());
    const auto mode = in_preview ? PreviewWidget::Mode::Pages : PreviewWidget::Mode::Continuous;
    if (preview_ != nullptr && wanted && preview_->mode() != mode) {
        setFocusProxy(nullptr);
        delete preview_;
        preview_ = nullptr;
    }
    if (wanted && preview_ == nullptr) {
        const bool had_focus = hasFocus() || editor_->hasFocus() || text_editor_->hasFocus();
        editor_->hide();
        text_editor_->hide();
        preview_ = new PreviewWidget(grid_, this, mode);
        apply_scroll_settings();
        preview_->setGeometry(rect());
        preview_->show();
        preview_->raise();
        setFocusProxy(preview_);
        if (had_focus) preview_->setFocus(Qt::OtherFocusReason);
    } else if (!wanted && preview_ != nullptr) {
        setFocusProxy(nullptr);
        delete preview_;  // the grid's page source goes with it
        preview_ = nullptr;
        apply_scroll_settings();
        place_editor();
    } else if (preview_ != nullptr) {
        preview_->refresh();
    }
}

// --- Geometry of rows and cells -------------------------------------------------------------

QRect GridWidget::cell_rect(long row, std::string_view column) const {
    const int first = verticalScrollBar()->value();
    if (row < first + 1 || row > first + visible_rows()) return {};
    for (const Obj& o : objects_) {
        if (o.band != "detail" || !dw::iequals(o.name, column)) continue;
        if (!painter_->visible(*o.element, row)) return {};  // a hidden column has no cell
        const int top = header_px() + static_cast<int>(row - 1 - first) * detail_px();
        for (const Pane& pane : panes()) {
            QRect r(pane.left_px + units_.px_x(o.x) - pane.offset_px, top + units_.px_y(o.y),
                    units_.px_x(o.w), units_.px_y(o.h));
            QRect clip(pane.left_px, header_px(), pane.width_px,
                       viewport()->height() - header_px() - footer_px());
            if (r.intersects(clip)) return r.intersected(clip);
        }
    }
    return {};
}

GridWidget::Hit GridWidget::hit_test(QPoint pos) const {
    Hit hit;
    const std::vector<Pane> ps = panes();
    const Pane* pane = nullptr;
    for (const Pane& p : ps) {
        if (pos.x() >= p.left_px && pos.x() < p.left_px + p.width_px) pane = &p;
    }
    if (pane == nullptr || !grid_.has_definition() || !painter_) return hit;
    const int cx = pos.x() - pane->left_px + pane->offset_px;
    const QPoint in_control = viewport()->mapTo(this, pos);
    hit.x_units = units_.units_x(in_control.x());
    hit.y_units = units_.units_y(in_control.y());
    std::string band;
    int y_in_band = 0;
    if (pos.y() < header_px()) {
        band = "header";
        y_in_band = pos.y();
    } else if (pos.y() >= viewport()->height() - footer_px()) {
        band = "footer";
        y_in_band = pos.y() - (viewport()->height() - footer_px());
    } else {
        const long r = verticalScrollBar()->value() + (pos.y() - header_px()) / detail_px() + 1;
        if (r <= grid_.RowCount()) {
            band = "detail";
            hit.row = r;
            y_in_band = (pos.y() - header_px()) % detail_px();
        }
    }
    const long eval_row = hit.row > 0 ? hit.row : shown_rows().first;
    for (const Obj& o : objects_) {
        if (o.band != band || !o.clickable || !painter_->visible(*o.element, eval_row)) continue;
        if (cx >= units_.px_x(o.x) && cx < units_.px_x(o.x + o.w) &&
            y_in_band >= units_.px_y(o.y) && y_in_band < units_.px_y(o.y + o.h)) {
            hit.object = o.name;
        }
    }
    return hit;
}

// --- Painting -------------------------------------------------------------------------------

std::string GridWidget::property_at(const dw::Element& object, std::string_view property,
                                    long row) const {
    if (!eval_) return object.props.get(property);
    return eval_->property(object, property, row);
}

void GridWidget::paint_band(QPainter& p, const std::string& band, long row, QPoint origin,
                            int height_px, const Pane& pane) {
    const dw::render::DeviceScale sc = device_scale();
    if (auto it = band_colours_.find(band); it != band_colours_.end()) {
        painter_->paint_band(p, it->second,
                             QRectF(pane.left_px, origin.y(), pane.width_px, height_px));
    }
    const long cur = grid_.GetRow();
    const int cur_col = grid_.GetColumn();
    for (const Obj& o : objects_) {
        if (o.band != band) continue;
        const int left = origin.x() + units_.px_x(o.x);
        if (left > pane.left_px + pane.width_px || left + units_.px_x(o.w) < pane.left_px) continue;
        painter_->paint(p, *o.element, row, origin, height_px, sc);
        if (band == "detail" && row == cur && o.column > 0 && o.column == cur_col && hasFocus()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(
                QRect(left, origin.y() + units_.px_y(o.y), units_.px_x(o.w), units_.px_y(o.h))
                    .adjusted(0, 0, -1, -1));
        }
    }
}

void GridWidget::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    catch_up();
    if (!grid_.has_definition() || !painter_) return;
    const int vh = viewport()->height();
    const auto [first, last] = shown_rows();
    const long rows = grid_.RowCount();
    // The screen is the page of the rows it shows: page() is 1, "for page" aggregates count
    // those rows, and the bands without a row stand on the first of them.
    eval_->set_page(dw::render::PageContext{1, 1, dw::RowRange{first, last}});
    const long band_row = first <= last ? first : 0;
    const QColor highlight = palette().color(QPalette::Highlight);

    for (const Pane& pane : panes()) {
        const int left = pane.left_px - pane.offset_px;
        const int top_rows = header_px();
        const int bottom_rows = vh - footer_px();
        // Detail rows.
        p.save();
        p.setClipRect(QRect(pane.left_px, top_rows, pane.width_px, bottom_rows - top_rows));
        int y = top_rows;
        for (long r = first; r <= rows && y < bottom_rows; ++r, y += detail_px()) {
            paint_band(p, "detail", r, QPoint(left, y), detail_px(), pane);
            if (grid_.IsSelected(r)) {
                QColor c = highlight;
                c.setAlpha(110);
                p.fillRect(QRect(pane.left_px, y, pane.width_px, detail_px()), c);
            }
        }
        // Summary after the last row.
        if (summary_h_ > 1 && y < bottom_rows) {
            paint_band(p, "summary", rows, QPoint(left, y), units_.px_y(summary_h_), pane);
        }
        p.restore();
        // Header and footer stay in place.
        p.save();
        p.setClipRect(QRect(pane.left_px, 0, pane.width_px, top_rows));
        paint_band(p, "header", band_row, QPoint(left, 0), top_rows, pane);
        p.restore();
        if (footer_px() > 1) {
            p.save();
            p.setClipRect(QRect(pane.left_px, bottom_rows, pane.width_px, footer_px()));
            paint_band(p, "footer", band_row, QPoint(left, bottom_rows), footer_px(), pane);
            p.restore();
        }
    }
    if (panes().size() > 1) {
        const Pane second = panes()[1];
        p.fillRect(QRect(second.left_px - kHandlePx, 0, kHandlePx, vh),
                   palette().color(QPalette::Mid));
    }
}

// --- The current cell and its editor --------------------------------------------------------

void GridWidget::place_editor() {
    if (preview_ != nullptr) {
        editor_->hide();
        text_editor_->hide();
        return;
    }
    updating_ = true;
    const long row = grid_.has_definition() ? grid_.GetRow() : 0;
    const int col = grid_.has_definition() ? grid_.GetColumn() : 0;
    const Obj* obj = nullptr;
    for (const Obj& o : objects_) {
        if (o.band == "detail" && o.column == col && col > 0) obj = &o;
    }
    // The editor stands in the current cell while the grid holds its window's focus, and also
    // while it holds text typed and not yet accepted (the person moved to another sheet), so
    // the cell keeps showing what was typed; otherwise the cell shows its value like any other.
    const QWidget* focus = window()->focusWidget();
    const bool focused = focus == this || focus == editor_ || focus == text_editor_;
    const bool editable = (focused || grid_.edit_pending()) && row > 0 && obj != nullptr &&
                          !obj->checkbox &&
                          grid_.column_editable(col) && grid_.Enabled();
    QRect r = editable ? cell_rect(row, obj->name) : QRect();
    if (r.isEmpty()) {
        editor_->hide();
        text_editor_->hide();
    } else {
        show_editor(r, *obj->element, row, col);
    }
    editor_row_ = row;
    editor_col_ = col;
    updating_ = false;
}

void GridWidget::show_editor(const QRect& r, const dw::Element& object, long row, int col) {
    const bool moved = row != editor_row_ || col != editor_col_;
    const bool wrapping = painter_->wraps(object, row, device_scale(), viewport());
    QWidget* shown = wrapping ? static_cast<QWidget*>(text_editor_) : editor_;
    QWidget* other = wrapping ? static_cast<QWidget*>(editor_) : text_editor_;
    const bool focus_moves = other->hasFocus();
    shown->setGeometry(r.adjusted(1, 1, -1, -1));
    shown->setFont(painter_->font(object, row, 1.0));
    const long long align = eval_->number_property(object, "alignment", row, 0);
    const Qt::Alignment across = align == 1   ? Qt::AlignRight
                                 : align == 2 ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
    if (wrapping) {
        // The lines wrap as the painter wraps them; the editor's own scroll bar shows the rest.
        QTextOption option(across);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        text_editor_->document()->setDefaultTextOption(option);
        const QString text = multiline_text(grid_.GetText());
        if (text_editor_->toPlainText() != text || moved) {
            text_editor_->setPlainText(text);
            // A cell entered anew shows its text from the top, as the cell showed it (a click
            // then puts the caret where it was pressed); text changed in place goes on at its end.
            if (!moved) text_editor_->moveCursor(QTextCursor::End);
        }
    } else {
        const QString text = QString::fromStdString(grid_.GetText());
        if (editor_->text() != text || moved) {
            editor_->setText(text);
            if (moved) editor_->selectAll();
        }
        editor_->setAlignment(across);
    }
    shown->show();
    if (focus_moves) shown->setFocus(Qt::OtherFocusReason);
    other->hide();
}

bool GridWidget::handle_key(QKeyEvent* event) {
    if (!grid_.has_definition()) return false;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
        case Qt::Key_Up:
            act([&] { grid_.key_up(); });
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            act([&] { grid_.key_down(); });
            return true;
        case Qt::Key_Tab:
            act([&] { grid_.key_tab(); });
            return true;
        case Qt::Key_Backtab:
            act([&] {
                for (int c = grid_.GetColumn() - 1; c >= 1; --c) {
                    if (grid_.column_editable(c)) {
                        grid_.key_move(grid_.GetRow(), c);
                        break;
                    }
                }
            });
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            const long step = event->key() == Qt::Key_PageDown ? visible_rows() : -visible_rows();
            const long target =
                std::clamp<long>(grid_.GetRow() + step, 1, std::max<long>(grid_.RowCount(), 1));
            act([&] { grid_.key_move(target, grid_.GetColumn()); });
            return true;
        }
        default:
            (void)shift;
            return false;
    }
}

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ || watched == text_editor_) {
        if (event->type() == QEvent::KeyPress) {
            // The multi-line editor takes every key but Tab and Shift+Tab, Enter included.
            auto* k = static_cast<QKeyEvent*>(event);
            const bool moves =
                watched == editor_ || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
            if (moves && handle_key(k)) return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            auto* fe = static_cast<QFocusEvent*>(event);
            // The focus passing from one editor to the other stays in the grid.
            const QWidget* to = QApplication::focusWidget();
            const bool other_editor = to != watched && (to == editor_ || to == text_editor_);
            if (fe->reason() != Qt::PopupFocusReason &&
                fe->reason() != Qt::ActiveWindowFocusReason && !other_editor) {
                grid_.leave();
                place_editor();
            }
        }
    }
    if (watched == split_handle_) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (event->type() == QEvent::MouseMove && !(me->buttons() & Qt::LeftButton))
                return false;
            const QPoint in_view = viewport()->mapFromGlobal(me->globalPosition().toPoint());
            const int x = std::clamp(in_view.x(), 0, viewport()->width() - 40);
            set_split(x < 10 ? 0 : units_.units_x(x));
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    if (!handle_key(event)) QAbstractScrollArea::keyPressEvent(event);
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
    catch_up();  // the objects hit are those of the grid's definition as it stands
    const Hit hit = hit_test(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // The right button selects nothing and keeps the cell.
        act([&] { grid_.right_click(hit.row, hit.object, hit.x_units, hit.y_units); });
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    act([&] { grid_.click(hit.row, hit.object, hit.x_units, hit.y_units); });
    if (editor_->isVisible()) editor_->setFocus(Qt::MouseFocusReason);
    if (text_editor_->isVisible()) {
        text_editor_->setFocus(Qt::MouseFocusReason);
        // The press that opened the editor puts its caret where it fell on the text.
        const QPoint at =
            text_editor_->viewport()->mapFrom(viewport(), event->position().toPoint());
        if (text_editor_->viewport()->rect().contains(at))
            text_editor_->setTextCursor(text_editor_->cursorForPosition(at));
    }
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of the pair was a click; the second raises doubleclicked alone.
    if (event->button() != Qt::LeftButton) return;
    catch_up();
    const Hit hit = hit_test(event->position().toPoint());
    act([&] { grid_.double_click(hit.row, hit.object, hit.x_units, hit.y_units); });
}

void GridWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The cell's editor takes the keys when the current cell is a text field.
    place_editor();
    if (editor_->isVisible()) editor_->setFocus(event->reason());
    if (text_editor_->isVisible()) text_editor_->setFocus(event->reason());
    viewport()->update();
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (preview_ != nullptr) preview_->setGeometry(rect());
    update_scrollbars();
    write_scroll_properties();
    place_editor();
}

void GridWidget::scrollContentsBy(int, int) {
    place_editor();
    viewport()->update();
}

}  // namespace desk
