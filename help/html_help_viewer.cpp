// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/html_help_viewer.h"

#include <filesystem>
#include <system_error>

namespace quindle::help {

std::vector<std::string> THtmlHelpViewer::GetHelpStrings(const std::string& keyword) {
    return {viewerName_ + ": " + keyword};
}

void THtmlHelpViewer::ShowTableOfContents() {
    const std::string file = ResolveHelpFile({});
    if (!file.empty()) {
        engine_(Owner(), file.c_str(), kDisplayToc, 0);
    }
}

void THtmlHelpViewer::ShowHelp(const std::string& keyword) {
    const std::string file = ResolveHelpFile({});
    if (!file.empty()) {
        engine_(Owner(), file.c_str(), kDisplayIndex, reinterpret_cast<uintptr_t>(keyword.c_str()));
    }
}

void THtmlHelpViewer::SoftShutDown() {
    engine_(0, nullptr, kCloseAll, 0);
}

void THtmlHelpViewer::ShutDown() {
    SoftShutDown();
    helpManager_.reset();
    system_.SetWinHelpTester(nullptr);
}

void THtmlHelpViewer::DisplayTopic(const std::string& topic) {
    const std::string file = ResolveHelpFile({});
    if (!file.empty()) {
        const std::string target = file + " ::/" + topic + ".htm";
        engine_(Owner(), target.c_str(), kDisplayTopic, 0);
    }
}

void THtmlHelpViewer::DisplayHelpByContext(int context, const std::string& fileName) {
    const std::string file = ResolveHelpFile(fileName);
    if (!file.empty()) {
        // The engine takes the context number as the 32-bit value it was given.
        engine_(Owner(), file.c_str(), kHelpContext,
                static_cast<uintptr_t>(static_cast<uint32_t>(context)));
    }
}

std::string THtmlHelpViewer::ResolveHelpFile(const std::string& fileName) const {
    std::string file = fileName.empty() && helpManager_ ? helpManager_->GetHelpFile() : fileName;
    if (file.empty()) {
        file = system_.HelpFile();
    }
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error) ? file : std::string();
}

}  // namespace quindle::help
