#include "app/desk/icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace desk {

namespace {

QPixmap draw(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // Badge.
    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, QColor(60, 150, 70));
    bg.setColorAt(1, QColor(25, 95, 40));
    p.setPen(QPen(QColor(20, 70, 30), 1.5));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // Stem.
    p.setPen(QPen(QColor(240, 200, 80), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stem;
    stem.moveTo(32, 58);
    stem.cubicTo(32, 44, 31, 30, 33, 10);
    p.drawPath(stem);

    // Grains on both sides of the stem.
    p.setPen(QPen(QColor(150, 105, 20), 1));
    p.setBrush(QColor(250, 205, 70));
    for (int i = 0; i < 4; ++i) {
        const double y = 16 + i * 9.0;
        for (int side : {-1, 1}) {
            p.save();
            p.translate(32 + side * 6.0, y);
            p.rotate(side * 35.0);
            p.drawEllipse(QRectF(-3.5, -7, 7, 14));
            p.restore();
        }
    }
    p.save();
    p.translate(33, 10);
    p.drawEllipse(QRectF(-3.2, -6, 6.4, 12));
    p.restore();
    return pm;
}

}  // namespace

QIcon application_icon() {
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(draw(s));
    return icon;
}

}  // namespace desk
