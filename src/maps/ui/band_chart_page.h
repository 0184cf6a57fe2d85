#pragma once
// The injection map page (TabSheet7, "Mapa Inj [F8]"): the chart Image1, the injection-time bar
// AbBar1, the band strip StringPasek with its value dialog, the band limits Edit_1 .. Edit_12, the
// step buttons, "Edytuj Punkty Charakterystyki" and "Wyjscie". Every band edit goes through SetBand:
// the band's text box, strip cell and memory byte take the value and it is written at once.

#include "maps/map_edit.h"
#include "session/ui/page.h"

#include <QTableWidget>
#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::maps::ui {

class ChartView;
class InjectionBar;
class MapValueDialog;

// StringPasek: 12 cells in one row; every key is reported before it is handled.
class BandStrip : public QTableWidget {
    Q_OBJECT
public:
    explicit BandStrip(QWidget *parent = nullptr);
signals:
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class BandChartPage : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    locale::PageId pageId() const override { return locale::PageId::InjectionMap; }
    // The chart's and the bar's accessible names in the language chosen.
    void retranslate() override;
    BandChartPage(session::ControllerSession &session, MapValueDialog &valueDialog,
                  QWidget *parent = nullptr);

    std::function<void(const QString &message)> ShowError;

    // The band texts, limit labels, strip and chart from the maps in memory (RedrawChart included).
    void ShowMaps();
    // UpdateCurrentBand for an accepted live frame while the page is shown.
    void ShowLiveData(std::uint32_t petrolInjTicks, float petrolInjMs, bool onGas);
    // The bar's scale: after a read the eleventh limit + 2, after the axis dialog its integer part + 2.
    void SetBarScale(bool truncate);
    // The selected strip cells (bands First..Last).
    TStripSelection Selection() const;

signals:
    void editPointsClicked(); // "Edytuj Punkty Charakterystyki"
    void exitClicked();       // "Wyjscie"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showBandTexts();
    void step(int delta);
    void stripKey(int key);
    void enterValue(bool leftmostOnly);
    void chartClicked(int x, int y);

    session::ControllerSession &session_;
    MapValueDialog &valueDialog_;
    bool dialogOpen_ = false;

    ChartView *Image1;
    InjectionBar *AbBar1;
    BandStrip *StringPasek;
    std::array<QLabel *, kBandCount> LimitLabels{};  // Edit_1 .. Edit_12
    std::array<QLineEdit *, kBandCount> BandEdits{}; // Edit_13 .. Edit_24, never visible
    QGroupBox *GroupMoBMap;
    QGroupBox *GroupSoBMap;
    QGroupBox *GroupDoBMap;
    QGroupBox *GroupMXoBMap;
    QLabel *LabelMoB1;
    QLabel *LabelMoB2;
    QLabel *LabelMoB3;
    QLabel *LabelObciazenieMAP;
    QLabel *LabelInfoMAP;
    QPushButton *ButtonPL1stdm;
    QPushButton *ButtonPL5stdm;
    QPushButton *ButtonMi1stdm;
    QPushButton *ButtonMi5stdm;
    QPushButton *ButtonEditPP;
    QPushButton *ButtonEXITMap1;
};

} // namespace orventa::maps::ui
