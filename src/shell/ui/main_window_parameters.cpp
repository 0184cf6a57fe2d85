// The main window's wiring of the parameter pages, the parameter files, the car data dialog, the
// working time and the factory reset into the frame.
#include "shell/ui/main_window.h"

#include "live/ui/readings_page.h"
#include "live/ui/status_panel.h"
#include "params/parameter_catalogue.h"
#include "params/ui/factory_page.h"
#include "params/ui/parameter_display_adapter.h"
#include "params/ui/parameter_file_commands.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"
#include "params/ui/unconfirmed_values.h"
#include "platform/data_paths.h"
#include "service/ui/car_data_dialog.h"
#include "service/ui/working_time_box.h"
#include "session/ui/session_notifier.h"
#include "text/product_texts.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>

namespace orventa::shell::ui {

using text::MessageKey;

namespace {

QString productText(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

QString msg(MessageKey key) {
    return QString::fromStdString(text::ProgramMessages().MessageText(key));
}
} // namespace

void MainWindow::buildParameterPages() {
    parameterPages_ = new params::ui::ParameterPages(*session_, *notifier_, this);
    params::ui::ParameterPageHooks &hooks = parameterPages_->Hooks;
    hooks.ShowInformation = [this](const QString &text, const QString &title) {
        ShowInformation(text, title);
    };
    hooks.ShowPage = [this](locale::PageId page) { ShowPage(page); };
    using session::ui::SessionNotifier;
    connect(notifier_, &SessionNotifier::mapKindChanged, this, [this](const params::TMapKindState &state) {
        // A map page whose tab goes (an undo, a read, a file) hands over to the map page that comes,
        // or, with no map, to the advanced page where the map kind is chosen: never to whatever tab
        // happens to follow.
        const bool onMap =
            pages_->isCurrent(locale::PageId::RpmLoadMap) || pages_->isCurrent(locale::PageId::InjectionMap);
        const bool mapStays = (pages_->isCurrent(locale::PageId::RpmLoadMap) && state.RpmLoadMapTab) ||
                              (pages_->isCurrent(locale::PageId::InjectionMap) && state.InjectionMapTab);
        if (onMap && !mapStays) {
            const locale::PageId next = state.RpmLoadMapTab     ? locale::PageId::RpmLoadMap
                                        : state.InjectionMapTab ? locale::PageId::InjectionMap
                                                                : locale::PageId::AdvancedParameters;
            pages_->setPageVisible(next, true);
            pages_->show(next);
        }
        pages_->setPageVisible(locale::PageId::RpmLoadMap, state.RpmLoadMapTab);
        pages_->setPageVisible(locale::PageId::InjectionMap, state.InjectionMapTab);
        if (QAction *item = MenuItem("Mapa1"))
            item->setEnabled(state.RpmLoadMapTab);
        if (QAction *item = MenuItem("MapaInj1"))
            item->setEnabled(state.InjectionMapTab);
    });
    connect(notifier_, &SessionNotifier::lambdaTypeChanged, this,
            [this](int probe, int item, bool setVisibility) {
                applyLambdaRanges();
                // Whether or not a controller sends live frames, "Odlaczona" hides the probe's gauges.
                readings_->showProbeType(
                    probe, item, setVisibility,
                    QString::fromStdString(session_->Messages().MessageText(text::MessageKey::MsgNone)));
                if (setVisibility)
                    panel_->showProbe(probe, item != 0);
            });

    carDataDialog_ = new service::ui::CarDataDialog(*session_, this);
    parameterDisplay_ = std::make_unique<params::ui::ParameterDisplayAdapter>(*parameterPages_);
    parameterDisplay_->Next = this;
    parameterDisplay_->CarDialog = carDataDialog_;
    parameterDisplay_->Unconfirmed = &session_->Unconfirmed();
    // Every full read of the window is checked before the fitter sees its values; the read's own
    // clean replies count as the first of each item's two.
    session_->SetConfirmFullReads(true);
    session_->SetCountFirstReplies(true);
    // The last step of a full read while the car record was never saved. Declining closes the
    // window after the read has returned, through the normal closing steps.
    parameterDisplay_->CarDataNotSavedPrompt = [this] {
        carDataDialog_->CarDataNotSavedPrompt(
            [this](const QString &text, const QString &title) { return AskYesNo && AskYesNo(text, title); },
            [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
    };
    session_->SetDisplay(parameterDisplay_.get());

    parameterFiles_ = new params::ui::ParameterFileCommands(
        *session_, this, QString::fromStdString(platform::ParameterHome(QDir::currentPath().toStdString())));
}

void MainWindow::ShowWorkingTime() {
    service::ui::OdczytajCzasPracy1Click(*session_, this,
                                         [this](const QString &text) { ShowInformation(text, QString()); });
}

QString FactoryResetQuestionText(const QString &question) {
    return question + QStringLiteral("\n\n") + productText(locale::ProductMessage::FactoryResetExplanation);
}

QMessageBox *FactoryResetQuestionBox(QWidget *parent, const QString &text, const QString &title) {
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("FactoryResetQuestion"));
    box->addButton(productText(locale::ProductMessage::FactoryResetSaveFirst), QMessageBox::AcceptRole)
        ->setObjectName(QStringLiteral("SaveFirstButton"));
    box->addButton(QMessageBox::Yes);
    box->setDefaultButton(box->addButton(QMessageBox::No));
    box->setEscapeButton(QMessageBox::No);
    return box;
}

bool MainWindow::Ask(text::MessageKey question, text::MessageKey caption) {
    if (question == MessageKey::MsgResetQuestion && resetConfirmed_)
        return true;
    return ask(question, caption);
}

// The factory reset: the question (No by default, with the offer to save a file first), the factory
// values, word 53, the read back and the refresh.
void MainWindow::ResetToFactorySettings() {
    const ResetAnswer answer = AskFactoryReset(FactoryResetQuestionText(msg(MessageKey::MsgResetQuestion)),
                                               msg(MessageKey::MsgResetCaption));
    if (answer == ResetAnswer::No)
        return;
    if (answer == ResetAnswer::SaveFirst && !parameterFiles_->ZapiszParametryCTRLS1Click())
        return; // the file was not written: nothing is reset
    resetConfirmed_ = true;
    const bool reset = session_->FactoryReset();
    resetConfirmed_ = false;
    if (reset) {
        statusBar()->showMessage(productText(locale::ProductMessage::FactoryResetDone), 10000);
        applyLambdaRanges();
        showUnansweredItems();
    }
}

// Items the last full read could not confirm show no value: the fitter is told which, by the names
// the screens give them.
void MainWindow::showUnansweredItems() {
    const session::TUnconfirmedItems &unconfirmed = session_->Unconfirmed();
    if (unconfirmed.Empty() || !ShowInformation)
        return;
    const std::vector<std::string> items = session::UnconfirmedItemNames(
        unconfirmed, session_->Maps(), [this](int word) { return parameterCaption(word); });
    QStringList names;
    for (std::size_t i = 0; i < items.size() && i < 20; ++i)
        names << QString::fromStdString(items[i]);
    if (items.size() > 20)
        names << productText(locale::ProductMessage::IncompleteReadMore).arg(items.size() - 20);
    // Why the check gave up, when it did before asking every item.
    const session::TReadCheck &check = session_->LastCheck();
    QString heading = productText(locale::ProductMessage::IncompleteReadText);
    if (check.Stopped)
        heading = productText(locale::ProductMessage::ReadCheckStopped) + QStringLiteral("\n") + heading;
    else if (check.Failing && !check.Silent)
        heading = productText(locale::ProductMessage::ReadCheckFailingLine) + QStringLiteral("\n") + heading;
    else if (check.TimedOut && !check.Silent)
        heading =
            productText(locale::ProductMessage::ReadCheckTimedOut).arg(session::kCheckTimeLimitMs / 1000) +
            QStringLiteral("\n") + heading;
    ShowInformation(QStringLiteral("%1\n%2\n\n%3")
                        .arg(heading, names.join(QStringLiteral(", ")),
                             productText(locale::ProductMessage::IncompleteReadAdvice)),
                    productText(locale::ProductMessage::IncompleteReadTitle));
}

// The caption of the control that shows a parameter word, as the pages show it now.
std::string MainWindow::parameterCaption(int word) const {
    const auto &catalogue = params::ParameterCatalogue();
    if (word < 0 || word >= static_cast<int>(catalogue.size()))
        return {};
    return params::ui::ControlCaption(
        {parameterPages_->Basic, parameterPages_->Advanced, parameterPages_->Factory},
        catalogue[static_cast<std::size_t>(word)].Editor);
}

} // namespace orventa::shell::ui
