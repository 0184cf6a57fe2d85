#pragma once
// The map proposal window (Dodatki > "Propozycja mapy z jazd..."): the fitter opens recorded drives,
// reviews the corrections they propose on the map's own 12 x 7 grid (each cell with its current and
// proposed value, coloured richer or leaner, its evidence in the tooltip), sets the limits, locks the
// cells he wants kept, and writes the rest through the session as one step of the edit history.
// Its second tab runs the guided cell test on the live frames: with the fitter's consent, petrol for
// a few seconds in each steady untested cell and back to gas, always back to gas when it stops.

#include "analysis/cell_test.h"
#include "analysis/drive_proposal.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace orventa::datalog {
struct TDatalog;
}
namespace orventa::session {
class ControllerSession;
}
namespace orventa::live {
enum class FuelMode;
}

namespace orventa::analysis::ui {

// The map the drives ran on. Today: the session's last confirmed read (or file load), which is what
// the controller held while the drives were recorded in this visit; a datalog that carries its map
// in the header gives it here instead.
TDrivesMap DrivesMapOf(const session::ControllerSession &session, const std::vector<datalog::TDatalog> &logs);
// What the controller holds now, as the session knows it.
TDrivesMap HeldMapOf(const session::ControllerSession &session);

class MapProposalWindow final : public QDialog {
    Q_OBJECT
public:
    MapProposalWindow(session::ControllerSession &session, QWidget *parent = nullptr);
    ~MapProposalWindow() override;

    // Questions, messages and the file dialog go through these so that tests can answer them.
    std::function<bool(const QString &text, const QString &title)> AskYesNo;
    std::function<void(const QString &text, const QString &title)> ShowMessage;
    std::function<QStringList()> ChooseFiles;
    // The fuel command with the status panel following it (the main window's); the session's alone
    // unless set.
    std::function<void(live::FuelMode mode)> SwitchFuel;
    // After the write: the main window closes the edit history's group (one undo step) and shows the
    // maps again.
    std::function<void()> AfterWrite;

    // Reads the datalogs and shows their proposal; false (with a message) when one cannot be read,
    // and then nothing of them is shown.
    bool OpenDatalogs(const QStringList &paths);
    // Writes the kept changes; false when nothing was written (refused, declined or nothing to write).
    bool WriteKept();
    // Locks or unlocks a cell (row 0..11, column 0..6, or the band column for bands).
    void ToggleLock(int row, int column);

    const TDrivesProposal &Proposal() const { return proposal_; }
    QTableWidget *Grid() const { return grid_; }
    QTableWidget *TestGrid() const { return testGrid_; }

    // Every live poll of the main window: accepted or not. A running cell test takes the accepted
    // frames; polls without a frame in a row stop it (the link is lost), back to gas.
    void LiveTick(bool accepted);
    bool CellTestRunning() const { return test_ != nullptr; }
    // Stops a running cell test, back to gas (Stop, closing the window, leaving the program).
    void StopCellTest();
    bool StartCellTest();
    // Tests completed per cell (row, column) since the window was opened.
    std::map<std::pair<int, int>, int> TestedCells() const;

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void propose();
    void showProposal();
    void showTestGrid();
    void setGridAxes(QTableWidget *grid, bool bands);
    void act(TCellTestAction action);
    void fuel(live::FuelMode mode);
    bool ask(const QString &text);
    void tell(const QString &text);

    session::ControllerSession &session_;
    QStringList paths_;
    std::vector<std::vector<TFuelSample>> drives_;
    std::vector<datalog::TDatalog> logs_;
    TDrivesMap ran_;
    TDrivesProposal proposal_;
    std::set<std::pair<int, int>> locked_;
    std::optional<TDrivesMap> first_;
    std::uint16_t firstSerial_ = 0;

    std::unique_ptr<TCellTest> test_;
    TCellTestSettings testSettings_;
    std::int64_t testStartUs_ = 0;
    int missedPolls_ = 0;
    std::map<std::pair<int, int>, int> tested_;

    QTabWidget *tabs_;
    QPushButton *open_;
    QLabel *maxChangeLabel_;
    QSpinBox *maxChange_;
    QLabel *maxFromFirstLabel_;
    QSpinBox *maxFromFirst_;
    QLabel *minPairsLabel_;
    QSpinBox *minPairs_;
    QLabel *gridLabel_;
    QTableWidget *grid_;
    QLabel *summary_;
    QPushButton *write_;
    QPushButton *close_;
    QPushButton *start_;
    QPushButton *stop_;
    QLabel *testStatus_;
    QLabel *testInfo_;
    QLabel *testGridLabel_;
    QTableWidget *testGrid_;
};

} // namespace orventa::analysis::ui
