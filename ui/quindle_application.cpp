// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/quindle_application.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "adapters/qt_core/translated_text.h"
#include "adapters/qt_core/translations.h"
#include "base/program_paths.h"
#include "core/application_error.h"

namespace quindle {

namespace {

// Qt's messages while the application object is made, held back until it is known
// whether a display could be opened.
struct HeldMessage {
    QtMsgType type;
    const char* file;  // Qt's context points at static texts
    int line;
    const char* function;
    const char* category;
    QString text;
};
std::vector<HeldMessage> heldMessages;
// Made before the application object: only written out once Qt is half made.
std::string noDisplayLine;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Without a platform plugin nothing of the window can run; Qt would abort
        // next. Only async-signal-safe steps from here: Qt is half made.
        [[maybe_unused]] const ssize_t written =
            ::write(STDERR_FILENO, noDisplayLine.data(), noDisplayLine.size());
        ::_exit(2);
    }
    heldMessages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

QuindleApplication::QuindleApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name only: a display name set here would be appended by the platform to the
    // caption of every window ("Configure — Quindle"); each window carries its own.
    setApplicationName(QStringLiteral("Quindle"));
}

std::unique_ptr<QuindleApplication> QuindleApplication::Start(int& argc, char** argv) {
    noDisplayLine = TranslatedUtf8({kNoDisplayMessage, {}}) + "\n";
    const QtMessageHandler previous = qInstallMessageHandler(&HoldMessage);
    auto application = std::make_unique<QuindleApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& message : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        qt_message_output(message.type, context, message.text);
    }
    // Before the first window, so that every text is made in the user's language.
    LoadTranslations(TranslationsFolderOf(ProgramFile()));
    return application;
}

bool QuindleApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (notifier_) {
            ReportApplicationError(*notifier_, error);
        }
    }
    return false;
}

}  // namespace quindle
