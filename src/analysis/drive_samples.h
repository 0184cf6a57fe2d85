#pragma once
// A recorded drive walked frame by frame, with what analysis needs of each accepted frame: its
// readings, how long it stood (until the next poll), its map cell, whether the engine ran steady
// and how long ago the fuel last switched.
//
// Steady, with a rule of a window W (1 s), a largest RPM change R and a largest injection-time
// change T: a frame at time t is steady when the drive had a frame at or before t - W, and over
// the frames from t - W to t (both ends included) the engine speed varied by at most R and the
// petrol injection time of cylinder 1 by at most T (largest minus smallest).
//
// The cell of a frame is looked up in the map in force then: the one given (for a version 1 file,
// the controller's or a parameter file's), else the file's own from its header and "# map" lines.

#include "analysis/map_axes.h"
#include "datalog/datalog_reader.h"

#include <deque>
#include <limits>
#include <optional>

namespace orventa::analysis {

struct TSteadyRule {
    double WindowSeconds = 1.0;
    double MaxRpmChange = 150;       // rpm within the window
    double MaxInjectionChange = 0.5; // ms within the window
};

struct TDriveSample {
    std::size_t Row = 0;   // index among the log's rows
    double Seconds = 0;    // time_s
    double Duration = 0;   // until the next poll of any status; the poll period for the last row
    live::TLiveData Data;  // the frame's words
    int Rpm = 0;           // as the decoding gives it
    float InjectionMs = 0; // petrol injection time of cylinder 1
    bool OnGas = false;
    TCell Cell;
    bool Steady = false;
    // Seconds since the fuel last switched between two frames; infinite before the first switch.
    double SinceSwitch = std::numeric_limits<double>::infinity();
};

class TDriveWalker {
public:
    TDriveWalker(const datalog::TDatalog &log, std::optional<datalog::TDatalogMap> map = std::nullopt,
                 TSteadyRule rule = {});

    // Whether a cell can be found at all (a map in the file or given).
    bool HasMap() const { return hasMap_; }
    // The next accepted frame; false at the end.
    bool Next(TDriveSample &sample);
    std::size_t RowsDone() const { return row_; }
    const live::LiveSettings &Settings() const { return settings_; }

private:
    void useMap(const datalog::TDatalogMap &map);

    const datalog::TDatalog &log_;
    bool fixedMap_ = false;
    bool hasMap_ = false;
    live::LiveSettings settings_;
    TSteadyRule rule_;
    TMapAxes axes_;
    std::size_t nextChange_ = 0;
    std::size_t row_ = 0;
    double period_ = 0.025;
    TCell cell_;
    bool haveLast_ = false;
    bool lastOnGas_ = false;
    double lastSwitch_ = -std::numeric_limits<double>::infinity();
    double firstSeconds_ = 0;
    struct Recent {
        double Seconds;
        int Rpm;
        float Ms;
    };
    std::deque<Recent> recent_;
};

} // namespace orventa::analysis
