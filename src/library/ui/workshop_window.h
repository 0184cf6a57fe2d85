#pragma once
// The Workshop window: the cars and controllers the workshop library keeps, found by registration,
// make or serial number; the timeline of the one chosen; any recorded image shown in the pages as a
// file loaded without a controller, compared with another or with the controller, written back after
// a question (the confirmed write, with its honest result) or exported as a parameter file; and the
// import of an existing parameter folder. A library that cannot be opened is said once in the window;
// the rest of the program works on without it.

#include "library/library_records.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::library {
class WorkshopLibrary;
class WorkshopRecorder;
} // namespace orventa::library

namespace orventa::library::ui {

class SharingDriver;
class SharingPanel;

class WorkshopWindow : public QWidget {
    Q_OBJECT
public:
    WorkshopWindow(WorkshopRecorder &recorder, session::ControllerSession &session,
                   QWidget *parent = nullptr);

    // Questions, messages and dialogs go through these so that tests can answer them. AskYesNo: true
    // for Yes; the default box has No as its default button.
    std::function<bool(const QString &text, const QString &title)> AskYesNo;
    std::function<void(const QString &text, const QString &title)> ShowMessage;
    // The file an export writes / the folder an import reads; empty: Cancel.
    std::function<QString(const QString &suggested)> ChooseExportFile;
    std::function<QString(const QString &folder)> ChooseImportFolder;
    // A short result for the main window's status bar.
    std::function<void(const QString &text)> ShowStatus;
    // Opens a datalog of the timeline in the drive analysis (the main window's).
    std::function<void(const QString &datalog)> OpenDatalogAnalysis;
    // Where the import dialog starts when no folder was chosen before (the working folder's
    // "parametry").
    QString DefaultImportFolder;

    // Opens the library when needed and lists what matches the search field (the last seen cars and
    // controllers when it is empty).
    void Refresh();
    // The shared library's row (server and status) over `driver`; none without it.
    void SetSharing(SharingDriver *driver);

public slots:
    void Search();
    void ShowTimeline();
    void ViewSelected();
    void CompareSelected();
    void CompareWithController();
    void RestoreSelected();
    void ExportSelected();
    void ImportFolder();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The buttons that act on the selected events are enabled only when they can: one event with a
    // parameter image to view, restore, export or compare with the controller, two to compare.
    void updateButtons();
    QLabel *Notice = nullptr; // the library's trouble, when it has any
    SharingPanel *Sharing = nullptr;
    QLabel *SearchLabel = nullptr;
    QLineEdit *SearchEdit = nullptr;
    QPushButton *SearchButton = nullptr;
    QLabel *ResultsLabel = nullptr;
    QListWidget *Results = nullptr;
    QLabel *TimelineLabel = nullptr;
    QTreeWidget *Timeline = nullptr;
    QLabel *DifferencesLabel = nullptr;
    QPlainTextEdit *Differences = nullptr;
    QPushButton *ViewButton = nullptr;
    QPushButton *CompareButton = nullptr;
    QPushButton *CompareControllerButton = nullptr;
    QPushButton *RestoreButton = nullptr;
    QPushButton *ExportButton = nullptr;
    QPushButton *AnalyseButton = nullptr;
    QPushButton *ImportButton = nullptr;
    QPushButton *CloseButton = nullptr;

    void retranslate();
    // The library when it can be read; else null after the notice says why.
    WorkshopLibrary *library();
    // The selected events of the timeline, in the timeline's order (newest first).
    std::vector<std::int64_t> selectedEvents() const;
    // The one selected event with an image; nullopt after a message.
    std::optional<EventRow> selectedImageEvent();
    // The controller's image as the session holds it after a full read; nullopt when none was read or
    // the pages show a file loaded for viewing.
    std::optional<SnapshotBytes> controllerImage() const;
    void showDifferences(const SnapshotBytes &a, const SnapshotBytes &b, const QString &aName,
                         const QString &bName);
    void message(const QString &text);
    // Shows the library's trouble at the top of the window (and in the status bar), or hides it.
    void showProblem(const WorkshopLibrary &lib);

    WorkshopRecorder &recorder_;
    session::ControllerSession &session_;
    QString exportFolder_;
    QString importFolder_;
};

// The image an event holds: what a read found, or what a write left (else what it found before).
const SnapshotBytes *ImageOf(const EventRow &event);

// The library's trouble in the current language (its file, events waiting), or empty when it has
// none; a read that ended on an error counts as a damaged file.
QString LibraryProblemText(const WorkshopLibrary &library);

} // namespace orventa::library::ui
