#pragma once
// The "Plik" menu: load a parameter file into the controller ("Odczytaj Parametry"), load one only
// to show it ("Odczytaj parametry bez sterownika") and save the image and maps ("Zapisz
// Parametry"), with their file dialogs in the folder "parametry" of the working folder.

#include <QObject>
#include <QString>
#include <ctime>
#include <functional>

class QWidget;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::params::ui {

class ParameterFileCommands : public QObject {
    Q_OBJECT
public:
    // `workingFolder` is the folder that was current at start-up.
    ParameterFileCommands(session::ControllerSession &session, QWidget *window, QString workingFolder);

    // The file dialogs, given the folder to start in; an empty result is Cancel. Defaults: the
    // toolkit's open and save dialogs with the filter "*.secp" and the default extension "secp".
    std::function<QString(const QString &folder)> ChooseOpenFile;
    std::function<QString(const QString &folder)> ChooseSaveFile;
    // "Nie można wykonać operacji na pliku" under "Błąd" (OK and Cancel; the answer does not matter).
    std::function<void()> ShowFileError;
    // Before saving while the last read left values unconfirmed: true to save anyway. Default: a
    // question whose default answer is No.
    std::function<bool(const QString &text, const QString &title)> AskSaveUnconfirmed;
    // The moment whose short date is appended to a saved file's name.
    std::function<std::time_t()> Now = [] { return std::time(nullptr); };

    QString ParameterFolder() const;
    // The folder the file dialogs start in: the last one used when it still exists, else "parametry".
    QString LastFolder;
    // After a file was saved, loaded into the controller or loaded for viewing: its path and what
    // was done, for the status bar, the recent files and the remembered folder.
    std::function<void(const QString &path, const QString &done)> FileDone;

    // Loading a file chosen elsewhere (the command line, a drop, the recent files); false when it
    // could not be read (the file error is shown).
    bool LoadFile(const QString &path);
    bool ViewFile(const QString &path);

public slots:
    void OdczytajParametryCTRLO1Click();
    void Odczytajparametrybezwlstero1Click();
    // True when a file was written.
    bool ZapiszParametryCTRLS1Click();

private:
    session::ControllerSession &session_;
    QWidget *window_;
    QString workingFolder_;
};

} // namespace orventa::params::ui
