// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessible_values.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace quindle {
namespace {

const char kDescribedByValue[] = "quindleDescribedByValue";
const char kFullScale[] = "quindleFullScale";
const char kName[] = "quindleAccessibleName";
const char kEmptyText[] = "quindleEmptyText";
const char kRole[] = "quindleAccessibleRole";
const char kToldText[] = "quindleToldText";
const char kPacerName[] = "quindleValuePacer";
const char kBitRate[] = "quindlePanelBitRate";
const char kByteRate[] = "quindlePanelByteRate";

bool DescribedByValue(const QObject* object) {
    return object && object->property(kDescribedByValue).toBool();
}

// What a label described by its value reads: its text, or what stands for none.
QString ValueText(const QLabel& label) {
    return label.text().isEmpty() ? label.property(kEmptyText).toString() : label.text();
}

// A label read as one line of text: the text interface lets readers read it and tells
// them what a change took out and put in.
class ValueLabel final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ValueLabel(QLabel* label)
        : QAccessibleWidget(label, static_cast<QAccessible::Role>(label->property(kRole).toInt())) {
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return label().property(kName).toString();
        }
        if (t == QAccessible::Description) {
            // A result's tooltip (its latency) is read out after it.
            const QString shown = ValueText(label());
            return label().toolTip().isEmpty() ? shown
                                               : shown + QStringLiteral(". ") + label().toolTip();
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    // Read only, no selection, no caret of its own.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return ValueText(label()).mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(ValueText(label()).size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    const QLabel& label() const { return *static_cast<const QLabel*>(widget()); }
};

class SpeedBar final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SpeedBar(QProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return bar().property(kName).toString();
        }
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

const QLabel& FigureOf(const QGroupBox& panel, const char* which) {
    return *static_cast<const QLabel*>(panel.property(which).value<QObject*>());
}

bool IsResultPanel(const QObject* object) {
    return object && object->property(kBitRate).isValid();
}

class ResultPanel final : public QAccessibleWidget {
  public:
    explicit ResultPanel(QGroupBox* panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return panel().title();
        }
        if (t == QAccessible::Description) {
            return Figures() + QStringLiteral(". ") + panel().toolTip();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QCoreApplication::postEvent(
            widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    }

  private:
    const QGroupBox& panel() const { return *static_cast<const QGroupBox*>(widget()); }
    QString Figures() const {
        const QLabel& bits = FigureOf(panel(), kBitRate);
        const QLabel& bytes = FigureOf(panel(), kByteRate);
        if (bits.text().isEmpty()) {
            return ValueText(bits);
        }
        const QString figures = bits.text() + QStringLiteral(", ") + bytes.text();
        // The latency sentence the run left on the figures.
        return bits.toolTip().isEmpty() ? figures : figures + QStringLiteral(". ") + bits.toolTip();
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
    if (className == QLatin1String("QGroupBox") && IsResultPanel(object)) {
        return new ResultPanel(static_cast<QGroupBox*>(object));
    }
    return nullptr;
}

// --- Telling readers of changes --------------------------------------------------
//
// Qt tells the platform of every change itself: a bar's on each setValue (up to 60 a
// second while a run repaints), a label's text as a change of its name, which for these
// labels stays the same. A handler of Qt's updates stands in between: it holds back the
// bars' changes to one a second and tells a label's change as what it is, a new text.

QAccessible::UpdateHandler previousHandler = nullptr;
class ValuePacer;
ValuePacer* PacerOf(const QProgressBar& bar);
void TellReaders(QAccessibleEvent* event);

// Hands the event on as Qt would have without our handler.
void Pass(QAccessibleEvent* event) {
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&TellReaders);
}

// Tells a bar's value at most once per interval; a change held back is told at the
// interval's end, so the last value is always heard.
class ValuePacer final : public QObject {
  public:
    explicit ValuePacer(QProgressBar& bar) : QObject(&bar), bar_(bar) {
        setObjectName(QString::fromLatin1(kPacerName));
        later_.setSingleShot(true);
        connect(&later_, &QTimer::timeout, this, [this] { Tell(); });
    }

