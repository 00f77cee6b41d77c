// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_widgets/qt_notifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "adapters/qt_core/translated_text.h"
#include "adapters/qt_widgets/canberra_sound.h"

namespace quindle {
namespace {

constexpr char kApplicationTitle[] = "Quindle";

QtNotifier::BoxObserver& CurrentBoxObserver() {
    static QtNotifier::BoxObserver observer;
    return observer;
}

// Qt places a box over its parent window; these boxes belong in the middle of the
// screen. Moving in the show event, after the box has sized itself to its text and
// before it is mapped, puts it there without a jump.
class ScreenCentredBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());  // a window's position is that of its frame
        }
    }
};

struct BoxLook {
    QMessageBox::Icon icon;
    QString caption;
};

BoxLook LookOf(BoxKind kind) {
    switch (kind) {
        case BoxKind::Warning:
            return {QMessageBox::Warning, Translated(std::string(QUINDLE_TEXT("Warning")))};
        case BoxKind::Information:
            return {QMessageBox::Information, Translated(std::string(QUINDLE_TEXT("Information")))};
        case BoxKind::Error:
            return {QMessageBox::Critical, QString::fromLatin1(kApplicationTitle)};
        case BoxKind::Plain:
            break;
    }
    return {QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle)};
}

const char* EventSoundOf(BeepKind kind) {
    switch (kind) {
        case BeepKind::Exclamation:
            return "dialog-warning";
        case BeepKind::Asterisk:
            return "dialog-information";
        case BeepKind::Default:
            break;
    }
    return "bell";
}

void HandToObserverOnceShown(QMessageBox& box) {
    QTimer::singleShot(0, &box, [&box] {
        // A copy: the observer may replace itself while it runs.
        const QtNotifier::BoxObserver observer = CurrentBoxObserver();
        if (observer) {
            observer(box);
        }
        if (box.isVisible()) {
            box.button(QMessageBox::Ok)->click();
        }
    });
}

}  // namespace

QtNotifier::QtNotifier() : sound_(std::make_unique<CanberraSound>(kApplicationTitle)) {}

QtNotifier::~QtNotifier() = default;

void QtNotifier::SetBoxObserver(BoxObserver observer) {
    CurrentBoxObserver() = std::move(observer);
}

void QtNotifier::Beep(BeepKind kind) {
    if (!sound_->Play(EventSoundOf(kind))) {
        QApplication::beep();
    }
}

void QtNotifier::ShowMessage(BoxKind kind, const UserText& text, const UserText& detail) {
    const BoxLook look = LookOf(kind);
    // The active window as parent keeps the box above it and blocks it.
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) {
        parent = QApplication::activeWindow();
    }
    ScreenCentredBox box(look.icon, look.caption, Translated(text), QMessageBox::Ok, parent);
    // File names and server replies in the texts are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (!detail.empty()) {
        box.setInformativeText(Translated(detail));
        // The box keeps its own label of the informative text in rich text where the
        // text looks like markup, whatever the box's format says.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
        }
    }
    if (CurrentBoxObserver()) {
        HandToObserverOnceShown(box);
    }
    box.exec();
}

}  // namespace quindle
