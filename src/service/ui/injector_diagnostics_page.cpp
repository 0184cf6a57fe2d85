/*
 * Holds the on/off state of eight injectors in off_ and shows it through button captions and
 * colours. A press runs through ButtonWClick to the toggle callback, and the state that comes
 * back, not the press itself, decides what showState stores and draws. The leave warning, the list
 * of off injectors and the redraw after a language switch read that same array. Live injection
 * times arrive separately through showLiveFrame and leave it untouched.
 */
#include "service/ui/injector_diagnostics_page.h"

#include "live/dashboard_model.h"
#include "live/ui/field_text.h"
#include "live/ui/palette_contrast.h"
#include "live/ui/readings_page.h"
#include "service/injector_mask.h"
#include "text/message_table.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orventa::service::ui {

namespace {

// The caption colour of an injector that works: red, lightened on a dark palette until it reads on
// the button.
QColor workingRed(const QWidget *button) {
    const QColor face = QApplication::palette(button).color(QPalette::Button);
    return live::ui::isDark(face) ? live::ui::readableOn(QColor(Qt::red), face) : QColor(Qt::red);
}

} // namespace

InjectorDiagnosticsPage::InjectorDiagnosticsPage(ToggleFunction toggle, QWidget *parent)
    : QWidget(parent), toggle_(std::move(toggle)) {
    auto *switches = new QGroupBox(QStringLiteral("Wylaczenie Wtrysku GAZOWEGO"), this);
    // retranslate() finds the group by this object name, so a change here alone would stop the
    // first button's tip from being refreshed.
    switches->setObjectName(QStringLiteral("GroupBoxWylaczenie"));
    auto *grid = new QGridLayout(switches);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPixelSize(13);
    buttonFont.setBold(true);
    // Injector numbers run from 1 and array indexes from 0: i = 0 builds ButtonW1 and its press
    // calls ButtonWClick(1). The starting caption and red match off_, which begins all false.
    for (int i = 0; i < 8; ++i) {
        auto *button = new QPushButton(QStringLiteral("Wlaczony"), switches);
        button->setObjectName(QStringLiteral("ButtonW%1").arg(i + 1));
        button->setFont(buttonFont);
        button->setMinimumHeight(40); // as wide as its caption: eight fit an 800-pixel window
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, workingRed(button));
        button->setPalette(pal);
        auto *label = new QLabel(QStringLiteral("%1").arg(i + 1), switches);
        label->setAlignment(Qt::AlignCenter);
        QFont lf = label->font();
        lf.setBold(true);
        lf.setPointSizeF(lf.pointSizeF() + 2);
        label->setFont(lf);
        label->setBuddy(button);
        grid->addWidget(label, 0, i);
        grid->addWidget(button, 1, i);
        ButtonW[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { ButtonWClick(i + 1); });
    }
    ButtonW[0]->setToolTip(switches->title());

    GroupBoxDiagBenz =
        live::ui::makeCylinderGroup(QStringLiteral("GroupBoxDiagBenz"), QStringLiteral("Czas Wtrysku Benz."),
                                    QStringLiteral("EditB"), QStringLiteral("_Diag"), EditB_Diag, this);
    GroupBoxDiagLPG =
        live::ui::makeCylinderGroup(QStringLiteral("GroupBoxDiagLPG"), QStringLiteral("Czas Wtrysku LPG"),
                                    QStringLiteral("EditG"), QStringLiteral("_Diag"), EditG_Diag, this);
    GroupBoxDiagBenz->setProperty("languageName", QStringLiteral("GroupBoxInjBenz_Diag"));
    GroupBoxDiagLPG->setProperty("languageName", QStringLiteral("GroupBoxOdczytyLPGInj_Diag"));

    ButtonExitDiag = new QPushButton(QStringLiteral("Wyjscie"), this);
    ButtonExitDiag->setObjectName(QStringLiteral("ButtonExitDiag"));
    ButtonExitDiag->setMinimumSize(120, 34);
    connect(ButtonExitDiag, &QPushButton::clicked, this, &InjectorDiagnosticsPage::ButtonExitDiagClick);

    auto *times = new QHBoxLayout;
    times->addWidget(GroupBoxDiagBenz, 1);
    times->addWidget(GroupBoxDiagLPG, 1);
    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(ButtonExitDiag);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(12);
    page->addWidget(switches);
    page->addLayout(times);
    page->addStretch(1);
    page->addLayout(exitRow);

    // Anything but Yes counts as a refusal, so dismissing the box keeps the page open.
    AskYesNo = [this](const QString &question) {
        return QMessageBox::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
}

// The field arrays have eight entries, so kCylinderCount must not exceed 8.
void InjectorDiagnosticsPage::showLiveFrame(const live::DashboardView &v) {
    for (int i = 0; i < live::kCylinderCount; ++i) {
        live::ui::setFieldText(EditB_Diag[i], v.EditB[i]);
        live::ui::setFieldText(EditG_Diag[i], v.EditG[i]);
    }
}

// Expects 1..8 and does not check it; injector 3 lands in off_[2]. The stored state is what
// retranslate() later redraws from.
void InjectorDiagnosticsPage::showState(int injector, bool off) {
    off_[injector - 1] = off;
    const TInjectorButton state = InjectorButtonState(off, text::ProgramMessages());
    QPushButton *button = ButtonW[injector - 1];
    button->setText(QString::fromStdString(state.Caption));
    // This copy may still hold the red of an earlier call, so the off colour comes from the
    // application palette; taken from the copy, it would stay red.
    QPalette pal = button->palette();
    // Red while the injector works; off in the palette's own button text (readable on a dark one).
    pal.setColor(QPalette::ButtonText,
                 state.Red ? workingRed(button) : QApplication::palette(button).color(QPalette::ButtonText));
    button->setPalette(pal);
}

void InjectorDiagnosticsPage::retranslate() {
    for (int k = 1; k <= 8; ++k)
        showState(k, off_[k - 1]);
    // The tip copies the title as it stands now, so the group's title has to be translated before
    // this runs.
    if (auto *switches = findChild<QGroupBox *>(QStringLiteral("GroupBoxWylaczenie")))
        ButtonW[0]->setToolTip(switches->title());
}

void InjectorDiagnosticsPage::ButtonWClick(int injector) {
    // Tests whether there is an answer, not its value: false means the injector is on again and
    // must still be shown. With no callback or no answer, nothing changes. The signal follows
    // showState, so a directly connected slot already sees the new state in OffInjectors().
    if (const auto off = toggle_ ? toggle_(injector) : std::nullopt) {
        showState(injector, *off);
        emit injectorsChanged();
    }
}

std::optional<QString> InjectorDiagnosticsPage::LeaveWarning() const {
    if (const auto warning = InjectorsOffWarningText(off_, text::ProgramMessages()))
        return QString::fromStdString(*warning);
    return std::nullopt;
}

QString InjectorDiagnosticsPage::OffInjectors() const {
    QStringList numbers;
    for (int k = 1; k <= 8; ++k)
        if (off_[k - 1])
            numbers << QString::number(k);
    return numbers.join(QLatin1Char(' '));
}

void InjectorDiagnosticsPage::ButtonExitDiagClick() {
    // With injectors off and no AskYesNo set, the page stays open. Leaving does not switch
    // anything back on or clear off_.
    if (const auto warning = LeaveWarning()) {
        if (!AskYesNo || !AskYesNo(*warning))
            return;
    }
    emit leavePage();
}

} // namespace orventa::service::ui
