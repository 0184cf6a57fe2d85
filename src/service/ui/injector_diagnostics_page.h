#pragma once
// The injector diagnostics page (TabSheet10): a toggle button per gas injector, live copies of the
// petrol and gas injection times, and the exit button. Each press sends the whole injector mask;
// leaving warns when injectors are still off.

#include "session/ui/page.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace orventa::live {
struct DashboardView;
}

namespace orventa::service::ui {

class InjectorDiagnosticsPage : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    // Switches injector 1..8 off or back on (the whole mask goes to the controller) and says whether
    // it is now off; nothing for a number out of range.
    using ToggleFunction = std::function<std::optional<bool>(int injector)>;
    explicit InjectorDiagnosticsPage(ToggleFunction toggle, QWidget *parent = nullptr);

    locale::PageId pageId() const override { return locale::PageId::InjectorDiagnostics; }
    // Shows one live frame's copies of the injection times.
    void showLiveFrame(const live::DashboardView &view) override;

    // The captions again from the message table, each by its present state, and the first
    // switch's tip (language change).
    void retranslate() override;

    // The question asked on leaving while injectors are off ("Uwaga wtryskiwacz(e) 2 5 ..."); none
    // when every injector is on.
    std::optional<QString> LeaveWarning() const;
    // The numbers of the injectors switched off, "2 5"; empty when none is.
    QString OffInjectors() const;

    // Asked on leaving with injectors off; true for Yes. Defaults to a message box.
    std::function<bool(const QString &text)> AskYesNo;

public slots:
    void ButtonWClick(int injector);
    void ButtonExitDiagClick();

signals:
    // Leaving was confirmed (or nothing was off): the main window hides the map page and shows the
    // advanced page.
    void leavePage();
    // An injector was switched off or on.
    void injectorsChanged();

private:
    std::array<QPushButton *, 8> ButtonW{};
    std::array<QLineEdit *, 8> EditB_Diag{};
    std::array<QLineEdit *, 8> EditG_Diag{};
    QGroupBox *GroupBoxDiagBenz = nullptr;
    QGroupBox *GroupBoxDiagLPG = nullptr;
    QPushButton *ButtonExitDiag = nullptr;

    void showState(int injector, bool off);

    ToggleFunction toggle_;
    std::array<bool, 8> off_{};
};

} // namespace orventa::service::ui
