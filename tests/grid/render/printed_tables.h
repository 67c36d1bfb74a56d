#pragma once

// What a printed page shows of the tables of a composite's nested reports: the page of a PDF
// as a picture (pdftoppm), where the painter put each object on it, the cells whose frame is
// not inked on every side, and the room between two tables.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/grid/render/layout.h"
#include "platform/grid/render/paint.h"
#include "tests/support/command.h"

namespace dw::render::test {

// Page `page` of a PDF at `dpi` (null when pdftoppm wrote nothing).
inline QImage pdf_page_image(const std::filesystem::path& pdf, int page, int dpi) {
    const std::string prefix = (pdf.parent_path() / ("page" + std::to_string(page))).string();
    test_support::command_output("pdftoppm -r " + std::to_string(dpi) + " -f " +
                                 std::to_string(page) + " -l " + std::to_string(page) + " -png '" +
                                 pdf.string() + "' '" + prefix + "' 2>/dev/null");
    QImage image;
    for (int digits = 1; digits <= 3 && image.isNull(); ++digits) {
        std::string n = std::to_string(page);
        n.insert(0, static_cast<size_t>(std::max(0, digits - static_cast<int>(n.size()))), '0');
        image.load(QString::fromStdString(prefix + "-" + n + ".png"));
    }
    return image;
}

// What the painter puts on page `page` of the layout at `dpi`, in pixels from the paper's
// corner: the frame a PDF page of that layout, rendered at that dpi, is seen in.
inline PaintLog painted_on(const PageLayout& layout, int64_t page, int dpi) {
    PagePainter painter(layout);
    PaintLog log;
    painter.set_log(&log);
    QImage scratch(8, 8, QImage::Format_RGB32);
    QPainter p(&scratch);
    painter.paint(p, page, dpi, dpi);
    return log;
}

// The cells (columns) of `grid` on the picture whose frame lacks ink on a side, as
// "<name> row <n>: <side>". A side is inked when along at least nine tenths of it a pixel
// within three pixels inside the cell's edge is dark.
inline std::vector<std::string> open_frames(const QImage& image, const PaintLog& log,
                                            const Grid* grid) {
    auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               qGray(image.pixel(x, y)) < 160;
    };
    std::vector<std::string> out;
    for (const PaintedObject& o : log) {
        if (o.grid != grid || o.kind != "column") continue;
        const int left = static_cast<int>(std::floor(o.rect.left()));
        const int top = static_cast<int>(std::floor(o.rect.top()));
        const int right = static_cast<int>(std::ceil(o.rect.right())) - 1;
        const int bottom = static_cast<int>(std::ceil(o.rect.bottom())) - 1;
        struct Side {
            const char* name;
            bool across;  // runs across the page (top, bottom)
            int at, inward;
        };
        const Side sides[] = {{"top", true, top, 1},
                              {"bottom", true, bottom, -1},
                              {"left", false, left, 1},
                              {"right", false, right, -1}};
        for (const Side& s : sides) {
            const int from = (s.across ? left : top) + 2, to = (s.across ? right : bottom) - 2;
            int inked = 0, length = 0;
            for (int along = from; along <= to; ++along, ++length) {
                for (int d = 0; d <= 3; ++d) {
                    const int at = s.at + d * s.inward;
                    if (s.across ? dark(along, at) : dark(at, along)) {
                        ++inked;
                        break;
                    }
                }
            }
            if (length > 0 && inked * 10 < length * 9) {
                std::ostringstream t;
                t << o.name << " row " << o.row << ": " << s.name;
                out.push_back(t.str());
            }
        }
    }
    return out;
}

// The room between the lowest object painted of `above` and the highest of `below`, in pixels
// (negative when they overlap); nullopt when either is not on the log.
inline std::optional<double> room_between(const PaintLog& log, const Grid* above,
                                          const Grid* below) {
    std::optional<double> bottom, top;
    for (const PaintedObject& o : log) {
        if (o.rect.isEmpty()) continue;
        if (o.grid == above) bottom = std::max(bottom.value_or(o.rect.bottom()), o.rect.bottom());
        if (o.grid == below) top = std::min(top.value_or(o.rect.top()), o.rect.top());
    }
    if (!bottom || !top) return std::nullopt;
    return *top - *bottom;
}

// How many times each word stands in a text, words being what blanks separate.
inline std::map<std::string, int> word_counts(const std::string& text) {
    std::map<std::string, int> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) ++out[w];
    return out;
}

}  // namespace dw::render::test
