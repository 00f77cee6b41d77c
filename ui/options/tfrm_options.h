#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

class QLineEdit;

namespace Ui {
class TfrmOptions;
}

namespace quindle {

class Notifier;
class SettingsFile;

// The Configure dialog. Each showing fills it from TestSettings; OK stores the boxes in
// TestSettings and the settings file and ends with Accepted; Cancel, Esc and the close
// box end with Rejected and change nothing.
class TfrmOptions : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kHelpContext = 1000;
    // The warning when OK had to leave the password out of the file (no usable key).
    static constexpr const char* kPasswordLeftOutText =
        "The FTP password was not saved: the key file that protects it cannot be used (it "
        "must be a private file of your own). Without a password the upload test is "
        "skipped.";

    TfrmOptions(SettingsFile& settings, Notifier& notifier, QWidget* parent);
    ~TfrmOptions() override;

    void setVisible(bool visible) override;

  signals:
    // F1 in the dialog: help on the dialog's topic.
    void HelpRequested(int context);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PairLabelsWithBoxes();
    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();
    void StoreBoxesInTestSettings();
    void WarnPasswordLeftOut();
    void ShowNumber(QLineEdit* box, int32_t value);

    // A digits-only box and the most characters the user may type into it.
    struct NumberBox {
        QLineEdit* box = nullptr;
        int typedLength = 0;
    };

    std::unique_ptr<Ui::TfrmOptions> ui_;
    SettingsFile& settings_;
    Notifier& notifier_;
    std::array<NumberBox, 4> numberBoxes_;
    bool toldPasswordLeftOut_ = false;
};

}  // namespace quindle
