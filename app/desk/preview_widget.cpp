#include "app/desk/preview_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/grid/render/preview.h"

namespace desk {

namespace {

constexpr int kGap = 12;      // grey around the paper, in pixels
constexpr int kRulerPx = 20;  // thickness of a ruler

}  // namespace

PreviewWidget::PreviewWidget(dw::Grid& grid, QWidget* parent, Mode mode)
    : QAbstractScrollArea(parent),
      grid_(grid),
      preview_(std::make_unique<dw::render::Preview>(grid)),
      mode_(mode) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(viewport()->backgroundRole(),
                 mode_ == Mode::Pages ? QColor(128, 128, 128) : QColor(Qt::white));
    viewport()->setPalette(pal);
    update_scrollbars();
}

PreviewWidget::~PreviewWidget() = default;

int64_t PreviewWidget::current_page() const {
    return preview_->current_page();
}

int64_t PreviewWidget::page_count() const {
    return preview_->page_count();
}

void PreviewWidget::set_current_page(int64_t page) {
    preview_->set_current_page(page);
    // The page at the top; the page on screen stays the one chosen while it takes as much of
    // the view as any other (the last pages cannot all scroll to the top).
    verticalScrollBar()->setValue(static_cast<int>((preview_->current_page() - 1) * stride_px()));
    viewport()->update();
}

int PreviewWidget::page_px() const {
    return std::max(static_cast<int>(std::lround(preview_->paper_size(dpi()).height())), 1);
}

int PreviewWidget::gap_px() const {
    return mode_ == Mode::Pages ? kGap : 0;
}

int PreviewWidget::stride_px() const {
    return page_px() + gap_px();
}

std::pair<int64_t, int64_t> PreviewWidget::pages_in_view() const {
    // In the content's pixels: the view below the top ruler.
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height() - ruler_px();
    const int origin = gap_px();  // the first paper's top below the ruler
    const int stride = stride_px();
    const int64_t count = page_count();
    // The first page whose paper ends below the top of the view.
    const int above = top - origin - page_px();
    const int64_t first =
        std::min<int64_t>(above < 0 ? 1 : above / stride + 2, std::max<int64_t>(count, 1));
    int64_t last = first - 1;
    while (last < count && origin + last * stride < bottom) ++last;
    return {first, last};
}

void PreviewWidget::follow_scroll() {
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height() - ruler_px();
    auto shown = [&](int64_t n) {
        const int paper = gap_px() + static_cast<int>((n - 1) * stride_px());
        return std::max(0, std::min(bottom, paper + page_px()) - std::max(top, paper));
    };
    const auto [first, last] = pages_in_view();
    int64_t best = preview_->current_page();
    int most = shown(best);
    for (int64_t n = first; n <= last; ++n) {
        if (shown(n) > most) {
            best = n;
            most = shown(n);
        }
    }
    preview_->set_current_page(best);
}

void PreviewWidget::refresh() {
    // The page on screen keeps its place in the view when the paper changes size.
    const int stride_before = stride_;
    const int into_page =
        verticalScrollBar()->value() - static_cast<int>((current_page() - 1) * stride_before);
    preview_->refresh();
    update_scrollbars();
    if (stride_before > 0 && stride_before != stride_) {
        const int64_t page = current_page();
        verticalScrollBar()->setValue(static_cast<int>((page - 1) * stride_) +
                                      into_page * stride_ / stride_before);
        preview_->set_current_page(page);
    }
    viewport()->update();
}

double PreviewWidget::dpi() const {
    return logicalDpiX();
}

int PreviewWidget::ruler_px() const {
    return mode_ == Mode::Pages && preview_->rulers() ? kRulerPx : 0;
}

QRect PreviewWidget::page_rect(int64_t page) const {
    const QSizeF size = preview_->paper_size(dpi());
    const int w = static_cast<int>(std::lround(size.width()));
    const int h = static_cast<int>(std::lround(size.height()));
    const int r = ruler_px();
    const int top =
        r + gap_px() + static_cast<int>((page - 1) * stride_px()) - verticalScrollBar()->value();
    if (mode_ == Mode::Continuous) return QRect(-horizontalScrollBar()->value(), top, w, h);
    // Centred across while it fits, else scrolled.
    const int free = viewport()->width() - r - w - 2 * kGap;
    const int left = r + kGap + std::max(free / 2, 0) - horizontalScrollBar()->value();
    return QRect(left, top, w, h);
}

