// The main window's memory between runs (port, geometry, folders, recent files), opening a parameter
// file or a datalog by name (command line, drop, recent files) and the About box.
#include "shell/ui/main_window.h"

#include "shell/ui/menu_mnemonics.h"
#include "text/product_texts.h"

#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "params/ui/parameter_file_commands.h"
#include "platform/data_paths.h"
#include "shell/ui/remembered_settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

namespace orventa::shell::ui {

using Folder = RememberedSettings::Folder;

namespace {
QString productText(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}
} // namespace

// Only the file name decides, never the content or the folders above it, and lower-casing makes
// AUTO1.SECP count too. The parameter test runs first, so a name such as auto1.secp.csv is a
// parameter file.
FileKind KindOfFile(const QString &path) {
    const QString name = QFileInfo(path).fileName().toLower();
    // Saved parameter files carry the date after the extension: auto1.secp2005-03-07.
    if (name.contains(QLatin1String(".secp")))
        return FileKind::ParameterFile;
    // Unlike .secp, this must end the name: log.csv.bak is Unknown.
    if (name.endsWith(QLatin1String(".csv")))
        return FileKind::Datalog;
    return FileKind::Unknown;
}

// Call this after the parameter files, the replay, the recorder and the session exist, as all four
// are used here without a null check. Each later change is written to the settings as it happens,
// through the callbacks set below, except the window's shape and the port, which have their own
// methods.
void MainWindow::buildRememberedSettings() {
    RememberedSettings settings;
    // Qt matches saved tool bars by object name, so the tool bars must be built and named before
    // the state is restored.
    restoreGeometry(settings.WindowGeometry());
    restoreState(settings.WindowState());
    // A negative index means no port to restore, and the session keeps the one it has.
    if (const int port = settings.LastPortIndex(); port >= 0)
        session_->SetPortName(link::PortNameForIndex(port));
    parameterFiles_->LastFolder = settings.LastFolder(Folder::ParameterFiles);
    replay_->LastFolder = settings.LastFolder(Folder::Datalogs);
    recorder_->LastFolder = replay_->LastFolder;
    // Recording and replay share the last datalog folder.
    recorder_->FolderChosen = [this](const QString &folder) {
        RememberedSettings().SetLastFolder(Folder::Datalogs, folder);
        recorder_->LastFolder = folder;
        replay_->LastFolder = folder;
    };

    // The callback learns what was done with the file only from the message text in done, which it
    // also shows in the status bar.
    parameterFiles_->FileDone = [this](const QString &path, const QString &done) {
        RememberedSettings remembered;
        remembered.AddRecentFile(path);
        remembered.SetLastFolder(Folder::ParameterFiles, QFileInfo(path).absolutePath());
        parameterFiles_->LastFolder = QFileInfo(path).absolutePath();
        // Both values go in with one arg call, so a percent sign in the path is not taken for a
        // placeholder.
        statusBar()->showMessage(QStringLiteral("%1 %2").arg(done, QDir::toNativeSeparators(path)), 15000);
        // A file shown for viewing names itself in the title; saving keeps the name, loading it
        // into the controller makes the controller's settings the ones shown.
        const bool viewed = done == QString::fromStdString(locale::ProductMessageText(
                                        locale::ProductMessage::ParametersViewedFromFile));
        // These comparisons need exactly the text the file commands pass on. With any other text
        // neither flag is set and viewedFile_ stays as it was.
        const bool written = done == QString::fromStdString(locale::ProductMessageText(
                                         locale::ProductMessage::ParametersWrittenFromFile));
        if (viewed)
            viewedFile_ = QFileInfo(path).fileName();
        else if (written)
            viewedFile_.clear();
        showTitle(titleBase_);
    };
    recorder_->Recorded = [](const QString &file) { RememberedSettings().AddRecentFile(file); };
    // This is a second slot on the same signal. Qt runs slots in the order they were connected, so
    // the one from buildDatalog has already put the session into replay.
    connect(replay_, &datalog::ui::ReplayController::started, this, [this] {
        RememberedSettings remembered;
        remembered.AddRecentFile(replay_->File());
        remembered.SetLastFolder(Folder::Datalogs, QFileInfo(replay_->File()).absolutePath());
        replay_->LastFolder = QFileInfo(replay_->File()).absolutePath();
        recorder_->LastFolder = replay_->LastFolder;
        statusBar()->showMessage(
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ReplayStarted))
                .arg(QDir::toNativeSeparators(replay_->File())),
            15000);
    });

    // The list is filled at each opening of the menu, so it needs no update when a file is added.
    if (auto *recent = Menu("OstatniePliki1"))
        connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentFiles(*recent); });
    setAcceptDrops(true);
}

