// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessible_values.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace quindle {
namespace {

const char kDescribedByValue[] = "quindleDescribedByValue";
const char kFullScale[] = "quindleFullScale";

bool DescribedByValue(const QObject* object) {
    return object && object->property(kDescribedByValue).toBool();
}

class ValueLabel final : public QAccessibleWidget {
  public:
    explicit ValueLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            // A result's tooltip (its latency) is read out after it.
            const QLabel& label = *static_cast<const QLabel*>(widget());
            const QString shown = label.text().isEmpty()
                                      ? QCoreApplication::translate("quindle::TfrmMain", "none")
                                      : label.text();
            return label.toolTip().isEmpty() ? shown
                                             : shown + QStringLiteral(". ") + label.toolTip();
        }
        return QAccessibleWidget::text(t);
    }
};

class SpeedBar final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SpeedBar(QProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            return QCoreApplication::translate("quindle::TfrmMain", "%1 of %2 kbps")
                .arg(bar().value())
                .arg(Scale());
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return bar().value(); }
    void setCurrentValue(const QVariant&) override {}  // shown, not set
    QVariant maximumValue() const override { return Scale(); }
    QVariant minimumValue() const override { return bar().minimum(); }
    QVariant minimumStepSize() const override { return 0; }

  private:
    const QProgressBar& bar() const { return *static_cast<const QProgressBar*>(widget()); }
    // The scale as set: one of 0 is held as 0..1 (an empty bar, not the busy animation).
    int Scale() const {
        const QVariant scale = bar().property(kFullScale);
        return scale.isValid() ? scale.toInt() : bar().maximum();
    }
};

QAccessibleInterface* ValueFactory(const QString& className, QObject* object) {
    if (!DescribedByValue(object)) {
        return nullptr;
    }
    if (className == QLatin1String("QLabel")) {
        return new ValueLabel(static_cast<QLabel*>(object));
    }
    if (className == QLatin1String("QProgressBar")) {
        return new SpeedBar(static_cast<QProgressBar*>(object));
    }
    return nullptr;
}

void InstallFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(ValueFactory);
        return true;
    }();
    (void)installed;
}

void Describe(QWidget& widget, const char* name) {
    InstallFactoryOnce();
    widget.setProperty(kDescribedByValue, true);
    // A label's first text already had Qt make (and keep) its plain interface: drop
    // it, so that the next reader asks the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // Marked where the main window names its controls.
    widget.setAccessibleName(QCoreApplication::translate("quindle::TfrmMain", name));
}

}  // namespace

void DescribeByValue(QLabel& label, const char* name) {
    Describe(label, name);
}

void DescribeByValue(QProgressBar& speedBar, const char* name) {
    Describe(speedBar, name);
}

void NoteFullScale(QProgressBar& speedBar, int32_t maxKbps) {
    speedBar.setProperty(kFullScale, maxKbps);
}

}  // namespace quindle
