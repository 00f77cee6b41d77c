// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/views/details_texts.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "core/latency.h"
#include "core/measure_messages.h"
#include "core/rate_text.h"

namespace quindle {
namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("quindle", text);
}

QString NotMeasured() {
    return Tr("not measured");
}

// At most `decimals` decimals, trailing zeros dropped: 2.10 -> "2.1", 94.0 -> "94".
QString Decimal(double value, int decimals, const QLocale& locale) {
    QString text = locale.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(point)) {
            text.chop(point.size());
        }
    }
    return text;
}

// A short time in milliseconds, a longer one in seconds.
QString DurationText(double seconds, const QLocale& locale) {
    if (seconds < 1) {
        return MsText(seconds * 1000, locale);
    }
    return Tr("%1 s").arg(Decimal(seconds, 2, locale));
}

template <typename T, typename Show>
QString Optional(const std::optional<T>& value, Show show) {
    return value ? show(*value) : NotMeasured();
}

QString EndedByText(const std::string& endedBy) {
    if (endedBy.empty()) {
        return NotMeasured();
    }
    if (endedBy == "size") {
        return Tr("Every byte asked for moved");
    }
    if (endedBy == "end_of_file") {
        return Tr("The data ended");
    }
    if (endedBy == "time_limit") {
        return Tr("The time limit");
    }
    if (endedBy == "stop") {
        return Tr("Stop");
    }
    if (endedBy == "failure") {
        return Tr("A failure");
    }
    return QString::fromStdString(endedBy);  // a newer program's reason, as it wrote it
}

QString TextOrNotMeasured(const std::string& text) {
    return text.empty() ? NotMeasured() : QString::fromStdString(text);
}

void AddTransferRows(const HistoryDirection& d, Direction which, const QLocale& locale,
                     std::vector<FigureRow>& rows) {
    const auto duration = [&locale](double value) { return DurationText(value, locale); };
    rows.push_back({Tr("Address"), TextOrNotMeasured(d.target)});
    rows.push_back({Tr("Rate"), Tr("%1 (%2)").arg(RateText(d.kbps, locale),
                                                  QString::fromStdString(ByteRateText(d.KBps)))});
    rows.push_back({Tr("Bytes"), Tr("%1 bytes").arg(locale.toString(qulonglong{d.bytes}))});
    rows.push_back({Tr("Time"), DurationText(d.milliseconds / 1000, locale)});
    rows.push_back({Tr("Complete"), d.complete ? Tr("Yes") : Tr("No")});
    rows.push_back({Tr("Ended by"), EndedByText(d.endedBy)});
    const std::string later = d.laterMessage.empty() ? "" : " " + d.laterMessage;
    rows.push_back({Tr("Message"), d.message.empty() ? Tr("none")
                                                     : QString::fromStdString(
                                                           WithCause(d.message, d.cause) + later)});
    rows.push_back({Tr("Connections"), locale.toString(qulonglong{d.connections.size()})});
    rows.push_back({Tr("Steady rate"), Optional(d.steadyKbps, [&locale](uint32_t kbps) {
                        return RateText(kbps, locale);
                    })});
    rows.push_back({Tr("Connect time"), Optional(d.connectSeconds, duration)});
    rows.push_back({which == Direction::Download ? Tr("First byte") : Tr("Login reply"),
                    Optional(d.replySeconds, duration)});
    rows.push_back({Tr("Peer address"), TextOrNotMeasured(d.peerIp)});
    rows.push_back({Tr("Local address"), TextOrNotMeasured(d.localIp)});
}

void AddLatencyRows(const HistoryDirection& d, const QLocale& locale,
                    std::vector<FigureRow>& rows) {
    const auto ms = [&locale](double value) { return MsText(value, locale); };
    rows.push_back({Tr("Latency at rest, median"), Optional(d.idleMedianMs, ms)});
    rows.push_back({Tr("Latency at rest, minimum"), Optional(d.idleMinimumMs, ms)});
    rows.push_back({Tr("Latency at rest, jitter"), Optional(d.idleJitterMs, ms)});
    rows.push_back({Tr("Latency at rest, lost"), Optional(d.idleLostShare, [&locale](double share) {
                        return Tr("%1 %").arg(Decimal(share * 100, 1, locale));
                    })});
    rows.push_back({Tr("Latency under load, median"), Optional(d.loadedMedianMs, ms)});
    rows.push_back({Tr("Latency under load, increase"), Optional(d.latencyIncreaseMs, ms)});
    rows.push_back({Tr("Responsiveness"), Optional(d.rpm, [&locale](double rpm) {
                        return Tr("%1 RPM").arg(Decimal(rpm, 0, locale));
                    })});
    rows.push_back({Tr("Latency grade"), TextOrNotMeasured(d.grade)});
    rows.push_back({Tr("Smoothed round trip (TCP)"), Optional(d.smoothedRttMs, ms)});
    rows.push_back({Tr("Retransmitted segments"),
                    Optional(d.retransmits, [&locale](uint32_t n) { return locale.toString(n); })});
}

