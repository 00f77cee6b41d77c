// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/place_beside.h"

#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quindle::help::engine {

void PlaceBeside(QWidget& window, QWidget& owner, int narrowest) {
    constexpr int kGap = 8;
    const QRect screen = owner.screen()->availableGeometry();
    QRect ownerFrame = owner.frameGeometry();
    // Not yet shown, the window has no frame: it will get one like the owner's.
    const int frameExtra = ownerFrame.width() - owner.width();
    const int frameExtraHeight = ownerFrame.height() - owner.height();
    int roomRight = screen.right() - ownerFrame.right() - kGap - frameExtra;
    int roomLeft = ownerFrame.left() - kGap - screen.left() - frameExtra;
    const bool toTheRight = roomRight >= roomLeft;
    const int room = toTheRight ? roomRight : roomLeft;
    const int spare = toTheRight ? roomLeft : roomRight;
    if (room < narrowest && qobject_cast<QDialog*>(&owner)) {
        const int shift = std::min(narrowest - room, std::max(spare, 0));
        owner.move(owner.pos() + QPoint(toTheRight ? -shift : shift, 0));
        ownerFrame = owner.frameGeometry();
        roomRight = screen.right() - ownerFrame.right() - kGap - frameExtra;
        roomLeft = ownerFrame.left() - kGap - screen.left() - frameExtra;
    }
    window.resize(std::min(window.width(), std::max(narrowest, toTheRight ? roomRight : roomLeft)),
                  std::min(window.height(), screen.height() - frameExtraHeight));
    const int outer = window.width() + frameExtra;
    const int x = toTheRight ? std::min(ownerFrame.right() + kGap, screen.right() + 1 - outer)
                             : std::max(ownerFrame.left() - kGap - outer, screen.left());
    const int bottom =
        std::max(screen.top(), screen.bottom() + 1 - window.height() - frameExtraHeight);
    window.move(x, std::clamp(ownerFrame.top(), screen.top(), bottom));
}

}  // namespace quindle::help::engine
