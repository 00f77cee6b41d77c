// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/text_fit.h"

#include <QAbstractButton>
#include <QChartView>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <map>

namespace quindle::test {
namespace {

std::string NameOf(const QWidget& widget) {
    const QString name = widget.objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name)
        .toStdString();
}

std::string Show(const QRectF& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// The text as drawn: a mnemonic's "&" underlines the next letter and takes no room of
// its own ("&&" draws one "&").
QString Drawn(const QString& text) {
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        drawn += text[i];
    }
    return drawn;
}

// Where a label draws its text's ink, in the label's own coordinates: the line box is
// placed by the label's alignment in its contents (in fractions of a pixel, as the
// painter does), the ink sits on its baseline.
QRectF LabelInk(const QLabel& label) {
    const QFontMetricsF metrics(label.font());
    // A label shows its mnemonic where it has a buddy to give the focus to.
    const QString text = label.buddy() ? Drawn(label.text()) : label.text();
    const QRectF contents =
        QRectF(label.contentsRect())
            .adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    const qreal width = metrics.horizontalAdvance(text);
    qreal x = contents.left();
    if (align & Qt::AlignRight) {
        x = contents.right() - width;
    } else if (align & Qt::AlignHCenter) {
        x = contents.left() + (contents.width() - width) / 2;
    }
    qreal top = contents.top();
    if (align & Qt::AlignBottom) {
        top = contents.bottom() - metrics.height();
    } else if (align & Qt::AlignVCenter || !(align & Qt::AlignTop)) {
        top = contents.top() + (contents.height() - metrics.height()) / 2;
    }
    // The glyphs' outlines, exact to the fraction (a tight rectangle is rounded out).
    QPainterPath outline;
    outline.addText(0, 0, label.font(), text);
    return outline.boundingRect().translated(x, top + metrics.ascent());
}

// The inside of a group box's frame, below its title, as the style draws it.
QRect GroupContents(const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group.alignment();
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                         &group);
}

void CheckLabel(const QLabel& label, std::vector<std::string>& faults) {
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText || label.wordWrap()) {
        return;
    }
    const QRectF ink = LabelInk(label);
    // An outline a hair past the edge ("T" of DejaVu Sans starts 0.03 pixels left of its
    // origin) loses nothing a person could see.
    constexpr qreal kHair = 0.25;
    if (!QRectF(label.rect()).adjusted(-kHair, -kHair, kHair, kHair).contains(ink)) {
        faults.push_back(NameOf(label) + ": \"" + label.text().toStdString() + "\" ink " +
                         Show(ink) + " outside " + Show(label.rect()));
    }
}

// What a button needs to draw its caption (and icon) whole, as the style lays it out.
QSize NeededSize(const QAbstractButton& button) {
    const QStyle& style = *button.style();
    const QFontMetrics metrics(button.font());
    const int text = metrics.horizontalAdvance(Drawn(button.text()));
    if (const auto* tool = qobject_cast<const QToolButton*>(&button);
        tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
        // The caption goes under the icon and 4 pixels of space, inside the frame.
        const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        return {text + 2 * frame, tool->iconSize().height() + 4 + metrics.height() + 2 * frame};
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&button)) {
        const int indicator = style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check);
        const int spacing = style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
        const int height = style.pixelMetric(QStyle::PM_IndicatorHeight, nullptr, check);
        return {indicator + spacing + text, std::max(height, metrics.height())};
    }
    return {text + 2 * style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button),
            metrics.height() + 4};
}

void CheckButton(const QAbstractButton& button, std::vector<std::string>& faults) {
    const QSize needed = NeededSize(button);
    if (needed.width() > button.width() || needed.height() > button.height()) {
        faults.push_back(NameOf(button) + ": \"" + button.text().toStdString() + "\" needs " +
                         std::to_string(needed.width()) + "x" + std::to_string(needed.height()) +
                         ", has " + std::to_string(button.width()) + "x" +
                         std::to_string(button.height()));
    }
}

