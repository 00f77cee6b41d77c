// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QGroupBox;
class QWidget;

namespace quindle {

// A control that sits on its group's top edge, as "Perform this test" does, hides the
// edge's line without leaving a patch: behind it is the window's colour above the
// edge and the group's own inside below, whatever the style and palette draw there.
class FrameEdgeCover final : public QObject {
  public:
    FrameEdgeCover(QWidget& control, QGroupBox& group);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PaintBehind();

    QWidget& control_;
    QGroupBox& group_;
};

}  // namespace quindle