// Clearing deletes the actions this menu made last time, so the numbered object names do not pile
// up.
void MainWindow::fillRecentFiles(QMenu &menu) {
    menu.clear();
    const QStringList files = RememberedSettings().RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString file = files[i];
        // The number is filled in first and the name last, so a percent sign in a file name stays
        // as it is. The first entry reads "&1 auto1.secp".
        QAction *item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        item->setObjectName(QStringLiteral("OstatniPlik%1").arg(i + 1));
        item->setStatusTip(QDir::toNativeSeparators(file));
        item->setToolTip(item->statusTip());
        connect(item, &QAction::triggered, this, [this, file] { OpenFile(file); });
    }
    if (files.isEmpty())
        menu.addAction(
                QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::RecentFilesNone)))
            ->setEnabled(false);
    AssignMnemonics(menu);
}

QStringList MainWindow::RecentFiles() const {
    return RememberedSettings().RecentFiles();
}

void MainWindow::rememberWindow() {
    RememberedSettings().SetWindow(saveGeometry(), saveState());
}

// A negative index stored here makes the next start leave the session's port alone.
void MainWindow::rememberPort(int index) {
    RememberedSettings().SetLastPortIndex(index);
}

// Returns false for a missing path, a folder (even one named x.csv) or an unknown kind, each after
// a message; otherwise the result comes from the viewer or the replay.
bool MainWindow::OpenFile(const QString &path) {
    if (!QFileInfo(path).isFile()) {
        ShowInformation(productText(locale::ProductMessage::NoSuchFile).arg(QDir::toNativeSeparators(path)),
                        QString());
        return false;
    }
    switch (KindOfFile(path)) {
    case FileKind::ParameterFile:
        // A running replay ends before the parameter file is shown, and it stays closed even if
        // viewing then fails.
        if (replay_->Active())
            replay_->Close();
        return parameterFiles_->ViewFile(path);
    case FileKind::Datalog:
        return replay_->Open(path);
    case FileKind::Unknown:
        break;
    }
    ShowInformation(productText(locale::ProductMessage::UnknownFileKind).arg(QDir::toNativeSeparators(path)),
                    QString());
    return false;
}

namespace {
QString droppedFile(const QMimeData *data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && KindOfFile(url.toLocalFile()) != FileKind::Unknown)
            return url.toLocalFile();
    return {};
}
} // namespace

// Qt delivers the drop only if the drag was accepted here.
void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    // The path is copied now because the event and its data are gone when the timer fires.
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has finished: loading may ask questions of its own.
    QTimer::singleShot(0, this, [this, file] { OpenFile(file); });
}

QString AboutText() {
    QStringList folders;
    for (const auto &f : platform::DataFolders(platform::ProcessDataEnvironment()))
        folders << QDir::toNativeSeparators(QString::fromStdString(f.string()));
    // This object is made only to learn where the settings are kept; nothing is read or written
    // through it.
    const QString config = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orventa"),
                                     QStringLiteral("orventa"))
                               .fileName();
    using locale::ProductMessage;
    const QString version = QApplication::applicationVersion().isEmpty() ? QStringLiteral("?")
                                                                         : QApplication::applicationVersion();
    auto line = [](ProductMessage m) { return productText(m).toHtmlEscaped(); };
    // One arg call fills all eight places, so percent signs in folder names do no harm. The build
    // line gives the day this source was compiled, then the Qt version it was compiled with and
    // the one running, which may differ.
    return QStringLiteral("<h3>ORVENTA Service %1</h3><p>%2</p><p>%3<br>%4</p><p>%5</p><p>%6<br>%7<br>%8</p>")
        .arg(version, line(ProductMessage::AboutDescription), line(ProductMessage::AboutVersion).arg(version),
             line(ProductMessage::AboutBuild)
                 .arg(QStringLiteral(__DATE__), QStringLiteral(QT_VERSION_STR),
                      QString::fromLatin1(qVersion())),
             line(ProductMessage::AboutCopyright),
             line(ProductMessage::AboutWorkingFolder).arg(QDir::toNativeSeparators(QDir::currentPath())),
             line(ProductMessage::AboutDataFolders).arg(folders.join(QStringLiteral("; "))),
             line(ProductMessage::AboutSettings).arg(QDir::toNativeSeparators(config)));
}

// The box is modal, so WatchPorts returns early and leaves the port alone until it is closed.
void MainWindow::ShowAbout() {
    QMessageBox box(QMessageBox::Information,
                    QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::AboutTitle)),
                    AboutText(), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("OProgramie"));
    box.setTextFormat(Qt::RichText);
    box.exec();
}

} // namespace orventa::shell::ui
