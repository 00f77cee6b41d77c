// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tfrm_main.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <limits>
#include <utility>

#include "base/program_paths.h"
#include "core/application_error.h"
#include "core/run_controller.h"
#include "core/settings_file.h"
#include "help/engine/readable_colour.h"
#include "help/help_system.h"
#include "help/html_help_support.h"
#include "platform/shell.h"
#include "ui/accessible_values.h"
#include "ui/options/font_zoom.h"
#include "ui/options/window_settings.h"
#include "ui/qt_progress_view.h"
#include "ui/scale_label.h"
#include "ui/views/run_views.h"
#include "ui_tfrm_main.h"

// Resources of a static library are registered by hand, outside any namespace.
static void RegisterToolbarPictures() {
    Q_INIT_RESOURCE(quindle_icons);
}

namespace quindle {

namespace {

constexpr int kClientWidth = 219;
constexpr int kPanelGap = 10;
// The pixel height the window's text was laid out for (at the desktop's standard font).
constexpr int kDesignTextPixels = 11;

// A Wayland client can neither place its window nor learn where it is.
bool PlatformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// ReadSettings hands this back for a position that was never saved.
constexpr int32_t kNoPosition = std::numeric_limits<int32_t>::min();

QFont SansAtPixels(qreal pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(pixels));  // down: the text keeps its room
    return font;
}

int Bottom(const QWidget& widget) {
    return widget.y() + widget.height();
}

// The hint is longer than any text of a run, for which the status line was made: it is
// drawn in the semi-condensed face the dialog uses, at the largest size up to the
// window's own that keeps it on the line whole.
QFont FontThatFits(const QLabel& label, const QFont& standard, const QString& text) {
    QFont font = standard;
    font.setStretch(QFont::SemiCondensed);
    const int room = label.contentsRect().width();
    for (int pixels = QFontInfo(standard).pixelSize(); pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) {
            break;
        }
    }
    return font;
}

}  // namespace

TfrmMain::TfrmMain(const MainWindowDeps& deps, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TfrmMain>()), deps_(deps) {
    ui_->setupUi(this);
    zoom_ = DesktopFontZoom();
    ZoomChildren(*this, zoom_);
    // A fixed border with only a close box in the title bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ApplyFonts();
    ApplyIcons();
    SetFooterColour(true);
    ui_->CopyRightPanel->installEventFilter(this);
    SetUpKeyboard();
    DescribeForScreenReaders();
    SetUpViews();

    // A run (Start) and the modal dialog (Configure) each run a loop of their own for as
    // long as they last: they start from the event loop once the click has returned, so
    // that a mouse click, a key and a screen reader's action (whose caller waits for the
    // answer) all return at once. Still on this thread, and still one click at a time.
    auto* clicks = new QObject(this);
    clicks->setObjectName(QString::fromLatin1(kToolbarClicksName));
    // A click that the window's closing overtook does nothing.
    const auto unlessClosed = [this](void (TfrmMain::*handler)()) {
        return [this, handler] {
            if (isVisible()) {
                (this->*handler)();
            }
        };
    };
    connect(ui_->StartBtn, &QAction::triggered, clicks, unlessClosed(&TfrmMain::StartBtnClick),
            Qt::QueuedConnection);
    connect(ui_->ConfigBtn, &QAction::triggered, clicks, unlessClosed(&TfrmMain::ConfigBtnClick),
            Qt::QueuedConnection);
    connect(ui_->ViewLogBtn, &QAction::triggered, this, &TfrmMain::ViewLogBtnClick);
    connect(ui_->HelpBtn, &QAction::triggered, this, &TfrmMain::HelpBtnClick);
    FormCreate();
}

// The window opens with its first command in focus (Configure when no test is on). The
// toolbar shows its buttons only once laid out, which it is made to do first.
void TfrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || std::exchange(focusGiven_, true)) {
        return;
    }
    ui_->TBToolbar1->layout()->activate();
    (ui_->StartBtn->isEnabled() ? StartButton() : *ui_->TBToolbar1->widgetForAction(ui_->ConfigBtn))
        .setFocus(Qt::OtherFocusReason);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::ApplyFonts() {
    setFont(SansAtPixels(kDesignTextPixels * zoom_));
    for (QLabel* scale : {ui_->DownMaxLbl, ui_->Label1, ui_->UpMaxLbl, ui_->Label5}) {
        scale->setFont(SansAtPixels(8 * zoom_));
    }
    ui_->Label3->setFont(SansAtPixels(9 * zoom_));
    ui_->Label6->setFont(SansAtPixels(9 * zoom_));
    FitToolbarButtons();
}