QString RateInUnit(double kbps, const RateUnit& unit, const QLocale& locale) {
    const double value = kbps / unit.kbpsPerUnit;
    // Three digits, as far as one reads a line off a chart.
    return Decimal(value, value < 10 ? 2 : value < 100 ? 1 : 0, locale);
}

QString RatePart(const RateSeries& rate, Direction which, const QLocale& locale) {
    const QString start = which == Direction::Download ? Tr("The download's rate through the run")
                                                       : Tr("The upload's rate through the run");
    if (rate.kbps.empty()) {
        return Tr("%1 was not recorded").arg(start);
    }
    const auto [lowest, highest] = std::minmax_element(rate.kbps.begin(), rate.kbps.end());
    const RateUnit unit = RateUnitFor(*highest);
    // The peaks left out, as the eye reads the line's level.
    const double typical = TrimmedMedian(std::vector<double>(rate.kbps.begin(), rate.kbps.end()));
    const QString low = RateInUnit(*lowest, unit, locale);
    const QString high = RateInUnit(*highest, unit, locale);
    if (low == high) {
        return Tr("%1: %2 %3 throughout").arg(start, high, unit.name);
    }
    return Tr("%1: %2 to %3 %4, mostly near %5 %4")
        .arg(start, low, high, unit.name, RateInUnit(typical, unit, locale));
}

QString ProbePart(const std::vector<ProbeSample>& probes, const QLocale& locale) {
    if (probes.empty()) {
        return Tr("no latency probes");
    }
    std::vector<double> answered;
    for (const ProbeSample& probe : probes) {
        if (probe.ms) {
            answered.push_back(*probe.ms);
        }
    }
    const QString count = Tr("%1 latency probes").arg(locale.toString(qulonglong{probes.size()}));
    if (answered.empty()) {
        return Tr("%1, all lost").arg(count);
    }
    const size_t lost = probes.size() - answered.size();
    return Tr("%1, median %2, %3")
        .arg(count, MsText(TrimmedMedian(answered), locale),
             lost == 0 ? Tr("none lost") : Tr("%1 lost").arg(locale.toString(qulonglong{lost})));
}

}  // namespace

std::vector<FigureRow> FigureRowsOf(const HistoryDirection& direction, Direction which,
                                    const QLocale& locale) {
    std::vector<FigureRow> rows;
    AddTransferRows(direction, which, locale, rows);
    AddLatencyRows(direction, locale, rows);
    return rows;
}

std::vector<ConnectionRow> ConnectionRowsOf(const HistoryDirection& direction,
                                            const QLocale& locale) {
    uint64_t total = 0;
    for (const ConnectionPart& part : direction.connections) {
        total += part.bytes;
    }
    std::vector<ConnectionRow> rows;
    for (size_t i = 0; i < direction.connections.size(); ++i) {
        const ConnectionPart& part = direction.connections[i];
        // Bits per millisecond are kbit/s.
        const QString rate = part.milliseconds > 0
                                 ? RateText(static_cast<uint32_t>(std::lround(std::min(
                                                double(part.bytes) * 8 / part.milliseconds, 4e9))),
                                            locale)
                                 : NotMeasured();
        const double share = total > 0 ? double(part.bytes) * 100 / double(total) : 0;
        rows.push_back(
            {locale.toString(qulonglong{i + 1}), locale.toString(qulonglong{part.bytes}),
             DurationText(part.milliseconds / 1000, locale), rate,
             Tr("%1 %").arg(locale.toString(share, 'f', 1)),
             part.protocol.empty() ? NotMeasured() : QString::fromStdString(part.protocol),
             // A port is a number, not an amount: no group separators.
             part.localPort ? QString::number(*part.localPort) : NotMeasured()});
    }
    return rows;
}

QString ChartDescription(const HistoryDirection& direction, Direction which,
                         const QLocale& locale) {
    return Tr("%1; %2.").arg(RatePart(direction.rate, which, locale),
                             ProbePart(direction.probes, locale));
}

}  // namespace quindle