    void Changed() {
        if (!sinceTold_.isValid() || sinceTold_.hasExpired(kValueTellIntervalMs)) {
            Tell();
        } else if (!later_.isActive()) {
            later_.start(static_cast<int>(kValueTellIntervalMs - sinceTold_.elapsed()));
        }
    }

  private:
    void Tell() {
        later_.stop();
        sinceTold_.start();
        QAccessibleValueChangeEvent event(&bar_, bar_.value());
        Pass(&event);
    }

    QProgressBar& bar_;
    QElapsedTimer sinceTold_;
    QTimer later_;
};

// The class has no meta-object of its own: it is found by its name.
ValuePacer* PacerOf(const QProgressBar& bar) {
    return static_cast<ValuePacer*>(
        bar.findChild<QObject*>(QString::fromLatin1(kPacerName), Qt::FindDirectChildrenOnly));
}

void TellNewText(QLabel& label) {
    const QString old = label.property(kToldText).toString();
    const QString now = ValueText(label);
    if (old == now) {
        return;
    }
    label.setProperty(kToldText, now);
    QAccessibleTextUpdateEvent text(&label, 0, old, now);
    Pass(&text);
    QAccessibleEvent description(&label, QAccessible::DescriptionChanged);
    Pass(&description);
    if (label.property(kRole).toInt() == QAccessible::Notification && !label.text().isEmpty()) {
        QAccessibleEvent shown(&label, QAccessible::ObjectShow);
        Pass(&shown);
    }
    if (QWidget* panel = label.parentWidget(); IsResultPanel(panel)) {
        QAccessibleEvent figures(panel, QAccessible::DescriptionChanged);
        Pass(&figures);
    }
}

void TellReaders(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (auto* bar = qobject_cast<QProgressBar*>(object);
        bar && event->type() == QAccessible::ValueChanged) {
        if (ValuePacer* pacer = PacerOf(*bar)) {
            pacer->Changed();
            return;
        }
    }
    if (auto* label = qobject_cast<QLabel*>(object);
        label && DescribedByValue(label) && event->type() == QAccessible::NameChanged) {
        TellNewText(*label);
        return;
    }
    Pass(event);
}

void InstallOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(ValueFactory);
        previousHandler = QAccessible::installUpdateHandler(&TellReaders);
        return true;
    }();
    (void)installed;
}

void Describe(QWidget& widget, const QString& name) {
    InstallOnce();
    widget.setProperty(kDescribedByValue, true);
    widget.setProperty(kName, name);
    // A label's first text already had Qt make (and keep) its plain interface: drop
    // it, so that the next reader asks the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // No accessible name on the widget itself: then QLabel tells each new text.
    widget.setAccessibleName(QString());
}

}  // namespace

void DescribeByValue(QLabel& label, const QString& name, const QString& empty,
                     QAccessible::Role role) {
    label.setProperty(kEmptyText, empty);
    label.setProperty(kRole, static_cast<int>(role));
    label.setProperty(kToldText, ValueText(label));
    Describe(label, name);
}

void DescribeByValue(QProgressBar& speedBar, const QString& name) {
    Describe(speedBar, name);
    PaceValueChanges(speedBar);
}

void DescribeResultPanel(QGroupBox& panel, QLabel& bitRate, QLabel& byteRate) {
    panel.setProperty(kBitRate, QVariant::fromValue(static_cast<QObject*>(&bitRate)));
    panel.setProperty(kByteRate, QVariant::fromValue(static_cast<QObject*>(&byteRate)));
    Describe(panel, panel.title());
}

void TellDescriptionChanged(QWidget& widget) {
    QAccessibleEvent described(&widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void PaceValueChanges(QProgressBar& bar) {
    InstallOnce();
    if (!PacerOf(bar)) {
        new ValuePacer(bar);
    }
}

void NoteFullScale(QProgressBar& speedBar, int32_t maxKbps) {
    speedBar.setProperty(kFullScale, maxKbps);
}

void ClearText(QLabel& label) {
    label.setText(QString());
}

}  // namespace quindle
