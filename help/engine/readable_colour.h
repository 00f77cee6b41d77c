// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Colours that stay readable on the palette they are drawn on.

#include <QColor>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace quindle::help::engine {

// The contrast body text needs on its background (WCAG 2).
inline constexpr double kReadableContrast = 4.5;

inline double RelativeLuminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

inline double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette: its window is darker than its text.
inline bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

// The colour itself when it reads on the background; otherwise mixed towards white
// (on a dark background) or black until it does, with a margin for the softened edges of
// small text.
inline QColor ReadableOn(const QColor& background, const QColor& colour) {
    const QColor toward =
        RelativeLuminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    QColor mixed = colour;
    constexpr double kWithMargin = kReadableContrast + 0.5;
    for (int step = 1; step <= 20 && ContrastRatio(mixed, background) < kWithMargin; ++step) {
        const double t = step / 20.0;
        mixed.setRgbF(static_cast<float>(colour.redF() * (1 - t) + toward.redF() * t),
                      static_cast<float>(colour.greenF() * (1 - t) + toward.greenF() * t),
                      static_cast<float>(colour.blueF() * (1 - t) + toward.blueF() * t));
    }
    return mixed;
}

}  // namespace quindle::help::engine
