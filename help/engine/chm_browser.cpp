// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "help/engine/chm_browser.h"

#include <QDesktopServices>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "help/engine/readable_colour.h"

namespace quindle::help::engine {
namespace {

const QString kScheme = QStringLiteral("chm");

bool IsOutsideLink(const QUrl& url) {
    static const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                         QStringLiteral("mailto"), QStringLiteral("ftp")};
    return kSchemes.contains(url.scheme().toLower());
}

QString DecodeHtml(const QByteArray& data) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::Latin1);
    }
    return decoder.decode(data);
}

// The pages' own colours suit a light page. On a dark one, the headings take the
// palette's link colour and the shaded cells the palette's alternate base, each made
// readable on the page where the palette's own choice is not.
QString DarkPageRules(const QPalette& palette) {
    if (!IsDark(palette)) {
        return {};
    }
    const QColor page = palette.color(QPalette::Base);
    const QColor heading = ReadableOn(page, palette.color(QPalette::Link));
    const QColor shaded = palette.color(QPalette::AlternateBase);
    return QStringLiteral(
               "\nh1, h2 { color: %1; }\nth, .note { background-color: %2; color: %3; }\n")
        .arg(heading.name(), shaded.name(),
             ReadableOn(shaded, palette.color(QPalette::Text)).name());
}

// The size of a picture as the document holds it (after its first layout, a pixmap).
QSize PictureSize(const QVariant& data) {
    switch (data.typeId()) {
        case QMetaType::QPixmap:
            return data.value<QPixmap>().size();
        case QMetaType::QImage:
            return data.value<QImage>().size();
        default:
            return QImage::fromData(data.toByteArray()).size();
    }
}

}  // namespace

QUrl TopicUrl(const std::string& topic) {
    QUrl url;
    url.setScheme(kScheme);
    const QString text = QString::fromStdString(topic);
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    QString path = hash < 0 ? text : text.left(hash);
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    url.setPath(path);
    if (hash >= 0) {
        url.setFragment(text.mid(hash + 1));
    }
    return url;
}

ChmBrowser::ChmBrowser(const ChmFile& file, QWidget* parent) : QTextBrowser(parent), file_(file) {
    openExternal = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setOpenLinks(false);
    // A page is only read: fitting its pictures to the page is no step to undo.
    document()->setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { FollowLink(link); });
}

QUrl ChmBrowser::Resolve(const QUrl& name) const {
    return name.isRelative() ? page_.resolved(name) : name;
}

void ChmBrowser::FollowLink(const QUrl& link) {
    const QUrl target = Resolve(link);
    if (target.scheme() == kScheme) {
        setSource(target);
    } else if (IsOutsideLink(target) && openExternal) {
        openExternal(target);
    }
    // Any other link (a script, a local file) is not followed.
}

void ChmBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    const QUrl target = Resolve(name);
    page_ = target.adjusted(QUrl::RemoveFragment);
    QTextBrowser::doSetSource(target, type);
    FitPictures();
}

void ChmBrowser::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    FitPictures();
}

void ChmBrowser::FitPictures() {
    // The body's margin (the style sheet's 8 px) and the document's stay beside it.
    constexpr qreal kBodyMargins = 2 * 8;
    const qreal room = viewport()->width() - 2 * document()->documentMargin() - kBodyMargins;
    if (room <= 0) {
        return;
    }
    struct Picture {
        int position;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                pictures.push_back({it.fragment().position(), format.toImageFormat()});
            }
        }
    }
    for (auto& [position, format] : pictures) {
        const QVariant data =
            document()->resource(QTextDocument::ImageResource, QUrl(format.name()));
        const QSize natural = PictureSize(data);
        if (natural.isEmpty()) {
            continue;
        }
        const qreal width = std::min<qreal>(natural.width(), room);
        if (format.hasProperty(QTextFormat::ImageWidth) && qFuzzyCompare(format.width(), width)) {
            continue;
        }
        format.setWidth(width);
        format.setHeight(natural.height() * width / natural.width());
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

QVariant ChmBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = Resolve(name);
    // A non-null empty answer: QTextDocument would otherwise try the local disk.
    std::optional<std::string> content;
    if (url.scheme() == kScheme) {
        content = file_.Read(url.path(QUrl::FullyDecoded).toStdString());
    }
    const QByteArray data = content ? QByteArray::fromStdString(*content) : QByteArray("");
    if (type == QTextDocument::HtmlResource) {
        return content ? DecodeHtml(data) : tr("<p>This page is not in the help file.</p>");
    }
    if (type == QTextDocument::StyleSheetResource) {
        return DecodeHtml(data) + DarkPageRules(palette());
    }
    return data;
}

}  // namespace quindle::help::engine
