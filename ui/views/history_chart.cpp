// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/history_chart.h"

#include <QChart>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include "core/measure_messages.h"
#include "ui/views/chart_style.h"
#include "ui/views/rate_units.h"

namespace quindle {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("quindle", text);
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

qreal MsOf(const HistoryRun& run) {
    return static_cast<qreal>(run.startedAt) * 1000.0;
}

bool Shown(const HistoryDirection& direction, const std::string& target) {
    return direction.performed && (target.empty() || direction.target == target);
}

// The time axis of a range: dates where it spans days, hours within one.
QDateTimeAxis* TimeAxis(const std::vector<HistoryRun>& runs) {
    auto* axis = new QDateTimeAxis;
    const bool oneDay = runs.empty() || runs.back().startedAt - runs.front().startedAt < 86400;
    axis->setFormat(oneDay ? QStringLiteral("HH:mm") : QStringLiteral("d MMM"));
    axis->setTitleText(Tr("Started"));
    if (!runs.empty()) {
        // A margin either side, so a single run is a point in the middle, not on an edge.
        const qint64 first = runs.front().startedAt * 1000;
        const qint64 last = runs.back().startedAt * 1000;
        const qint64 margin = std::max<qint64>((last - first) / 20, 30 * 60 * 1000);
        axis->setRange(QDateTime::fromMSecsSinceEpoch(first - margin),
                       QDateTime::fromMSecsSinceEpoch(last + margin));
    }
    return axis;
}

QValueAxis* ValueAxis(const QString& title, double top) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(0, top > 0 ? top * 1.1 : 1);
    axis->applyNiceNumbers();
    LabelToItsStep(*axis);
    return axis;
}

// Adds the series to the chart on both axes; the chart owns them all.
void Attach(QChart& chart, QAbstractAxis* x, QAbstractAxis* y,
            const std::vector<QLineSeries*>& series) {
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QLineSeries* line : series) {
        chart.addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
}

QLineSeries* NewSeries(const QString& name) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPointsVisible(true);
    return series;
}

}  // namespace

bool Charted(const HistoryDirection& direction) {
    return direction.performed && direction.endedBy != "failure" && direction.bytes > 0;
}

// No runs, no axes: a range of nothing would read as ones and zeros.
void FillRateChart(QChart& chart, const ChartedRuns& charted) {
    ClearChart(chart);
    if (charted.runs.empty()) {
        return;
    }
    uint32_t top = 0;
    for (const HistoryRun& run : charted.runs) {
        for (const HistoryDirection* direction : {&run.download, &run.upload}) {
            if (Shown(*direction, charted.target) && Charted(*direction)) {
                top = std::max(top, direction->kbps);
            }
        }
    }
    const RateUnit unit = RateUnitFor(top);
    std::map<std::pair<int, std::string>, QLineSeries*> lines;  // by direction, target
    std::vector<QLineSeries*> ordered;
    for (const HistoryRun& run : charted.runs) {
        int side = 0;
        for (const HistoryDirection* direction : {&run.download, &run.upload}) {
            const bool upload = side++ == 1;
            if (!Shown(*direction, charted.target) || !Charted(*direction)) {
                continue;
            }
            QLineSeries*& line = lines[{upload ? 1 : 0, direction->target}];
            if (line == nullptr) {
                line = NewSeries((upload ? Tr("Upload to %1") : Tr("Download from %1"))
                                     .arg(Text(direction->target)));
                ordered.push_back(line);
            }
            line->append(MsOf(run), direction->kbps / unit.kbpsPerUnit);
        }
    }
    Attach(chart, TimeAxis(charted.runs), ValueAxis(unit.name, top / unit.kbpsPerUnit), ordered);
}

void FillLatencyChart(QChart& chart, const ChartedRuns& charted) {
    ClearChart(chart);
    if (charted.runs.empty()) {
        return;
    }
    QLineSeries* atRest = NewSeries(Tr("At rest"));
    QLineSeries* downloading = NewSeries(Tr("During the download"));
    QLineSeries* uploading = NewSeries(Tr("During the upload"));
    double top = 0;
    const auto add = [&top](QLineSeries* series, qreal x, const std::optional<double>& ms) {
        if (ms) {
            series->append(x, *ms);
            top = std::max(top, *ms);
        }
    };
    for (const HistoryRun& run : charted.runs) {
        const bool down = Shown(run.download, charted.target);
        const bool up = Shown(run.upload, charted.target);
        // The server at rest: the download's where it ran, the upload's otherwise.
        add(atRest, MsOf(run),
            down && run.download.idleMedianMs ? run.download.idleMedianMs
            : up                              ? run.upload.idleMedianMs
                                              : std::nullopt);
        add(downloading, MsOf(run), down ? run.download.loadedMedianMs : std::nullopt);
        add(uploading, MsOf(run), up ? run.upload.loadedMedianMs : std::nullopt);
    }
    Attach(chart, TimeAxis(charted.runs), ValueAxis(Tr("ms"), top),
           {atRest, downloading, uploading});
}

const HistoryRun& RunNearest(const std::vector<HistoryRun>& runs, qreal msSinceEpoch) {
    return *std::min_element(
        runs.begin(), runs.end(), [msSinceEpoch](const auto& a, const auto& b) {
            return std::abs(MsOf(a) - msSinceEpoch) < std::abs(MsOf(b) - msSinceEpoch);
        });
}

QString RunSummary(const HistoryRun& run) {
    const QLocale locale;
    QString text =
        locale.toString(QDateTime::fromSecsSinceEpoch(run.startedAt), QLocale::ShortFormat);
    for (const auto& [name, direction] :
         {std::pair{Tr("Download"), &run.download}, std::pair{Tr("Upload"), &run.upload}}) {
        if (!direction->performed) {
            continue;
        }
        text +=
            QStringLiteral("\n") +
            Tr("%1: %2").arg(name, Charted(*direction) ? RateText(direction->kbps) : Tr("failed"));
        if (direction->loadedMedianMs) {
            text += Tr(", %1 ms under load").arg(std::lround(*direction->loadedMedianMs));
        }
        if (!direction->grade.empty()) {
            text += Tr(", grade %1").arg(Text(direction->grade));
        }
        if (!direction->message.empty()) {
            text += QStringLiteral(" (") + Text(WithCause(direction->message, direction->cause)) +
                    QStringLiteral(")");
        }
    }
    if (run.stopped) {
        text += Tr("\nStopped before the end.");
    }
    return text;
}

}  // namespace quindle
