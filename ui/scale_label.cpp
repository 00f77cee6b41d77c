// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/scale_label.h"

#include <QFontMetricsF>
#include <QLabel>
#include <string>
#include <vector>

#include "adapters/qt_core/qt_user_locale.h"
#include "core/rate_text.h"

namespace quindle {

void ShowFullScale(QLabel& label, int32_t maxKbps) {
    const std::vector<std::string> texts =
        FullScaleTexts(maxKbps, QtUserLocale().DecimalSeparator());
    const QFontMetricsF metrics(label.font());
    const qreal room = label.contentsRect().width() - 2 * label.margin();
    QString shown = QString::fromStdString(texts.back());
    for (const std::string& text : texts) {
        const QString candidate = QString::fromStdString(text);
        if (metrics.horizontalAdvance(candidate) <= room) {
            shown = candidate;
            break;
        }
    }
    label.setText(shown);
    const QString exact = QString::fromStdString(texts.front());
    const bool shortened = shown != exact;
    label.setAccessibleName(shortened ? exact : QString());
    label.setToolTip(shortened ? exact + QStringLiteral(" kbps") : QString());
}

}  // namespace quindle
