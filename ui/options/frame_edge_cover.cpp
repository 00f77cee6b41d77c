// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/options/frame_edge_cover.h"

#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace quindle {

namespace {

// The group's frame alone, as its style paints it, without the title or the children.
QImage FrameOf(const QGroupBox& group) {
    QImage frame(group.size(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame;
    QPainter painter(&frame);
    group.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &group);
    return frame;
}

}  // namespace

FrameEdgeCover::FrameEdgeCover(QWidget& control, QGroupBox& group)
    : QObject(&control), control_(control), group_(group) {
    // The control keeps filling its background, which marks it as covering the edge on
    // purpose; the cover paints over that fill before the control paints itself.
    control.installEventFilter(this);
}

bool FrameEdgeCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &control_ && event->type() == QEvent::Paint) {
        PaintBehind();
    }
    return false;  // the control paints itself on top
}

void FrameEdgeCover::PaintBehind() {
    const QImage frame = FrameOf(group_);
    const QRect place = control_.geometry();
    const int column = std::clamp(place.center().x(), 0, frame.width() - 1);
    int edge = std::max(place.top(), 0);
    while (edge < frame.height() && qAlpha(frame.pixel(column, edge)) == 0) {
        ++edge;
    }
    const QColor inside = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    QPainter painter(&control_);
    painter.fillRect(control_.rect(), control_.palette().window());
    // The inside is often translucent over the window, as the style draws it.
    painter.fillRect(QRect(0, edge - place.top(), place.width(), place.height()), inside);
}

}  // namespace quindle