// The platform's sans is wider than the font the toolbar was laid out for: the four
// buttons share the toolbar's width in proportion to their captions, or the last
// ones would move behind the toolbar's extension arrow.
void TfrmMain::FitToolbarButtons() {
    QToolBar& toolbar = *ui_->TBToolbar1;
    const QStyle& style = *toolbar.style();
    const QList<QAction*> actions = toolbar.actions();
    const QFontMetrics metrics(toolbar.font());
    int captions = 0;
    for (const QAction* action : actions) {
        captions += metrics.horizontalAdvance(action->text());
    }
    const int margin = style.pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, &toolbar) +
                       style.pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &toolbar);
    const int spacing = style.pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, &toolbar);
    // The toolbar is as tall as a caption under its icon needs, descenders included.
    const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &toolbar);
    const int buttonHeight = toolbar.iconSize().height() + 4 + metrics.height() + 2 * frame;
    toolbar.setFixedHeight(std::max(toolbar.height(), buttonHeight + 2 * margin));
    const auto count = static_cast<int>(actions.size());
    const int room = toolbar.width() - 2 * margin - spacing * (count - 1) - captions;
    const int slack = count > 0 ? room / count : 0;
    for (QAction* action : actions) {
        toolbar.widgetForAction(action)->setFixedWidth(metrics.horizontalAdvance(action->text()) +
                                                       slack);
    }
}

void TfrmMain::ApplyIcons() {
    RegisterToolbarPictures();
    ui_->ConfigBtn->setIcon(QIcon(QStringLiteral(":/icons/configure.png")));
    ui_->StartBtn->setIcon(QIcon(QStringLiteral(":/icons/start.png")));
    ui_->HelpBtn->setIcon(QIcon(QStringLiteral(":/icons/help.png")));
    ui_->ViewLogBtn->setIcon(QIcon(QStringLiteral(":/icons/view_log.png")));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quindle.png")));
}

// Blue under the mouse, navy after, on a light window; on a dark one the palette's link
// colours, made readable where the palette's own are not.
void TfrmMain::SetFooterColour(bool lit) {
    footerLit_ = lit;
    const QPalette& window = palette();
    const QColor colour =
        help::engine::IsDark(window)
            ? help::engine::ReadableOn(window.color(QPalette::Window),
                                       window.color(lit ? QPalette::Link : QPalette::LinkVisited))
            : QColor(0, 0, lit ? 255 : 128);
    QPalette footer = ui_->CopyRightPanel->palette();
    footer.setColor(QPalette::WindowText, colour);
    ui_->CopyRightPanel->setPalette(footer);
}

void TfrmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        SetFooterColour(footerLit_);
    }
    QWidget::changeEvent(event);
}

QWidget& TfrmMain::StartButton() const {
    return *ui_->TBToolbar1->widgetForAction(ui_->StartBtn);
}

// Tab goes Start/Stop, Configure, View Log, Help, the two result panels, the footer;
// Space and Enter press the focused one (a panel opens its Details). The toolbar's
// buttons take no focus of their own.
void TfrmMain::SetUpKeyboard() {
    QWidget* previous = nullptr;
    for (QAction* action : ui_->TBToolbar1->actions()) {
        QWidget* button = ui_->TBToolbar1->widgetForAction(action);
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
        if (previous) {
            setTabOrder(previous, button);
        }
        previous = button;
    }
    for (QWidget* next :
         std::initializer_list<QWidget*>{ui_->DownGroup, ui_->UpGroup, ui_->CopyRightPanel}) {
        next->setFocusPolicy(Qt::TabFocus);
        setTabOrder(previous, next);
        previous = next;
    }
}