QRect PreviewWidget::paper_rect() const {
    return page_rect(current_page());
}

void PreviewWidget::update_scrollbars() {
    const QSizeF size = preview_->paper_size(dpi());
    const int r = ruler_px();
    const int gap = gap_px();
    const int w = static_cast<int>(std::lround(size.width())) + 2 * gap + r;
    const int h = r + gap + static_cast<int>(std::max<int64_t>(page_count(), 1)) * stride_px();
    horizontalScrollBar()->setRange(0, std::max(w - viewport()->width(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(h - viewport()->height(), 0));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    stride_ = stride_px();
}

void PreviewWidget::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const auto [first, last] = pages_in_view();
    for (int64_t n = first; n <= last && n <= page_count(); ++n) {
        const QRect paper = page_rect(n);
        if (mode_ == Mode::Pages) {
            p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));  // shadow
            p.fillRect(paper, Qt::white);
        }
        p.save();
        p.setClipRect(paper);
        p.translate(paper.topLeft());
        preview_->paint(p, n, dpi());
        p.restore();
        if (mode_ == Mode::Continuous && n < page_count()) {
            p.setPen(QColor(160, 160, 160));
            p.drawLine(paper.left(), paper.bottom(), paper.right(), paper.bottom());
        }
    }
    if (ruler_px() > 0) paint_rulers(p);
}

// Rulers in the definition's own measure: centimetres with millimetre ticks for a grid in
// thousandths of a centimetre, inches with eighths otherwise; zero at the paper's edge.
void PreviewWidget::paint_rulers(QPainter& p) const {
    const bool metric = grid_.definition().settings.get_long("units", 0) == 3;
    const double unit_px = dpi() * preview_->zoom() / 100.0 / (metric ? 2.54 : 1.0);
    const int steps = metric ? 10 : 8;
    const int r = ruler_px();
    const QRect top(0, 0, viewport()->width(), r), left(0, 0, r, viewport()->height());
    p.fillRect(top, QColor(240, 240, 240));
    p.fillRect(left, QColor(240, 240, 240));
    p.setPen(QColor(96, 96, 96));
    p.drawLine(top.bottomLeft(), top.bottomRight());
    p.drawLine(left.topRight(), left.bottomRight());
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(Qt::black);
    auto tick_length = [&](int i) {
        if (i % steps == 0) return r / 2;
        if (i % (steps / 2) == 0) return r / 3;
        return r / 5;
    };
    // Across, from the papers' left edge.
    const QRect paper = paper_rect();
    const int across = static_cast<int>(paper.width() / unit_px * steps);
    p.save();
    p.setClipRect(top.adjusted(r, 0, 0, 0));
    for (int i = 0; i <= across; ++i) {
        const int x = paper.left() + static_cast<int>(std::lround(i * unit_px / steps));
        p.drawLine(x, r - 1 - tick_length(i), x, r - 1);
        if (i % steps == 0 && i > 0) p.drawText(x + 2, r / 2, QString::number(i / steps));
    }
    p.restore();
    // Down, from the top of each paper in view.
    const auto [first, last] = pages_in_view();
    for (int64_t n = first; n <= last; ++n) {
        const QRect page = page_rect(n);
        const int down = static_cast<int>(page.height() / unit_px * steps);
        p.save();
        p.setClipRect(
            left.adjusted(0, r, 0, 0).intersected(QRect(0, page.top(), r, page.height())));
        for (int i = 0; i <= down; ++i) {
            const int y = page.top() + static_cast<int>(std::lround(i * unit_px / steps));
            p.drawLine(r - 1 - tick_length(i), y, r - 1, y);
            if (i % steps == 0 && i > 0) p.drawText(2, y + 10, QString::number(i / steps));
        }
        p.restore();
    }
    p.fillRect(QRect(0, 0, r, r), QColor(240, 240, 240));
}

void PreviewWidget::keyPressEvent(QKeyEvent* event) {
    if (mode_ == Mode::Continuous) {
        // The keys scroll, as through any long text.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_PageDown:
            set_current_page(current_page() + 1);
            return;
        case Qt::Key_PageUp:
            set_current_page(current_page() - 1);
            return;
        case Qt::Key_Home:
            set_current_page(1);
            return;
        case Qt::Key_End:
            set_current_page(page_count());
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void PreviewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scrollbars();
}

void PreviewWidget::scrollContentsBy(int, int) {
    follow_scroll();
    viewport()->update();
}

}  // namespace desk
