/*
 * Runs the file commands of the parameter menu: it picks a path, hands it to the session and
 * reports the outcome. Dialogs, error box, question and clock are replaceable function members, so
 * the command flow itself does not depend on the toolkit's windows. A failed session call leads to
 * ShowFileError and false, a successful one to FileDone and true. Saving first asks about values
 * the last read left unconfirmed; opening has a variant that loads into the controller and one
 * that only views.
 */
#include "params/ui/parameter_file_commands.h"

#include "text/product_texts.h"

#include "params/parameter_file.h"
#include "session/controller_session.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace orventa::params::ui {

namespace {

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// One filter, "*.secp", whose pattern also matches the date-suffixed names ("auto1.secp2005-03-07").
QString fileFilter() {
    return QStringLiteral("*.secp (*secp*)");
}

// The dialog is titled as the menu item that opened it, in the language chosen.
QString runDialog(QWidget *parent, const QString &folder, QFileDialog::AcceptMode mode, const char *item,
                  const QString &fallback) {
    // The menu action is found by its object name below `parent`; with no parent or no such action
    // the fallback title is used.
    const auto *action = parent ? parent->findChild<QAction *>(QString::fromLatin1(item)) : nullptr;
    QString title = action ? action->text() : fallback;
    // Menu texts mark their shortcut letter with '&', which a window title would show: "&Zapisz"
    // becomes "Zapisz".
    title.remove(QLatin1Char('&'));
    QFileDialog dialog(parent, title, folder, fileFilter());
    dialog.setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("SaveDialog1")
                                                         : QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(mode);
    // Saving must accept a name that does not exist yet, while opening must refuse one.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The length is passed explicitly, so the constant need not end in a null character.
    dialog.setDefaultSuffix(QString::fromLatin1(kParameterFileExtension.data(),
                                                static_cast<int>(kParameterFileExtension.size())));
    // Cancel and an empty selection both give an empty string, which the callers take as "do
    // nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

std::filesystem::path toPath(const QString &file) {
    return std::filesystem::path(file.toStdString());
}

} // namespace

// Being a QObject child of `window`, the object is deleted with it. The defaults set here capture
// `this` and may be replaced afterwards, but ChooseOpenFile, ChooseSaveFile, ShowFileError and Now
// are called without a test, so they must stay callable.
ParameterFileCommands::ParameterFileCommands(session::ControllerSession &session, QWidget *window,
                                             QString workingFolder)
    : QObject(window), session_(session), window_(window), workingFolder_(std::move(workingFolder)) {
    setObjectName(QStringLiteral("ParameterFileCommands"));
    ChooseOpenFile = [this](const QString &folder) {
        return runDialog(window_, folder, QFileDialog::AcceptOpen, "OdczytajParametryCTRLO1",
                         QStringLiteral("Odczytaj Parametry"));
    };
    ChooseSaveFile = [this](const QString &folder) {
        return runDialog(window_, folder, QFileDialog::AcceptSave, "ZapiszParametryCTRLS1",
                         QStringLiteral("Zapisz Parametry"));
    };
    ShowFileError = [this] {
        const text::TMessageTable &m = session_.Messages();
        QMessageBox::critical(window_, qs(m.MessageText(text::MessageKey::MsgErrorShort)),
                              qs(m.MessageText(text::MessageKey::MsgFileError)),
                              QMessageBox::Ok | QMessageBox::Cancel);
    };
    AskSaveUnconfirmed = [this](const QString &text, const QString &title) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, window_);
        // Pressing Enter must not save doubtful values by accident, and closing the box also
        // counts as not saving.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
}

// Only builds the path below the working folder; whether the folder exists is for the caller to
// test.
QString ParameterFileCommands::ParameterFolder() const {
    return QDir(workingFolder_)
        .filePath(QString::fromLatin1(kParameterFolder.data(), static_cast<int>(kParameterFolder.size())));
}