void TfrmMain::DescribeForScreenReaders() {
    // The status and the results are read out as they appear (see accessible_values.h).
    DescribeByValue(*ui_->lblStatus, tr("Status"), tr("No test has run yet"),
                    QAccessible::Notification);
    DescribeByValue(*ui_->TestTimeLbl, tr("Seconds left"), tr("No test running"));
    const QString notMeasured = tr("not measured yet");
    DescribeByValue(*ui_->lblKbpsDown, tr("Downstream bit rate"), notMeasured,
                    QAccessible::Notification);
    DescribeByValue(*ui_->lblKBsDown, tr("Downstream byte rate"), notMeasured,
                    QAccessible::Notification);
    DescribeByValue(*ui_->lblKbpsUp, tr("Upstream bit rate"), notMeasured,
                    QAccessible::Notification);
    DescribeByValue(*ui_->lblKBsUp, tr("Upstream byte rate"), notMeasured,
                    QAccessible::Notification);
    DescribeByValue(*ui_->DownSpeedBar, tr("Downstream speed bar"));
    DescribeByValue(*ui_->UpSpeedBar, tr("Upstream speed bar"));
    ui_->ProgressBar->setAccessibleName(tr("Progress of the test"));
    PaceValueChanges(*ui_->ProgressBar);
    for (QLabel* scale : {ui_->DownMaxLbl, ui_->UpMaxLbl}) {
        scale->setAccessibleDescription(tr("Full scale of the speed bar, in kbps"));
    }
    for (QLabel* bottom : {ui_->Label1, ui_->Label5}) {
        bottom->setAccessibleDescription(tr("Bottom of the speed bar's scale"));
    }
    for (QLabel* unit : {ui_->Label3, ui_->Label6}) {
        unit->setAccessibleDescription(tr("Unit of the speed bar"));
    }
    DescribeResultPanel(*ui_->DownGroup, *ui_->lblKbpsDown, *ui_->lblKBsDown);
    DescribeResultPanel(*ui_->UpGroup, *ui_->lblKbpsUp, *ui_->lblKBsUp);
    ui_->CopyRightPanel->setAccessibleDescription(tr("Opens the maker's web site"));
    // The toolbar's own button for the commands it has no room for shows only an arrow.
    if (auto* more =
            ui_->TBToolbar1->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(tr("More commands"));
    }
}

void TfrmMain::FormCreate() {
    auto& help = help::HelpSystem::Instance();
    help.SetHelpFile(ProgramDirectoryOf(deps_.programFile) + "quindle.chm");
    help.SetOwnerWindow(reinterpret_cast<uintptr_t>(this));
    LoadOptions(true);
}

void TfrmMain::LoadOptions(bool applyPosition) {
    const WindowPosition saved =
        deps_.settings.ReadSettings(TestSettings, {kNoPosition, kNoPosition});
    ShapeWindow();
    if (applyPosition) {
        PlaceWindow(saved.left, saved.top);
    }
}

void TfrmMain::ShapeWindow() {
    SetSpeedBarScale(*ui_->UpSpeedBar, TestSettings.MaxKbps);
    ShowFullScale(*ui_->UpMaxLbl, TestSettings.MaxKbps);
    SetSpeedBarScale(*ui_->DownSpeedBar, TestSettings.MaxKbps);
    ShowFullScale(*ui_->DownMaxLbl, TestSettings.MaxKbps);
    ClearText(*ui_->TestTimeLbl);

    ui_->DownGroup->setVisible(TestSettings.DoDownloadTest);
    ui_->UpGroup->setVisible(TestSettings.DoUploadTest);
    const int footer = ui_->CopyRightPanel->height();
    if (TestSettings.DoDownloadTest && TestSettings.DoUploadTest) {
        ui_->UpGroup->move(ui_->UpGroup->x(), Bottom(*ui_->DownGroup) + Zoomed(kPanelGap, zoom_));
        SetClientHeight(Bottom(*ui_->UpGroup) + footer + Zoomed(kPanelGap, zoom_));
    } else {
        if (!TestSettings.DoDownloadTest) {
            ui_->UpGroup->move(ui_->UpGroup->x(), ui_->DownGroup->y());
        }
        SetClientHeight(Bottom(*ui_->DownGroup) + footer + Zoomed(kPanelGap, zoom_));
    }
    ui_->StartBtn->setEnabled(TestSettings.DoDownloadTest || TestSettings.DoUploadTest);
    ShowIdleHint();
}

