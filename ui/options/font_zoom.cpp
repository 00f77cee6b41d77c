// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/font_zoom.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>
#include <algorithm>

namespace quindle {

namespace {
constexpr qreal kStandardDesktopPoints = 9.0;
}

qreal DesktopFontZoom() {
    const QFont desktop = QApplication::font();
    const qreal points = desktop.pointSizeF() > 0 ? desktop.pointSizeF()
                                                  : QFontInfo(desktop).pixelSize() * 72.0 / 96.0;
    return std::max<qreal>(1.0, points / kStandardDesktopPoints);
}

int Zoomed(int figure, qreal zoom) {
    return qRound(figure * zoom);
}

void ZoomChildren(QWidget& window, qreal zoom) {
    if (zoom == 1.0) {
        return;
    }
    for (QWidget* child : window.findChildren<QWidget*>()) {
        const QRect at = child->geometry();
        child->setGeometry(Zoomed(at.x(), zoom), Zoomed(at.y(), zoom), Zoomed(at.width(), zoom),
                           Zoomed(at.height(), zoom));
    }
}

}  // namespace quindle
