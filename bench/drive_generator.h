#pragma once
// A long drive as a datalog for the benchmarks: `hours` at 40 polls a second (about 280 bytes a
// row), speed and load wandering through the map, the fuel switching now and then, a probe
// swinging, one poll in 211 failed. Written to the temporary folder; the caller removes it.

#include "datalog/datalog_format.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace orventa::bench {

using namespace orventa;

inline datalog::TDatalogHeader DriveHeader() {
    datalog::TDatalogHeader h;
    h.Port = "COM1";
    h.HardwareVersion = 3;
    h.SoftwareVersion = 17;
    h.Words = {.MaxGasInjection = 4608,
               .IgnitionType = 1,
               .ConfigFlags = 0,
               .Lambda1Type = 1,
               .Lambda2Type = 1,
               .MinReducerTemp = 35,
               .PressureOff = 600};
    h.StartedUtc = datalog::UtcTimestamp(1'800'000'000);
    datalog::TDatalogMap map;
    const std::uint32_t axis[17] = {13824, 6912, 4608, 3456, 2764, 2304, 345,  691, 921,
                                    1152,  1382, 1843, 2304, 2764, 3456, 4147, 4608};
    for (std::size_t k = 0; k < 17; ++k)
        map.Axis[k] = axis[k];
    map.Cells.fill(115);
    map.Bands.fill(115);
    map.Kind = 1;
    map.Word1 = 100;
    h.Map = map;
    return h;
}

// A drive: speed and load wander, the fuel switches now and then, a probe swings.
inline live::TLiveData DriveFrame(std::uint32_t i) {
    live::TLiveData d;
    const std::uint32_t phase = i % 4000;
    const std::uint32_t load = 700 + (phase * 3) % 1500;
    for (int c = 0; c < 4; ++c) {
        d.Words[static_cast<std::size_t>(c)] = load + static_cast<std::uint32_t>(c) + i % 7;
        d.Words[static_cast<std::size_t>(6 + c)] = (load * 6) / 5 + static_cast<std::uint32_t>(c);
    }
    d.Words[live::kWordRpmPeriod] = 2200 + (phase * 7) % 9000;
    d.Words[live::kWordReducerTemp] = 20 + std::min<std::uint32_t>(i / 2400, 60);
    d.Words[live::kWordGasTemp] = 18;
    d.Words[live::kWordFuelState] = (i / 20000) % 5 != 0 ? 1 : 0;
    d.Words[live::kWordTankLevel] = 3;
    d.Words[live::kWordPressure] = 1100 + i % 90;
    d.Words[live::kWordLambda1] = 100 + (i * 37) % 800;
    d.Words[live::kWordLambda2] = 100 + (i * 53) % 800;
    d.Words[live::kWordCurrentErrors] = 0;
    d.Words[live::kWordInjectorMask] = 0;
    return d;
}

inline std::filesystem::path GenerateDrive(int hours) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orventa_bench_drive_" + std::to_string(hours) + "h.csv");
    std::FILE *out = std::fopen(file.c_str(), "wb");
    if (!out)
        return {};
    const datalog::TDatalogHeader h = DriveHeader();
    const live::LiveSettings settings = h.Words.Settings();
    std::string text = datalog::FormatDatalogHeader(h);
    const std::uint32_t polls = static_cast<std::uint32_t>(hours) * 3600u * 40u;
    for (std::uint32_t i = 0; i < polls; ++i) {
        const auto outcome = i % 211 == 3 ? live::LiveTickOutcome::Rejected : live::LiveTickOutcome::Accepted;
        datalog::AppendDatalogRow(text, i + 1, outcome, static_cast<double>(i) * 0.025, DriveFrame(i),
                                  settings);
        if (text.size() > (1u << 20)) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return file;
}

} // namespace orventa::bench
