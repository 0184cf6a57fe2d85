/*
 * Creates the map pages and dialogs once and carries events between them, the session and the main
 * window. Page signals lead to EditAxis or ExitMap; an axis change is applied by the session, and
 * MapsChanged then has both pages show the session's maps again. Tab, page and map kind changes go
 * out through callbacks, which are skipped while unset.
 */
#include "maps/ui/map_screens.h"

#include "live/conversions.h"
#include "maps/axis_presets.h"
#include "maps/map_steps.h"
#include "maps/ui/axis_dialog.h"
#include "maps/ui/band_chart_page.h"
#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_kind_dialog.h"
#include "maps/ui/map_value_dialog.h"
#include "session/controller_session.h"

#include <QMessageBox>
#include <QPushButton>

namespace orventa::maps::ui {

MapScreens::MapScreens(session::ControllerSession &session, QWidget *window)
    : QObject(window), session_(session), window_(window) {
    ValueDialog = new MapValueDialog(window);
    AxisEditDialog = new AxisDialog(session.Separators().UiDecimalSeparator, window);
    KindDialog = new MapKindDialog(window);
    Grid = new MapGridPage(session, *ValueDialog);
    Chart = new BandChartPage(session, *ValueDialog);
    AxisEditDialog->SetTexts(session.Maps().AxisDialog);

    // Goes through showError, which looks at the ShowError callback at the time of the call, so
    // the window may fill it in after construction.
    const auto error = [this](const QString &message) { showError(message); };
    Grid->ShowError = error;
    Chart->ShowError = error;
    connect(Grid, &MapGridPage::editPointsClicked, this, [this] { EditAxis(false); });
    connect(Chart, &BandChartPage::editPointsClicked, this, [this] { EditAxis(true); });
    connect(Grid, &MapGridPage::exitClicked, this, [this] { ExitMap(Grid); });
    connect(Chart, &BandChartPage::exitClicked, this, [this] { ExitMap(Chart); });
}

void MapScreens::SetProgress(params::ProgressSink *sink) {
    // Kept here for axis edits and passed to the grid for its own work. The pointer is not owned,
    // so the sink must outlive its use or be replaced by null.
    progress_ = sink;
    Grid->Progress = sink;
}

void MapScreens::showError(const QString &message) {
    if (ShowError)
        ShowError(message);
    else
        QMessageBox::warning(window_, QString(), message);
}

std::optional<int> MapScreens::ChooseMapKind() {
    return KindDialog->Choose();
}

void MapScreens::ShowMapOfKind(int kind) {
    if (SetMapKind)
        SetMapKind(kind);
    // Any kind other than 1, even 0, leads to the injection page.
    if (ShowPage)
        ShowPage(kind == 1 ? locale::PageId::RpmLoadMap : locale::PageId::InjectionMap);
}

void MapScreens::ExitMap(QWidget *page) {
    if (HideTab)
        HideTab(page == Grid ? locale::PageId::RpmLoadMap : locale::PageId::InjectionMap);
    if (SetMapKind)
        SetMapKind(0);
    if (ShowPage)
        ShowPage(locale::PageId::Readings);
}

void MapScreens::EditAxis(bool fromChart) {
    // Refilled from the headers on each opening, so texts typed and then cancelled don't come
    // back.
    AxisEditDialog->SetTexts(AxisDialogFromHeaders(session_.Maps().Headers));
    if (!AxisEditDialog->Open())
        return;
    const TMapProgress progress = progress_ ? ProgressTo(*progress_) : TMapProgress{};
    const TAxisEditResult result = session_.ApplyAxisDialog(AxisEditDialog->Texts(), progress);
    // A refused edit returns before MapsChanged, leaving the pages and the bar scale as they were.
    if (!result.Applied) {
        showError(QString::fromStdString(result.Error));
        return;
    }
    MapsChanged();
    if (fromChart)
        Chart->SetBarScale(true);
}

void MapScreens::MapsChanged() {
    AxisEditDialog->SetTexts(session_.Maps().AxisDialog);
    Grid->ShowMaps();
    Chart->ShowMaps();
}

void MapScreens::SetInjectionBarScale() {
    Chart->SetBarScale(false);
}

void MapScreens::ShowLiveData(bool pointMoved, bool chartPageShown) {
    Grid->CurrentPointChanged(pointMoved);
    // The grid's point is updated even when hidden; the conversion and band work below is spared
    // unless the chart is in view.
    if (!chartPageShown)
        return;
    const live::TLiveData &live = session_.Live();
    const std::uint32_t ticks = live.Words[0];
    Chart->ShowLiveData(ticks, live::TicksToMs(ticks, session_.Image().FastTimeBase()), live.OnGas());
}

} // namespace orventa::maps::ui
