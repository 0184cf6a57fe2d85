// Everything the system keeps about the correction maps: the memory copies the write commands send,
// the axis texts of the grid headers and of the axis dialog, the band limit and the live markers.
#pragma once

#include "maps/map_tables.h"
#include "text/decimal_separator.h"

namespace orventa::maps {

// The grid cell that matches the engine's present state (columns 1..7, rows 1..12, as in the grid)
// and the one last painted.
struct TCurrentMapPoint {
    int Column = 1;
    int Row = 1;
    int PaintedColumn = 1;
    int PaintedRow = 1;
};

struct TMapSet {
    TMapAxisPoints Axis;
    TRpmLoadMap Map;
    TInjectionBandMap Bands;
    // Header texts of StringGridMapa: columns 1..7 and rows 1..12. The injection chart's limit labels
    // Edit_1 .. Edit_12 show the same texts as the rows.
    TAxisTexts Headers;
    // The boxes of the axis dialog (Edit13 .. Edit19, Edit1 .. Edit12): the remembered axis texts.
    TAxisTexts AxisDialog;
    // Upper limit of a band: 50, or 90 for a turbo engine.
    int BandMax = kBandMaxNormal;
    TCurrentMapPoint CurrentPoint;
    int CurrentBand = 0;
};

// The maps before anything is read: the initial texts, the axis points they encode with `encoding`,
// every cell and band as InitialRpmLoadMap and InitialInjectionBandMap give them.
TMapSet InitialMapSet(const TAxisEncoding &encoding, const text::TDecimalSeparators &separators);

} // namespace orventa::maps