// A first start, or settings with which no test can run, would otherwise leave the
// window blank with nothing that says where to begin. Once a test can run the hint goes;
// the texts a run left stay as they were.
void TfrmMain::ShowIdleHint() {
    const bool canRun = SomeTestCanRun(TestSettings, static_cast<bool>(deps_.downloadSize));
    // Where the panels would be, the first steps say more than the status line has room for.
    ui_->lblFirstSteps->setVisible(!canRun && !TestSettings.DoDownloadTest &&
                                   !TestSettings.DoUploadTest);
    if (canRun) {
        ClearIdleHint();
        return;
    }
    const QString hint = tr(kConfigureHintText);
    ui_->lblStatus->setFont(FontThatFits(*ui_->lblStatus, font(), hint));
    ui_->lblStatus->setText(hint);
}

// The status line takes the window's font again: the narrower face is the hint's alone.
void TfrmMain::ClearIdleHint() {
    if (ui_->lblStatus->text() == tr(kConfigureHintText)) {
        ui_->lblStatus->setFont(QFont());
        ClearText(*ui_->lblStatus);
    }
}

void TfrmMain::SetClientHeight(int height) {
    setFixedSize(Zoomed(kClientWidth, zoom_), height);
    ui_->CopyRightPanel->move(0, height - ui_->CopyRightPanel->height());
}

void TfrmMain::PlaceWindow(int32_t savedLeft, int32_t savedTop) {
    if (!PlatformPlacesWindows()) {
        return;  // the compositor puts the window where it likes
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = frameGeometry().size();
    const int centredLeft = screen.x() + (screen.width() - outer.width()) / 2;
    const int centredTop = screen.y() + (screen.height() - outer.height()) / 2;
    int left = savedLeft == kNoPosition ? centredLeft : savedLeft;
    int top = savedTop == kNoPosition ? centredTop : savedTop;
    // A position saved on a screen that is gone (or at a larger resolution) would
    // hide the window: it must at least show the middle of its title bar.
    const QPoint titleMiddle(left + outer.width() / 2, top + 8);
    if (!QGuiApplication::screenAt(titleMiddle)) {
        left = centredLeft;
        top = centredTop;
    }
    move(left, top);
}

void TfrmMain::ConfigBtnClick() {
    if (state_ != State::Idle || closeWhenIdle_ || !optionsDialog_) {
        return;
    }
    if (optionsDialog_->exec() == QDialog::Accepted) {
        LoadOptions(false);
    }
}

void TfrmMain::HelpBtnClick() {
    help::HelpSystem::Instance().ContextHelp(kHelpContext);
}

void TfrmMain::CopyRightPanelClick() {
    deps_.shell.Open("open", kHomeAddress, "", "", 0);
}

void TfrmMain::CopyRightPanelMouseMove() {
    SetFooterColour(true);
}

void TfrmMain::FormMouseMove() {
    SetFooterColour(false);
}

void TfrmMain::FormKeyDown(int key) {
    // F1 works during a run too, while the Help button is disabled.
    if (key == Qt::Key_F1) {
        HelpBtnClick();
    }
}

void TfrmMain::FormClose() {
    help::HtmlHelpCloseAll();
    views_->CloseAll();
    if (!PlatformPlacesWindows()) {
        return;  // x() and y() there are no position: the saved one stays
    }
    try {
        deps_.settings.WriteWindowPosition(x(), y());
    } catch (const SettingsWriteError& error) {
        ReportApplicationError(deps_.notifier, error);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (state_ != State::Idle) {
        // The run is still on the stack: stop it without the cancel box and close
        // once it has returned, so the test can delete its partial remote file.
        closeWhenIdle_ = true;
        if (state_ == State::Running) {
            StopRun(false);
        }
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        FormKeyDown(event->key());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmMain::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

bool TfrmMain::ActivatedByKey(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == ui_->CopyRightPanel && (enter || key == Qt::Key_Space)) {
        CopyRightPanelClick();
        return true;
    }
    // A tool button answers Space by itself; Enter presses it too.
    if (auto* button = qobject_cast<QAbstractButton*>(watched); button && enter) {
        button->click();
        return true;
    }
    return false;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (ActivatedByKey(watched, event) || OpenedViewFromPanel(watched, event)) {
        return true;
    }
    if (watched == ui_->CopyRightPanel) {
        // The footer shows its focus as a link does, underlined.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            QFont font = ui_->CopyRightPanel->font();
            font.setUnderline(event->type() == QEvent::FocusIn);
            ui_->CopyRightPanel->setFont(font);
        }
        if (event->type() == QEvent::MouseMove) {
            CopyRightPanelMouseMove();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            CopyRightPanelClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quindle