namespace {
bool isFolder(const QString &path) {
    // QDir takes an empty path as the current directory, which exists, so an unset LastFolder has
    // to be ruled out first.
    return !path.isEmpty() && QDir(path).exists();
}
} // namespace

bool ParameterFileCommands::ZapiszParametryCTRLS1Click() {
    // Values the last read could not confirm are the ones the program held before it, not
    // necessarily the controller's: a file of them must not pass for the controller's settings.
    const session::TUnconfirmedItems &unconfirmed = session_.Unconfirmed();
    if (!unconfirmed.Empty()) {
        // One total over the five kinds of item: 2 words, 1 axis entry and 3 cells, with no bands
        // or records, are reported as 6.
        const auto count = unconfirmed.Words.size() + unconfirmed.Axis.size() + unconfirmed.Cells.size() +
                           unconfirmed.Bands.size() + unconfirmed.Records.size();
        const QString text = QString::fromStdString(
                                 locale::ProductMessageText(locale::ProductMessage::SaveUnconfirmedQuestion))
                                 .arg(count);
        const QString title =
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::IncompleteReadTitle));
        // With no question installed the save is refused, so unconfirmed values are not written
        // without consent.
        if (!AskSaveUnconfirmed || !AskSaveUnconfirmed(text, title))
            return false;
    }
    const auto folder = EnsureParameterFolder(toPath(workingFolder_));
    // An existing LastFolder wins, then the parameter folder, and the working folder serves when
    // EnsureParameterFolder returned nothing.
    const QString start = isFolder(LastFolder) ? LastFolder : folder ? qs(folder->string()) : workingFolder_;
    const QString chosen = ChooseSaveFile(start);
    if (chosen.isEmpty())
        return false;
    // A file that cannot be created is reported: the fitter must not believe the settings are kept.
    std::filesystem::path written;
    // The session reports the path it wrote in `written`; as a date is appended to the name,
    // FileDone must get this path and not `chosen`.
    if (session_.SaveParameterFile(WithParameterExtension(toPath(chosen)), LocaleShortDate(Now()),
                                   &written) != FileStatus::Ok) {
        ShowFileError();
        return false;
    }
    if (FileDone)
        FileDone(qs(written.string()),
                 QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ParametersSaved)));
    return true;
}

// Callable with a path from any source, since no dialog is involved. FileDone runs only after
// success, so a file that failed is not reported as used.
bool ParameterFileCommands::LoadFile(const QString &path) {
    if (session_.LoadParameterFile(toPath(path)) != FileStatus::Ok) {
        ShowFileError();
        return false;
    }
    if (FileDone)
        FileDone(path, QString::fromStdString(
                           locale::ProductMessageText(locale::ProductMessage::ParametersWrittenFromFile)));
    return true;
}

// Same flow as LoadFile, but through the session's viewing call and with its own message.
bool ParameterFileCommands::ViewFile(const QString &path) {
    if (session_.ViewParameterFile(toPath(path)) != FileStatus::Ok) {
        ShowFileError();
        return false;
    }
    if (FileDone)
        FileDone(path, QString::fromStdString(
                           locale::ProductMessageText(locale::ProductMessage::ParametersViewedFromFile)));
    return true;
}

void ParameterFileCommands::OdczytajParametryCTRLO1Click() {
    // Opening only tests for the parameter folder, whereas saving calls EnsureParameterFolder
    // first.
    const QString chosen = ChooseOpenFile(isFolder(LastFolder)          ? LastFolder
                                          : isFolder(ParameterFolder()) ? ParameterFolder()
                                                                        : workingFolder_);
    if (!chosen.isEmpty())
        LoadFile(chosen);
}

void ParameterFileCommands::Odczytajparametrybezwlstero1Click() {
    const QString chosen = ChooseOpenFile(isFolder(LastFolder)          ? LastFolder
                                          : isFolder(ParameterFolder()) ? ParameterFolder()
                                                                        : workingFolder_);
    if (!chosen.isEmpty())
        ViewFile(chosen);
}

} // namespace orventa::params::ui
