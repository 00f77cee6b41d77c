// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/html_help_engine.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "help/engine/help_window.h"
#include "help/engine/html_help_commands.h"

namespace quindle::help::engine {
namespace {

struct OpenWindow {
    std::string file;
    QPointer<HelpWindow> window;
};

std::vector<OpenWindow>& OpenWindows() {
    static std::vector<OpenWindow> windows;
    return windows;
}

// "<file> ::/<topic>" -> the file and "/<topic>"; a file alone has no topic.
std::pair<std::string, std::string> SplitFileAndTopic(const std::string& argument) {
    const size_t colons = argument.rfind("::");
    if (colons == std::string::npos) {
        return {argument, {}};
    }
    std::string file = argument.substr(0, colons);
    while (!file.empty() && file.back() == ' ') {
        file.pop_back();
    }
    return {file, argument.substr(colons + 2)};
}

std::string CanonicalPath(const std::string& file) {
    std::error_code error;
    const auto canonical = std::filesystem::weakly_canonical(file, error);
    return error ? file : canonical.string();
}

// The owner only when it is one of this application's windows.
QWidget* OwnerWindow(uintptr_t owner) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (reinterpret_cast<uintptr_t>(window) == owner) {
            return window;
        }
    }
    return nullptr;
}

// A modal dialog blocks every window but its own; help asked for while one is open
// belongs to it, so that it can be read and clicked.
QWidget* ParentFor(uintptr_t owner) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : OwnerWindow(owner);
}

HelpWindow* WindowFor(uintptr_t owner, const std::string& file) {
    const std::string key = CanonicalPath(file);
    auto& windows = OpenWindows();
    std::erase_if(windows, [](const OpenWindow& open) { return open.window.isNull(); });
    QWidget* parent = ParentFor(owner);
    for (const OpenWindow& open : windows) {
        if (open.file == key) {
            if (parent && open.window->parentWidget() != parent) {
                open.window->setParent(parent, open.window->windowFlags());
            }
            return open.window;
        }
    }
    std::unique_ptr<ChmFile> chm = ChmFile::Open(key);
    if (!chm) {
        return nullptr;
    }
    auto* window = new HelpWindow(std::move(chm), parent);
    windows.push_back({key, window});
    return window;
}

void CloseAll() {
    // Deleted at once: the engine may be unloaded right after this.
    for (const OpenWindow& open : std::exchange(OpenWindows(), {})) {
        delete open.window.data();
    }
}

bool OnApplicationThread() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

uintptr_t HtmlHelp(uintptr_t owner, const char* file, unsigned command, uintptr_t data) {
    if (!OnApplicationThread()) {
        return 0;
    }
    if (command == kCloseAll) {
        CloseAll();
        return 0;
    }
    if (!file || (command != kDisplayTopic && command != kDisplayToc && command != kDisplayIndex &&
                  command != kHelpContext)) {
        return 0;
    }
    const auto [path, topic] = SplitFileAndTopic(file);
    HelpWindow* window = WindowFor(owner, path);
    if (!window) {
        return 0;
    }
    switch (command) {
        case kDisplayTopic:
            topic.empty() ? window->ShowDefaultTopic() : window->ShowTopic(topic);
            break;
        case kDisplayToc:
            window->ShowContents();
            break;
        case kDisplayIndex:
            window->ShowIndex(data ? reinterpret_cast<const char*>(data) : "");
            break;
        case kHelpContext:
            // An unmapped number still opens the help, at its first page.
            if (!window->ShowContext(static_cast<uint32_t>(data))) {
                window->ShowDefaultTopic();
            }
            break;
    }
    return reinterpret_cast<uintptr_t>(window);
}

}  // namespace quindle::help::engine
