// `monitor`: the live readings on a full terminal screen, redrawn about ten times a second while
// the poll keeps its 25 ms pace. q (or Q) quits; so do Ctrl+C and the end of input.

#include "cli_commands.h"
#include "cli_connection.h"
#include "cli_live_view.h"
#include "cli_terminal.h"
#include "text/message_table.h"

#include <deque>

namespace orventa::cli {

int RunMonitor(const GlobalOptions &global, CommandArgs args) {
    if (!args.rest().empty()) {
        PrintError("usage: monitor (takes no arguments)");
        return kExitUsage;
    }
    CliConnection connection(global);
    if (!connection.connect()) {
        return kExitFailure;
    }
    std::string settingsError;
    const auto readSettings = ReadLiveSettings(connection.session(), settingsError);
    if (!readSettings) {
        PrintError(settingsError + "; nothing is shown");
        return kExitFailure;
    }
    const live::LiveSettings settings = *readSettings;

    FullScreenTerminal terminal;
    const live::TLiveData &data = connection.session().Live();
    MonitorStatus status;
    status.port = connection.describePort(connection.chosenPort());
    PollPacer pacer(kLivePeriod);
    constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
    constexpr auto kRateWindow = std::chrono::seconds(2);
    std::deque<PollPacer::Clock::time_point> recent; // accepted frames within the rate window
    auto lastDraw = PollPacer::Clock::time_point{};

    while (!FullScreenTerminal::stopRequested()) {
        if (const auto key = terminal.pollKey(); key && (*key == 'q' || *key == 'Q')) {
            break;
        }
        if (terminal.endOfInput()) {
            break;
        }
        pacer.waitForNext();
        const live::LiveTickResult result = connection.session().LiveTick();
        const auto now = PollPacer::Clock::now();
        switch (result.Outcome) {
        case live::LiveTickOutcome::Accepted:
            ++status.accepted;
            status.anyFrame = true;
            recent.push_back(now);
            // An accepted frame writes the fuel state over any error text.
            status.statusText = text::ProgramMessages().MessageText(
                data.OnGas() ? text::MessageKey::MsgFuelGas : text::MessageKey::MsgFuelPetrol);
            break;
        case live::LiveTickOutcome::ChecksumFailure:
            ++status.checksum;
            break;
        default:
            ++status.rejected;
            break;
        }
        if (result.StatusText && !result.Accepted()) {
            status.statusText = *result.StatusText;
        }
        while (!recent.empty() && now - recent.front() > kRateWindow) {
            recent.pop_front();
        }
        // Frames per second between the oldest and the newest accepted frame of the window.
        const double span =
            recent.size() >= 2 ? std::chrono::duration<double>(recent.back() - recent.front()).count() : 0.0;
        status.rate = span > 0 ? static_cast<double>(recent.size() - 1) / span : 0.0;
        if (now - lastDraw >= kRedrawEvery) {
            terminal.draw(FormatMonitorPage(data, settings, status));
            lastDraw = now;
        }
    }
    return kExitOk;
}

} // namespace orventa::cli
