// The correction maps as the parameter transfer and the parameter file reach them: the full read,
// the file load and its write-back, the factory maps and the payload a file stores.
#pragma once

#include "maps/map_set.h"
#include "maps/map_transfer.h"
#include "params/transfer_steps.h"

#include <functional>

namespace orventa::maps {

// The axis encoding the image prescribes: ignition type (word 21) and FastTimeBase (word 22 bit 12).
TAxisEncoding AxisEncodingOf(const params::TParameterImage &image);

// The maps <-> the 258-byte file's map part.
params::TMapPayload PayloadOf(const TMapSet &maps);
// A loaded file's maps into memory: axis words, cells and bands; the grid headers from the axis
// words with the image's encoding (each last header "+" and the one before), the axis dialog's
// texts from the headers; BandMax from the image's TurboEngine.
void LoadPayload(TMapSet &maps, const params::TMapPayload &payload, const params::TParameterImage &image,
                 const text::TDecimalSeparators &separators);

// BandMax from the image's TurboEngine (bit 14 of word 47): run whenever that bit may have changed.
void FollowTurboEngine(TMapSet &maps, const params::TParameterImage &image);

// ProgressBar1 and EditStatus as the map transfers report to them.
TMapProgress ProgressTo(params::ProgressSink &sink);

class TMapSetSteps final : public params::MapSteps {
public:
    TMapSetSteps(TMapSet &maps, const text::TDecimalSeparators &separators)
        : maps_(maps), separators_(separators) {}

    // The screens that show the maps; each is optional.
    std::function<void()> ChartChanged;       // RedrawChart
    std::function<void()> GridChanged;        // repaint StringGridMapa (cells and headers)
    std::function<void()> InjectionPageShown; // the band page's labels, strip and bar scale

    params::TMapPayload CurrentMaps() const override { return PayloadOf(maps_); }
    void LoadMaps(const params::TMapPayload &payload, const params::TParameterImage &image) override;
    void WriteMapSet(link::TSerialLink &link, const params::TParameterImage &image,
                     params::ProgressSink &progress) override;
    void ResetMapSet(link::TSerialLink &link, const params::TParameterImage &image,
                     params::ProgressSink &progress) override;
    void ReadMapSet(link::TSerialLink &link, const params::TParameterImage &image,
                    params::ProgressSink &progress) override;
    void CompleteGridHeaders() override;
    void ShowInjectionMapPage(const params::TParameterImage &image) override;

private:
    TMapProgress progressTo(params::ProgressSink &sink) const;

    TMapSet &maps_;
    const text::TDecimalSeparators &separators_;
};

} // namespace orventa::maps
