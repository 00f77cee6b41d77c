// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/chart_style.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFont>
#include <QLegend>
#include <QPalette>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "help/engine/readable_colour.h"

namespace quindle {

void FollowPalette(QChart& chart, const QPalette& palette, const QFont& font) {
    const bool dark = help::engine::IsDark(palette);
    // The theme picks the series' colours for the background; then the rest is the palette's.
    chart.setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    const QColor text = palette.color(QPalette::WindowText);
    chart.setBackgroundBrush(palette.brush(QPalette::Window));
    chart.setPlotAreaBackgroundBrush(palette.brush(QPalette::Base));
    chart.setPlotAreaBackgroundVisible(true);
    chart.setTitleBrush(text);
    chart.setTitleFont(font);
    chart.legend()->setLabelColor(text);
    chart.legend()->setFont(font);
    QColor grid = palette.color(QPalette::Mid);
    grid.setAlpha(110);
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsColor(text);
        axis->setLabelsFont(font);
        axis->setTitleBrush(text);
        axis->setTitleFont(font);
        axis->setLinePenColor(palette.color(QPalette::Mid));
        axis->setGridLineColor(grid);
    }
}

void ClearChart(QChart& chart) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    chart.setTitle({});
}

// The format has to give the decimals: the chart's own localized numbers leave a bare %g
// empty.
void LabelToItsStep(QValueAxis& axis) {
    const double step = (axis.max() - axis.min()) / std::max(axis.tickCount() - 1, 1);
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

}  // namespace quindle
