#pragma once
// The correction-map screens as the main window holds them: the grid page TabSheet6, the chart page
// TabSheet7, the value dialog TForm7, the axis dialog TForm8 and the map kind dialog TForm9, and the
// ways between them: the map kind choice, the menu items Mapa1 and MapaInj1, both "Wyjscie"
// buttons, the axis editing of both pages and the live marks.

#include "text/page_table.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace orventa::session {
class ControllerSession;
}
namespace orventa::params {
class ProgressSink;
}

namespace orventa::maps::ui {

class AxisDialog;
class BandChartPage;
class MapGridPage;
class MapKindDialog;
class MapValueDialog;

class MapScreens : public QObject {
    Q_OBJECT
public:
    // `window` owns the dialogs; the pages have no parent until they are put into the page control.
    MapScreens(session::ControllerSession &session, QWidget *window);

    MapValueDialog *ValueDialog; // TForm7
    AxisDialog *AxisEditDialog;  // TForm8
    MapKindDialog *KindDialog;   // TForm9
    MapGridPage *Grid;           // TabSheet6
    BandChartPage *Chart;        // TabSheet7

    // What the screens reach beyond themselves; the main window fills these in.
    std::function<void(int kind)> SetMapKind; // word 47 with tabs, menu items, correction box
    std::function<void(locale::PageId page)> ShowPage;
    std::function<void(locale::PageId page)> HideTab;
    std::function<void(const QString &message)> ShowError;
    void SetProgress(params::ProgressSink *sink);

    // The map kind dialog: 1 or 2, nullopt when closed without a choice.
    std::optional<int> ChooseMapKind();
    // Menu items Mapa1 (kind 1) and MapaInj1 (kind 2): the kind written again, then its page.
    void ShowMapOfKind(int kind);
    // "Wyjscie" on either page: its tab hidden, no map, the readings page.
    void ExitMap(QWidget *page);
    // EditAxis; `fromChart` for ButtonEditPP, which also rescales the bar.
    void EditAxis(bool fromChart);

    // The maps in memory changed (read, file, reset, axis): both pages show them again.
    void MapsChanged();
    // After a read: the bar's maximum is the eleventh limit + 2.
    void SetInjectionBarScale();
    // An accepted live frame: the current point moved (`pointMoved`) and, while the chart page is
    // the one shown, the current band and the bar.
    void ShowLiveData(bool pointMoved, bool chartPageShown);

private:
    void showError(const QString &message);

    session::ControllerSession &session_;
    QWidget *window_;
    params::ProgressSink *progress_ = nullptr;
};

} // namespace orventa::maps::ui
