// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

#include "help/engine/chm_file.h"

namespace quindle::help::engine {

// The address of a topic inside the help file: "chm:/folder/page.htm#part".
QUrl TopicUrl(const std::string& topic);

// Shows pages of a help file. Everything it loads (pages, images, style sheets) comes
// from inside the file, never from the disk or the network; outside links (web, mail)
// go to the desktop's handler; QTextBrowser runs no scripts.
class ChmBrowser final : public QTextBrowser {
    // Its texts in the user's language, under the name the translators see.
    Q_DECLARE_TR_FUNCTIONS(quindle::help::engine::ChmBrowser)

  public:
    ChmBrowser(const ChmFile& file, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

    // Opens web and mail links; the desktop's browser by default.
    std::function<void(const QUrl&)> openExternal;

  protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Pictures wider than the page are drawn as wide as the page, as a web page's are
    // with max-width 100%: the page then scrolls only down.
    void FitPictures();
    void FollowLink(const QUrl& link);
    QUrl Resolve(const QUrl& name) const;

    const ChmFile& file_;
    QUrl page_;
};

}  // namespace quindle::help::engine
