#pragma once
// The places where a parameter transfer reaches beyond the parameter image: the status panel, the
// pages that show the image, the correction maps, the factory page and the car data. The UI and the
// session implement them; every member of ProgressSink and RefreshSteps does nothing by default, so a
// caller without pages (the command-line tool, a test) overrides only what it needs.

#include "link/serial_link.h"
#include "params/map_payload.h"
#include "params/parameter_image.h"

#include <string_view>

namespace orventa::params {

// ProgressBar1 and EditStatus of the status panel.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void ShowStatus(std::string_view /*text*/) {}
    virtual void SetProgressMaximum(int /*maximum*/) {}
    virtual void SetProgressPosition(int /*position*/) {}
    virtual void StepProgress() {}
    // Asked between two items of a long check: the fitter wants it stopped (Escape). What is not
    // asked yet stays unconfirmed.
    virtual bool StopRequested() { return false; }
    // An item of a read that gave no valid reply and keeps its earlier value ("parameter word 21",
    // "map cell row 2 column 5"), so that a screen can name it instead of showing an old value.
    virtual void ItemUnanswered(std::string_view /*item*/) {}
};

// The steps of RefreshAfterRead and RefreshFromFile that are not map work.
class RefreshSteps : public ProgressSink {
public:
    // A full read of the table begins (before its first request).
    virtual void ReadStarting() {}
    // ShowParameters in its three portions: image to page controls, without running any setter.
    virtual void ShowParametersFirst(const TParameterImage & /*image*/) {}
    virtual void ShowParametersSecond(const TParameterImage & /*image*/) {}
    virtual void ShowParametersThird(const TParameterImage & /*image*/) {}
    // The controller data of the factory page (identity and the fields it fills).
    virtual void ReadFactoryData() {}
    // The scale of the injection-time bar of the map page.
    virtual void SetInjectionBarScale() {}
    // The car data record, read and shown; then, last of all, its check.
    virtual void ReadCarData() {}
    virtual void CheckCarData() {}
};

// Does nothing at all: for callers that have no pages.
class NullRefreshSteps final : public RefreshSteps {};

// The correction maps as the parameter transfer and the parameter file need them. The maps subsystem
// implements it over its tables; `link` and `image` are the ones the transfer works with (the image
// gives the ignition type and the time base of the axis encoding, and TurboEngine).
class MapSteps {
public:
    virtual ~MapSteps() = default;
    // The maps as they are in memory now, for saving.
    virtual TMapPayload CurrentMaps() const = 0;
    // A loaded file's maps into memory and onto the grid headers, the grid cells and the band fields
    // and strip; nothing is sent.
    virtual void LoadMaps(const TMapPayload &maps, const TParameterImage &image) = 0;
    // The loaded maps to the controller: axis words, bands, the 84 cells backwards, axis words again;
    // then the chart redrawn and the grid repainted.
    virtual void WriteMapSet(link::TSerialLink &link, const TParameterImage &image,
                             ProgressSink &progress) = 0;
    // The factory maps, in memory, on screen and in the controller.
    virtual void ResetMapSet(link::TSerialLink &link, const TParameterImage &image,
                             ProgressSink &progress) = 0;
    // The map part of the full read: axis ("Mapa 1"), cells ("Mapa 1p"), bands ("Mapa 2") with the
    // chart redrawn. The stage texts are shown by the implementation.
    virtual void ReadMapSet(link::TSerialLink &link, const TParameterImage &image,
                            ProgressSink &progress) = 0;
    // The display part of a load for viewing: the grid's last header cells, then (after "Mapa 2") the
    // injection map page's time labels, band fields and strip and the scale of its bar.
    virtual void CompleteGridHeaders() {}
    virtual void ShowInjectionMapPage(const TParameterImage & /*image*/) {}
};

// Maps held as a plain payload: loading keeps it, saving returns it, nothing is sent or read. For
// callers that have no map tables.
class TPayloadMapSteps final : public MapSteps {
public:
    TMapPayload Maps{};
    TMapPayload CurrentMaps() const override { return Maps; }
    void LoadMaps(const TMapPayload &maps, const TParameterImage &) override { Maps = maps; }
    void WriteMapSet(link::TSerialLink &, const TParameterImage &, ProgressSink &) override {}
    void ResetMapSet(link::TSerialLink &, const TParameterImage &, ProgressSink &) override {}
    void ReadMapSet(link::TSerialLink &, const TParameterImage &, ProgressSink &) override {}
};

} // namespace orventa::params
