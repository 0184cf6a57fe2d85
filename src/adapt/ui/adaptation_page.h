#pragma once
// The adaptation page (TabSheet5): the red instruction memo, START / PRZERWIJ, the overall progress
// ProgressAd, the round tachometer ObrotomierzAd with its panel and the eight result boxes of
// GroupBoxAd. The page owns the procedure's state machine and its one wizard timer (named after the
// step's timer, with the step's interval); the main window hands it the status panel's thin progress
// bar and answers its signals (live poll on or off, status panel refresh, parameter page texts).

#include "adapt/adaptation.h"
#include "params/parameter_file.h"
#include "session/ui/page.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace orventa::session {
class ControllerSession;
}
namespace orventa::live::ui {
class DialGauge;
}

namespace orventa::adapt::ui {

class AdaptationPage : public QWidget, public session::ui::Page, private TAdaptationDisplay {
    Q_OBJECT
public:
    explicit AdaptationPage(session::ControllerSession &session, QWidget *parent = nullptr);
    ~AdaptationPage() override;
    locale::PageId pageId() const override { return locale::PageId::Adaptation; }
    // The start button and the prompt in the language chosen: "abort" while a run goes on.
    void retranslate() override;
    // The tachometer and its readout follow every live frame, before START too: the fitter holds
    // the engine speed by them.
    void showLiveFrame(const live::DashboardView &view) override;

    // In the order of TResultBox.
    std::array<QLineEdit *, kResultBoxCount> ResultBoxes{};
    // The wizard timer of the current step.
    QTimer WizardTimer;

    const TAdaptation &Machine() const { return machine_; }
    // ProgressBar1 of the status panel: the progress inside a step.
    void SetStepProgressBar(QProgressBar *bar);

    // The page is being left after the fitter said Yes: a running procedure is aborted as by the button.
    void LeavePage();
    // The main window closes: every wizard timer stops, nothing is shown.
    void StopAdaptation();

public slots:
    void ButtonRozpocznijAutoClick();
    // One firing of the wizard timer.
    void WizardTimerTick();

signals:
    // START without an answering controller: the window shows "Brak połączenia".
    void noConnection();
    // A wizard tick polled the live words: the status panel follows them.
    void liveRefreshed();
    // The procedure typed a text into a parameter page box, or picked an item; the word is written.
    void parameterTextChanged(orventa::params::FieldId field, const QString &text);
    void parameterItemChanged(orventa::params::FieldId field, int item);
    void mapCellsChanged();
    void bandsChanged();

private:
    QTextEdit *MemoAutoadaptacja = nullptr;
    QPushButton *ButtonRozpocznijAuto = nullptr;
    QLabel *LabelPostepAd = nullptr;
    QProgressBar *ProgressAd = nullptr;
    live::ui::DialGauge *ObrotomierzAd = nullptr;
    QLineEdit *EditObrotomierzAd = nullptr;
    QGroupBox *GroupBoxAd = nullptr;

    void syncTimer();

    // TAdaptationDisplay
    void ShowMemo(std::string_view text) override;
    void ShowResult(TResultBox box, std::string_view text) override;
    void ShowCaption(std::string_view text) override;
    void ShowOverallProgress(int position) override;
    void ShowStepProgress(int position, int maximum) override;
    void ShowLive(int rpm) override;
    // The session rests the live poll and stops autodetection while a run lasts.
    void SetLivePoll(bool) override {}
    void StopAutoconnect() override {}
    void ShowParameterText(params::FieldId field, std::string_view text) override;
    void ShowParameterItem(params::FieldId field, int item) override;
    void ShowMapCells() override { emit mapCellsChanged(); }
    void ShowBands() override { emit bandsChanged(); }

    // The run's end goes to the workshop library: its results and what it changed.
    void recordRun();

    session::ControllerSession &session_;
    const TAdaptation &machine_; // the session's calibration, read for its state
    // The image and maps when the running procedure started; nullopt while none runs.
    std::optional<params::TParameterFileBytes> runBefore_;
    QPointer<QProgressBar> stepBar_;
};

} // namespace orventa::adapt::ui
