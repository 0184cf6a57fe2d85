#include "maps/map_steps.h"

#include "maps/axis_encoding.h"

namespace orventa::maps {

TAxisEncoding AxisEncodingOf(const params::TParameterImage &image) {
    return {image.IgnitionType(), image.FastTimeBase()};
}

params::TMapPayload PayloadOf(const TMapSet &maps) {
    params::TMapPayload payload;
    for (std::size_t k = 0; k < payload.AxisWords.size(); ++k)
        payload.AxisWords[k] = static_cast<std::uint16_t>(maps.Axis.Points[k]);
    payload.Cells = maps.Map.Cells;
    payload.Bands = maps.Bands.Bands;
    return payload;
}

void LoadPayload(TMapSet &maps, const params::TMapPayload &payload, const params::TParameterImage &image,
                 const text::TDecimalSeparators &separators) {
    const TAxisEncoding encoding = AxisEncodingOf(image);
    for (int k = 0; k < kAxisPointCount; ++k) {
        const std::uint32_t point = payload.AxisWords[static_cast<std::size_t>(k)];
        maps.Axis.Points[static_cast<std::size_t>(k)] = point;
        const std::string text = AxisHeaderText(k, point, encoding, separators.UiDecimalSeparator);
        // Points 0..5 are RPM limits and the rest times, so k = 6 fills Time[0].
        if (k < kFirstTimePoint)
            maps.Headers.Rpm[static_cast<std::size_t>(k)] = text;
        else
            maps.Headers.Time[static_cast<std::size_t>(k - kFirstTimePoint)] = text;
    }
    // The loop leaves Rpm[6] and Time[11] unset; they need their neighbours filled first, and the
    // dialog copy below needs them complete.
    CompleteOpenBands(maps.Headers);
    maps.AxisDialog = maps.Headers;
    maps.Map.Cells = payload.Cells;
    maps.Bands.Bands = payload.Bands;
    FollowTurboEngine(maps, image);
}

void FollowTurboEngine(TMapSet &maps, const params::TParameterImage &image) {
    maps.BandMax = BandMaxFor(image.TurboEngine());
}

TMapProgress ProgressTo(params::ProgressSink &sink) {
    TMapProgress p;
    p.Status = [&sink](const std::string &text) { sink.ShowStatus(text); };
    p.Start = [&sink](int maximum) {
        sink.SetProgressPosition(0);
        sink.SetProgressMaximum(maximum);
    };
    p.Step = [&sink] { sink.StepProgress(); };
    p.Unanswered = [&sink](const std::string &item) { sink.ItemUnanswered(item); };
    p.Stop = [&sink] { return sink.StopRequested(); };
    return p;
}

TMapProgress TMapSetSteps::progressTo(params::ProgressSink &sink) const {
    TMapProgress p = ProgressTo(sink);
    // ProgressTo knows only the sink; the screen callbacks are copied as they are set at this
    // moment.
    p.ChartChanged = ChartChanged;
    p.GridChanged = GridChanged;
    return p;
}

void TMapSetSteps::LoadMaps(const params::TMapPayload &payload, const params::TParameterImage &image) {
    LoadPayload(maps_, payload, image, separators_);
    if (GridChanged)
        GridChanged();
}

void TMapSetSteps::WriteMapSet(link::TSerialLink &link, const params::TParameterImage &,
                               params::ProgressSink &progress) {
    // The qualifier is needed: inside the class the plain name finds the member, not the free
    // function.
    maps::WriteMapSet(link, maps_, progressTo(progress));
}

void TMapSetSteps::ResetMapSet(link::TSerialLink &link, const params::TParameterImage &image,
                               params::ProgressSink &progress) {
    maps::ResetMapSet(link, maps_, AxisEncodingOf(image), separators_, progressTo(progress));
}

void TMapSetSteps::ReadMapSet(link::TSerialLink &link, const params::TParameterImage &image,
                              params::ProgressSink &progress) {
    maps::ReadMapSet(link, maps_, AxisEncodingOf(image), image.TurboEngine(), separators_.UiDecimalSeparator,
                     progressTo(progress));
}

void TMapSetSteps::CompleteGridHeaders() {
    CompleteOpenBands(maps_.Headers);
    if (GridChanged)
        GridChanged();
}

void TMapSetSteps::ShowInjectionMapPage(const params::TParameterImage &) {
    if (InjectionPageShown)
        InjectionPageShown();
}

} // namespace orventa::maps
