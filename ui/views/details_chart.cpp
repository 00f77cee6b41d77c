// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/details_chart.h"

#include <QChart>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPalette>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

#include "help/engine/readable_colour.h"
#include "ui/views/chart_style.h"
#include "ui/views/details_texts.h"

namespace quindle {
namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("quindle", text);
}

constexpr const char* kLostSeriesName = "lostProbesSeries";
constexpr double kSmoothingMs = 1000;

QValueAxis* AddAxis(QChart& chart, Qt::Alignment side, const QString& title, const char* name,
                    double highest) {
    auto* axis = new QValueAxis(&chart);
    axis->setObjectName(QString::fromLatin1(name));
    axis->setTitleText(title);
    axis->setRange(0, highest > 0 ? highest : 1);
    axis->applyNiceNumbers();
    LabelToItsStep(*axis);
    chart.addAxis(axis, side);
    return axis;
}

double EndSeconds(const HistoryDirection& direction) {
    double endMs = double(direction.rate.kbps.size()) * direction.rate.intervalMs;
    for (const ProbeSample& probe : direction.probes) {
        endMs = std::max(endMs, probe.atMs);
    }
    return endMs / 1000;
}

// The samples of a bursty sender zig-zag around the rate: the line to read is their
// trailing mean over a second (fewer samples at the start, none when an interval is a
// second or longer).
std::vector<double> MovingAverage(const std::vector<uint64_t>& kbps, double intervalMs) {
    const size_t span = std::max<size_t>(1, size_t(std::lround(kSmoothingMs / intervalMs)));
    std::vector<double> average;
    double sum = 0;
    for (size_t i = 0; i < kbps.size(); ++i) {
        sum += double(kbps[i]);
        if (i >= span) {
            sum -= double(kbps[i - span]);
        }
        average.push_back(sum / double(std::min(i + 1, span)));
    }
    return average;
}

// Each value is the rate over the interval that ends at its point.
QLineSeries* AddLine(QChart& chart, const char* name, const QString& legend,
                     const std::vector<double>& kbps, double intervalMs, const RateUnit& unit) {
    auto* series = new QLineSeries(&chart);
    series->setObjectName(QString::fromLatin1(name));
    series->setName(legend);
    for (size_t i = 0; i < kbps.size(); ++i) {
        series->append(double(i + 1) * intervalMs / 1000, kbps[i] / unit.kbpsPerUnit);
    }
    chart.addSeries(series);
    return series;
}

void AddRate(QChart& chart, const RateSeries& rate, QValueAxis& time, bool rawSamples) {
    const uint64_t highest = *std::max_element(rate.kbps.begin(), rate.kbps.end());
    const RateUnit unit = RateUnitFor(highest);
    std::vector<QLineSeries*> lines;
    if (rawSamples) {
        lines.push_back(AddLine(chart, "rawRateSeries",
                                Tr("Rate, each %1 ms").arg(std::lround(rate.intervalMs)),
                                {rate.kbps.begin(), rate.kbps.end()}, rate.intervalMs, unit));
    }
    const bool smoothed = rate.intervalMs < kSmoothingMs;
    lines.push_back(AddLine(chart, "rateSeries", smoothed ? Tr("Rate, 1 s average") : Tr("Rate"),
                            MovingAverage(rate.kbps, rate.intervalMs), rate.intervalMs, unit));
    QValueAxis* axis =
        AddAxis(chart, Qt::AlignLeft, unit.name, "rateAxis", highest / unit.kbpsPerUnit * 1.1);
    for (QLineSeries* line : lines) {
        line->attachAxis(&time);
        line->attachAxis(axis);
    }
}

QScatterSeries* AddPoints(QChart& chart, const char* name, QScatterSeries::MarkerShape shape,
                          QValueAxis& time, QValueAxis& latency) {
    auto* series = new QScatterSeries(&chart);
    series->setObjectName(QString::fromLatin1(name));
    series->setMarkerShape(shape);
    series->setMarkerSize(7);
    chart.addSeries(series);
    series->attachAxis(&time);
    series->attachAxis(&latency);
    return series;
}

void AddProbes(QChart& chart, const std::vector<ProbeSample>& probes, QValueAxis& time) {
    double highest = 0;
    size_t lost = 0;
    for (const ProbeSample& probe : probes) {
        highest = std::max(highest, probe.ms.value_or(0));
        lost += probe.ms ? 0 : 1;
    }
    QValueAxis* axis = AddAxis(chart, Qt::AlignRight, Tr("ms"), "latencyAxis", highest * 1.15);
    axis->setGridLineVisible(false);  // the rate's grid is the one to read by
    QScatterSeries* answered =
        AddPoints(chart, "probesSeries", QScatterSeries::MarkerShapeCircle, time, *axis);
    answered->setName(Tr("Latency probes (%1)").arg(probes.size() - lost));
    QScatterSeries* missing =
        lost > 0
            ? AddPoints(chart, kLostSeriesName, QScatterSeries::MarkerShapeRectangle, time, *axis)
            : nullptr;
    if (missing != nullptr) {
        missing->setName(Tr("Lost probes (%1)").arg(lost));
    }
    for (const ProbeSample& probe : probes) {
        if (probe.ms) {
            answered->append(probe.atMs / 1000, *probe.ms);
        } else {
            missing->append(probe.atMs / 1000, axis->max());
        }
    }
}

}  // namespace

void ShowTransferChart(QChart& chart, const HistoryDirection& direction, const QLocale& locale,
                       bool rawSamples) {
    ClearChart(chart);
    // Every pixel to the plot: at twice the scale on a small desktop it has few.
    chart.setMargins(QMargins(2, 2, 2, 2));
    chart.layout()->setContentsMargins(0, 0, 0, 0);
    chart.setBackgroundRoundness(0);
    chart.setLocale(locale);
    chart.setLocalizeNumbers(true);
    if (direction.rate.kbps.empty() && direction.probes.empty()) {
        chart.setTitle(Tr("No samples of this transfer were recorded."));
        chart.legend()->hide();
        return;
    }
    chart.legend()->show();
    chart.legend()->setAlignment(Qt::AlignBottom);
    QValueAxis* time =
        AddAxis(chart, Qt::AlignBottom, Tr("Time (s)"), "timeAxis", EndSeconds(direction));
    if (!direction.rate.kbps.empty()) {
        AddRate(chart, direction.rate, *time, rawSamples);
    }
    if (!direction.probes.empty()) {
        AddProbes(chart, direction.probes, *time);
    }
}

void StyleTransferChart(QChart& chart, const QPalette& palette, const QFont& font) {
    FollowPalette(chart, palette, font);
    // The theme gave every series its colours: the lost probes are red again.
    const bool dark = help::engine::IsDark(palette);
    for (QAbstractSeries* series : chart.series()) {
        if (series->objectName() == QLatin1String(kLostSeriesName)) {
            auto* lost = static_cast<QScatterSeries*>(series);
            const QColor red = dark ? QColor(255, 120, 110) : QColor(200, 30, 20);
            lost->setColor(red);
            lost->setBorderColor(red);
        }
    }
}

}  // namespace quindle
