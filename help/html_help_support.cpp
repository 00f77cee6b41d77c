// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/html_help_support.h"

#include <dlfcn.h>

#include <exception>
#include <memory>

#include "base/program_paths.h"

namespace quindle::help {
namespace {

// The module's state, from start-up to shut-down.
struct HtmlHelpModule {
    void* library = nullptr;
    HtmlHelpFunction entry = nullptr;
    HelpSystem* system = nullptr;
    std::shared_ptr<THtmlHelpViewer> viewer;
    std::shared_ptr<THtmlHelpSelector> selector;
    std::shared_ptr<THtmlHelpTester> tester;
};

HtmlHelpModule& Module() {
    static HtmlHelpModule module;
    return module;
}

void UnloadLibrary(HtmlHelpModule& module) {
    if (module.library) {
        dlclose(module.library);
        module.library = nullptr;
    }
}

// Creates the viewer, selector and tester and installs them; false when that fails.
bool RegisterViewer(HtmlHelpModule& module, HelpSystem& system) {
    try {
        module.viewer = std::make_shared<THtmlHelpViewer>(module.entry, "HtmlHelp", system);
        module.selector = std::make_shared<THtmlHelpSelector>(module.viewer);
        module.tester = std::make_shared<THtmlHelpTester>();
        module.viewer->SetHelpManager(system.RegisterViewer(module.viewer));
        system.SetWinHelpTester(module.tester);
        system.SetHelpSelector(module.selector);
        module.system = &system;
        return true;
    } catch (const std::exception&) {
        module.viewer.reset();
        module.selector.reset();
        module.tester.reset();
        return false;
    }
}

}  // namespace

void HtmlHelpStartupWith(HtmlHelpFunction entry, HelpSystem& system) {
    HtmlHelpModule& module = Module();
    module.entry = entry;
    if (!entry || !RegisterViewer(module, system)) {
        module.entry = nullptr;
        UnloadLibrary(module);
    }
}

void HtmlHelpStartupFrom(const std::string& enginePath, HelpSystem& system) {
    HtmlHelpModule& module = Module();
    module.entry = nullptr;
    module.library = dlopen(enginePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.library) {
        return;
    }
    HtmlHelpStartupWith(reinterpret_cast<HtmlHelpFunction>(dlsym(module.library, "HtmlHelpA")),
                        system);
}

void HtmlHelpStartup() {
    HtmlHelpStartupFrom(ProgramDirectoryOf(ProgramFile()) + kHtmlHelpEngineFile,
                        HelpSystem::Instance());
}

void HtmlHelpShutdown() {
    HtmlHelpModule& module = Module();
    if (module.entry) {
        if (const auto manager = module.viewer->GetHelpManager()) {
            HtmlHelpCloseAll();
            manager->Release(module.viewer->ViewerNumber());
            module.viewer->SetHelpManager(nullptr);
        }
        // A viewer that already let go of its manager is still registered; it must not
        // outlive the engine it calls.
        module.system->ReleaseViewer(module.viewer->ViewerNumber());
        // The help system keeps none of this module's parts once the engine is gone.
        if (module.system->GetWinHelpTester() == module.tester) {
            module.system->SetWinHelpTester(nullptr);
        }
        module.system->SetHelpSelector(nullptr);
        module.tester.reset();
        module.selector.reset();
        module.viewer.reset();
        module.entry = nullptr;
        module.system = nullptr;
        UnloadLibrary(module);
    }
}

bool HtmlHelpAvailable() {
    return Module().entry != nullptr;
}

void HtmlHelpCloseAll() {
    if (HtmlHelpAvailable()) {
        Module().entry(0, nullptr, kCloseAll, 0);
    }
}

}  // namespace quindle::help
