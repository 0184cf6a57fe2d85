// The main window's language files and window-size layouts: the "Jezyk" and "Rozdzielczosc" menus
// and the start-up size.
#include "shell/ui/main_window.h"

#include "adapt/ui/adaptation_page.h"
#include "live/ui/status_panel.h"
#include "locale/ui/language_switcher.h"
#include "locale/ui/window_layouts.h"
#include "params/ui/parameter_pages.h"
#include "service/ui/car_data_dialog.h"
#include "service/ui/injector_diagnostics_page.h"
#include "session/ui/session_notifier.h"

#include "platform/data_paths.h"

#include <QDir>
#include <QMenu>

namespace orventa::shell::ui {

void MainWindow::buildLocale() {
    languages_ = new locale::ui::LanguageSwitcher(this, session_->Messages(), *notifier_);
    languages_->ShowInformation = [this](const QString &text, const QString &title) {
        ShowInformation(text, title);
    };
    connect(notifier_, &session::ui::SessionNotifier::choiceTextsChanged, carDataDialog_,
            &service::ui::CarDataDialog::RetranslateChoices);
    // jezyk.txt and rozdz.txt beside the parameter files when the program starts in the home folder
    // (from the desktop menu); the language files are still looked for in the working folder first.
    const std::filesystem::path working = QDir::currentPath().toStdString();
    const std::filesystem::path settings = platform::SettingsHome(working, {"jezyk.txt", "rozdz.txt"});
    if (settings != working) {
        languages_->DataDirectories.insert(languages_->DataDirectories.begin(), working / "lang");
        languages_->StartDirectory = settings;
    }
    languages_->ConnectMenu();
    layouts_ = new locale::ui::WindowLayouts(this, mainPage_);
    layouts_->StartDirectory = languages_->StartDirectory;
    connect(notifier_, &session::ui::SessionNotifier::pagesRelayoutWanted, layouts_,
            &locale::ui::WindowLayouts::LayOutPages);
    if (auto *sizes = Menu("Rozdzielczo1"))
        layouts_->ConnectMenu(*sizes, panel_);
    resize(1024, 768); // the design size, kept when rozdz.txt names no size
    layouts_->StartUpSize();
}

} // namespace orventa::shell::ui
