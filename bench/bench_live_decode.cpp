// Cost of one live frame between the receive buffer and the readings: validation and unpacking,
// the unit conversions of every reading, and the whole display path (dashboard texts and the
// three trace pictures). Each benchmark reports `times_40fps`: how many times the 40 frames a
// second of the 25 ms live poll it could process, i.e. the head room left for the exchange.

#include "link/exchanges.h"
#include "live/conversions.h"
#include "live/frame_display.h"
#include "live/live_data.h"
#include "text/message_table.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

using namespace orventa;

// A live reply as the controller sends it: 2500 rpm on gas, four cylinders, warm reducer.
link::TReceiveBuffer MakeReply(std::uint32_t variation) {
    std::array<std::uint32_t, 32> words{};
    for (int c = 0; c < 4; ++c) {
        words[c] = 1100 + variation % 64 + c;     // petrol ticks, about 4.8 ms
        words[6 + c] = 1320 + variation % 64 + c; // gas ticks, +20 %
    }
    words[13] = 5530 + variation % 16; // 2500 rpm with one pulse per revolution
    words[14] = 65;
    words[15] = 0xFFF6; // -10 degC
    words[16] = 1;
    words[17] = 3;
    words[18] = 840;
    words[19] = 300;
    words[20] = 100 + variation % 700;
    link::TReceiveBuffer buffer{};
    buffer[0] = 'V';
    unsigned sum = 0;
    for (int n = 0; n < 32; ++n) {
        buffer[1 + 2 * n] = static_cast<std::uint8_t>(words[31 - n] >> 8);
        buffer[2 + 2 * n] = static_cast<std::uint8_t>(words[31 - n] & 0xFF);
        sum += buffer[1 + 2 * n] + buffer[2 + 2 * n];
    }
    buffer[65] = static_cast<std::uint8_t>(sum & 0xFF);
    buffer[66] = ';';
    return buffer;
}

void ReportRatio(benchmark::State &state) {
    state.counters["times_40fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 40.0, benchmark::Counter::kIsRate);
}

live::LiveSettings Settings() {
    live::LiveSettings settings;
    settings.IgnitionType = 1;
    settings.Lambda1Type = 1;
    settings.Lambda2Type = 1;
    settings.MaxInjTicks = 4608;
    return settings;
}

void BM_ValidateAndUnpack(benchmark::State &state) {
    const link::TReceiveBuffer buffer = MakeReply(7);
    link::LiveWords words{};
    for (auto _ : state) {
        const auto result = link::ValidateLiveReply(buffer, true);
        if (result == link::LiveReplyResult::Accepted) {
            link::UnpackLiveWords(buffer, words);
        }
        benchmark::DoNotOptimize(words);
    }
    ReportRatio(state);
}
BENCHMARK(BM_ValidateAndUnpack);

// Every derived reading of one frame, as the live line and the CSV row use them.
void BM_DecodeAndConvert(benchmark::State &state) {
    const link::TReceiveBuffer buffer = MakeReply(11);
    const live::LiveSettings settings = Settings();
    live::TLiveData data;
    for (auto _ : state) {
        if (link::ValidateLiveReply(buffer, true) == link::LiveReplyResult::Accepted) {
            link::UnpackLiveWords(buffer, data.Words);
        }
        float total = static_cast<float>(data.Rpm(settings)) + data.PressureBar() + data.Lambda1Volts() +
                      data.Lambda2Volts() + data.GasCorrectionPercent() +
                      static_cast<float>(data.ReducerTempC() + data.GasTempC());
        for (int c = 1; c <= live::kCylinderCount; ++c) {
            total += data.PetrolInjMs(c, settings) + data.GasInjMs(c, settings);
        }
        benchmark::DoNotOptimize(total);
    }
    ReportRatio(state);
}
BENCHMARK(BM_DecodeAndConvert);

// The whole display path of one accepted frame: dashboard texts and the three trace pictures.
void BM_DecodeFrameForDisplay(benchmark::State &state) {
    std::array<link::TReceiveBuffer, 16> buffers;
    for (std::uint32_t i = 0; i < buffers.size(); ++i) {
        buffers[i] = MakeReply(i * 37);
    }
    const live::LiveSettings settings = Settings();
    const text::TMessageTable messages;
    live::TLiveData data;
    live::DashboardView view;
    live::TTraceSet traces;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto result = live::DecodeFrameForDisplay(buffers[i++ % buffers.size()], true, data, settings,
                                                        messages, ',', view, traces);
        benchmark::DoNotOptimize(result);
    }
    ReportRatio(state);
}
BENCHMARK(BM_DecodeFrameForDisplay);

} // namespace

BENCHMARK_MAIN();