void CheckGroupChildren(const QGroupBox& group, std::vector<std::string>& faults) {
    const QRect inside = GroupContents(group);
    const QFontMetrics metrics(group.font());
    if (metrics.horizontalAdvance(group.title()) > inside.width()) {
        faults.push_back(NameOf(group) + ": the title is wider than the box");
    }
    for (const QWidget* child : group.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A control drawn on the frame line covers it on purpose (a check box in the
        // title row).
        if (child->isHidden() || child->autoFillBackground()) {
            continue;
        }
        if (!inside.contains(child->geometry())) {
            faults.push_back(NameOf(*child) + " " + Show(child->geometry()) +
                             " crosses the frame of " + NameOf(group) + " " + Show(inside));
        }
    }
}

// Two labels side by side must not draw into each other, and a label's text keeps a
// couple of pixels clear of the box or button beside it.
void CheckNeighbours(const QWidget& parent, std::vector<std::string>& faults) {
    const QList<QLabel*> labels = parent.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels) {
        if (label->isHidden() || label->text().isEmpty()) {
            continue;
        }
        const QRectF ink = LabelInk(*label).translated(label->pos()).adjusted(-2, 0, 2, 0);
        for (const QWidget* other : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!other->isHidden() && !qobject_cast<const QLabel*>(other) &&
                ink.intersects(QRectF(other->geometry()))) {
                faults.push_back(NameOf(*label) + " runs into " + NameOf(*other));
            }
        }
    }
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            const QLabel& a = *labels[i];
            const QLabel& b = *labels[j];
            if (a.isHidden() || b.isHidden() || a.text().isEmpty() || b.text().isEmpty()) {
                continue;
            }
            const QRectF inkA = LabelInk(a).translated(a.pos());
            const QRectF inkB = LabelInk(b).translated(b.pos());
            if (inkA.intersects(inkB)) {
                faults.push_back(NameOf(a) + " and " + NameOf(b) + " draw into each other");
            }
        }
    }
}

void CheckWidget(const QWidget& widget, std::vector<std::string>& faults) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        CheckLabel(*label, faults);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        CheckButton(*button, faults);
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        CheckGroupChildren(*group, faults);
    }
    CheckNeighbours(widget, faults);
    for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() || child->isWindow()) {
            continue;
        }
        if (!widget.rect().contains(child->geometry())) {
            faults.push_back(NameOf(*child) + " " + Show(child->geometry()) + " leaves " +
                             NameOf(widget) + " " + Show(widget.rect()));
        }
        CheckWidget(*child, faults);
    }
}

}  // namespace

std::vector<std::string> ClippedTexts(const QWidget& window) {
    std::vector<std::string> faults;
    CheckWidget(window, faults);
    return faults;
}

namespace {

// The key that "&" marks in text, lower case; none for a text without one.
QChar AcceleratorOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                return text[i + 1].toLower();
            }
            ++i;  // "&&" draws one "&"
        }
    }
    return {};
}

}  // namespace

std::vector<std::string> ClashingAccelerators(const QWidget& window) {
    std::map<QChar, std::vector<std::string>> holders;
    const auto note = [&holders](const QString& text, const std::string& name) {
        if (const QChar key = AcceleratorOf(text); !key.isNull()) {
            holders[key].push_back(name + " \"" + text.toStdString() + "\"");
        }
    };
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            note(button->text(), NameOf(*button));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            note(group->title(), NameOf(*group));
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->buddy() != nullptr) {
                note(label->text(), NameOf(*label));
            }
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                note(tabs->tabText(i), NameOf(*tabs));
            }
        }
    }
    std::vector<std::string> clashes;
    for (const auto& [key, names] : holders) {
        if (names.size() > 1) {
            std::string line = "&" + QString(key).toStdString() + ":";
            for (const std::string& name : names) {
                line += " " + name;
            }
            clashes.push_back(line);
        }
    }
    return clashes;
}

std::string CutChartTexts(const QChartView& view) {
    std::string cut;
    for (const QGraphicsItem* item : view.scene()->items()) {
        if (item->isVisible() && item->type() == QGraphicsTextItem::Type) {
            const QString text = static_cast<const QGraphicsTextItem*>(item)->toPlainText();
            if (text.endsWith(QLatin1String("...")) || text.endsWith(QChar(0x2026))) {
                cut += view.objectName().toStdString() + ": " + text.toStdString() + "\n";
            }
        }
    }
    return cut;
}

}  // namespace quindle::test
