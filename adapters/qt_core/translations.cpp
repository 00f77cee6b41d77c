// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "adapters/qt_core/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <utility>
#include <vector>

#include "base/program_paths.h"

namespace quindle {

namespace {

// Alive as long as the process: an application object keeps only pointers to them.
struct LoadedTranslations {
    bool loaded = false;
    std::vector<std::unique_ptr<QTranslator>> translators;
    const QCoreApplication* installedIn = nullptr;
};

LoadedTranslations& Loaded() {
    static LoadedTranslations loaded;
    return loaded;
}

void Load(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder)) {
        Loaded().translators.push_back(std::move(translator));
    }  // else English, or a language without a translation
}

}  // namespace

QString TranslationsFolderOf(const std::string& programFile) {
    return QString::fromStdString(ProgramDirectoryOf(programFile)) + QStringLiteral("translations");
}

void LoadTranslations(const QString& folder) {
    LoadedTranslations& loaded = Loaded();
    if (!std::exchange(loaded.loaded, true)) {
        Load(QStringLiteral("quindle"), folder);
        Load(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // Loaded for the command line before the window's application object existed.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && loaded.installedIn != application) {
        loaded.installedIn = application;
        for (const auto& translator : loaded.translators) {
            QCoreApplication::installTranslator(translator.get());
        }
    }
}

QString TranslatedIn(const char* context, const char* text) {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::translate(context, text);
    }
    // Newest first, as an application object looks them up.
    const auto& translators = Loaded().translators;
    for (auto it = translators.rbegin(); it != translators.rend(); ++it) {
        QString translation = (*it)->translate(context, text);
        if (!translation.isNull()) {
            return translation;
        }
    }
    return QString::fromUtf8(text);
}

}  // namespace quindle
