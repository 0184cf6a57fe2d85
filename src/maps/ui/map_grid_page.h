#pragma once
// The RPM+load map page (TabSheet6, "Map1 [F7]"): the grid StringGridMapa with the RPM headers on
// top and the injection-time headers at the left, the four step buttons, the value dialog on Enter,
// "Edytuj Punkty Charakterystyki" and "Wyjscie". Every edit is written to the controller at once;
// the cell the engine is in is marked red as live frames arrive.

#include "maps/map_edit.h"
#include "session/ui/page.h"

#include <QTableWidget>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;

namespace orventa::session {
class ControllerSession;
}
namespace orventa::params {
class ProgressSink;
}

namespace orventa::maps::ui {

class MapValueDialog;

// StringGridMapa: 8 x 13 cells, row 0 and column 0 fixed; Enter asks for a value, and so does a
// digit or sign typed over a cell (the dialog then starts with it); Ctrl+C and Ctrl+V copy and paste
// a block of cells.
class MapGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit MapGrid(QWidget *parent = nullptr);
signals:
    void enterPressed();
    void valueTyped(const QString &start);
    void copyPressed();
    void pastePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class MapGridPage : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    locale::PageId pageId() const override { return locale::PageId::RpmLoadMap; }
    MapGridPage(session::ControllerSession &session, MapValueDialog &valueDialog, QWidget *parent = nullptr);

    // Where long writes report (ProgressBar1); may stay null.
    params::ProgressSink *Progress = nullptr;
    // How a text that is no integer is reported; a message box unless set.
    std::function<void(const QString &message)> ShowError;
    // What a paste did, for the status bar; nothing unless set.
    std::function<void(const QString &message)> ShowStatusMessage;

    // Ctrl+C: the selected cells to the clipboard. Ctrl+V: the clipboard's block from the selection's
    // top-left cell on, each cell written and confirmed.
    void CopyCells();
    void PasteCells();

    // The grid from the maps in memory: header texts and cell values.
    void ShowMaps();
    // After an accepted live frame: when the current point moved, only the two cells repaint.
    void CurrentPointChanged(bool moved);
    // The selected rectangle of map cells (columns 1..7, rows 1..12).
    TGridSelection Selection() const;

    // The texts the page composes itself, in the language chosen.
    void retranslate() override;

signals:
    void editPointsClicked(); // "Edytuj Punkty Charakterystyki"
    void exitClicked();       // "Wyjscie"

private:
    void step(int delta);
    void enterValue(const QString &typed = QString());
    void showCells();
    void repaintCell(int row, int column);

    session::ControllerSession &session_;
    MapValueDialog &valueDialog_;
    bool dialogOpen_ = false;
    int paintedColumn_ = 1;
    int paintedRow_ = 1;

    MapGrid *StringGridMapa;
    QPushButton *ButtonPlus5;
    QPushButton *Button1; // + 1%
    QPushButton *Button2; // - 1%
    QPushButton *Button3; // - 5%
    QPushButton *ButtonEditPoints;
    QPushButton *ButtonExitMap2;
    // The colours: the correction rule, or a heat map over the whole range when checked.
    QCheckBox *CheckBoxMapaCieplna;
};

} // namespace orventa::maps::ui
