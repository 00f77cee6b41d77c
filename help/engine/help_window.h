// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "help/engine/chm_file.h"

class QLineEdit;
class QUrl;
class QListWidget;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace quindle::help::engine {

class ChmBrowser;

// One help file's window: its contents and index beside the page.
class HelpWindow final : public QWidget {
    // Its texts in the user's language, under the name the translators see.
    Q_DECLARE_TR_FUNCTIONS(quindle::help::engine::HelpWindow)

  public:
    // owner: the window that owns this one, or null.
    HelpWindow(std::unique_ptr<ChmFile> file, QWidget* owner);
    ~HelpWindow() override;

    void ShowTopic(const std::string& topic);
    void ShowDefaultTopic();
    void ShowContents();
    void ShowIndex(const std::string& keyword);
    // False when the context number is not mapped in the file.
    bool ShowContext(uint32_t context);

    ChmBrowser& Browser() { return *browser_; }
    QTreeWidget& Contents() { return *contents_; }
    QListWidget& Index() { return *index_; }
    QLineEdit& IndexKeyword() { return *keyword_; }

  private:
    // The page beside the contents: as wide as it is comfortable to read, and no
    // narrower than still readable.
    static constexpr int kPageWidth = 540;
    static constexpr int kNarrowestPage = 260;
    static constexpr int kNarrowest = 480;

    QWidget* MakeIndexPage();
    void FillContents();
    void FillIndex();
    void SelectFirstIndexMatch(const QString& keyword);
    int ContentsWidth() const;
    void PlaceBesideOwner();
    void SelectContentsEntry(const QUrl& source);
    void Present();

    std::unique_ptr<ChmFile> file_;
    QSplitter* splitter_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* keyword_;
    QListWidget* index_;
    ChmBrowser* browser_;
};

}  // namespace quindle::help::engine
