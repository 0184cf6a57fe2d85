// Service functions: errors, clear-errors, worktime, car-data, fuel, injectors.

#include "cli_commands.h"
#include "cli_confirm.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_json.h"
#include "cli_live_view.h"
#include "cli_snapshot.h"
#include "link/command_frame.h"
#include "live/fuel_mode.h"
#include "service/car_data.h"
#include "service/error_report.h"
#include "service/injector_mask.h"
#include "service/working_time.h"
#include "text/message_table.h"
#include "text/safe_text.h"

#include <cstdio>
#include <thread>

namespace orventa::cli {

namespace {

// Live polls at the 25 ms pace until one is accepted; false after `polls` without one.
bool waitForLiveFrame(CliConnection &connection, live::TLiveData &data, int polls = 40) {
    // With the default of 40 polls the wait lasts about a second (40 x 25 ms) before it gives up.
    // The pacer is waited on before each poll, the first included.
    PollPacer pacer(kLivePeriod);
    for (int i = 0; i < polls; ++i) {
        pacer.waitForNext();
        if (connection.session().LiveTick().Accepted()) {
            // The caller's data is written only from an accepted frame, so after a false return it
            // still holds what it held before.
            data = connection.session().Live();
            return true;
        }
    }
    PrintError("no valid live frame came from the controller");
    return false;
}

// Guard for commands that take no operands. It looks only at what is left in args, so a command
// takes its own flags out first; otherwise `--yes` or `--json` could count as an operand. The
// usage line is printed here, and callers just return kExitUsage.
bool noArguments(const CommandArgs &args, const char *usage) {
    if (!args.rest().empty()) {
        PrintError(std::string("usage: ") + usage);
        return false;
    }
    return true;
}

// Error words and injector masks as four hex digits: 5 gives "0x0005". The mask with 0xFFFF caps
// the text at six characters, which with the terminating null fits the 8-byte buffer; wider values
// lose their upper bits.
std::string hex4(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value & 0xFFFF));
    return text;
}

// Numbers, counted from 1, of the injectors whose bit is set (off true) or clear (off false). Mask
// 0x0005 with off true gives "1 3". Bits beyond kInjectorCount are not listed.
std::string injectorList(std::uint32_t mask, bool off) {
    std::string list;
    for (int k = 1; k <= service::kInjectorCount; ++k) {
        if (((mask >> (k - 1)) & 1u) == (off ? 1u : 0u)) {
            list += (list.empty() ? "" : " ") + std::to_string(k);
        }
    }
    return list.empty() ? "none" : list;
}

} // namespace

// Shows both error words from one accepted live frame, so the report text, the hex line and the
// history entry agree with each other.
int RunErrors(const GlobalOptions &global, CommandArgs args) {
    if (!noArguments(args, "errors")) {
        return kExitUsage;
    }
    CliConnection connection(global);
    live::TLiveData data;
    if (!connection.connect() || !waitForLiveFrame(connection, data)) {
        return kExitFailure;
    }
    std::printf("%s", service::ErrorReportText(data, text::ProgramMessages()).c_str());
    std::printf("current %s stored %s\n", hex4(data.CurrentErrors()).c_str(),
                hex4(data.StoredErrors()).c_str());
    RecordControllerEvent(connection, library::EventKind::ErrorsRead,
                          "current " + hex4(data.CurrentErrors()) + " stored " + hex4(data.StoredErrors()),
                          service::ErrorReportText(data, text::ProgramMessages()));
    return kExitOk;
}

// Works on two live frames: the first supplies the codes shown in the confirmation, the second,
// polled after the clear command, supplies the outcome.
int RunClearErrors(const GlobalOptions &global, CommandArgs args) {
    const bool yes = args.takeFlag("--yes");
    if (!noArguments(args, "clear-errors [--yes]")) {
        return kExitUsage;
    }
    CliConnection connection(global);
    live::TLiveData data;
    if (!connection.connect() || !waitForLiveFrame(connection, data)) {
        return kExitFailure;
    }
    const std::string plan =
        "Clearing the stored error codes of the controller (stored now: " + hex4(data.StoredErrors()) +
        ", present now: " + hex4(data.CurrentErrors()) + ").";
    if (!ConfirmChange(plan, yes)) {
        return kExitFailure;
    }
    // Kept as text now, because the next wait overwrites data with the frame that follows the
    // clearing.
    const std::string storedBefore = hex4(data.StoredErrors());
    connection.session().ClearErrorCodes();
    if (!waitForLiveFrame(connection, data)) {
        return kExitFailure;
    }
    // The last argument is true only if the new frame has no stored code left. A code that is
    // still stored is therefore recorded and printed as it stands, while the exit code stays
    // kExitOk.
    RecordControllerEvent(connection, library::EventKind::ErrorsCleared,
                          "stored before " + storedBefore + ", after " + hex4(data.StoredErrors()), {}, {},
                          data.StoredErrors() == 0);
    std::printf("stored errors now %s, present now %s\n", hex4(data.StoredErrors()).c_str(),
                hex4(data.CurrentErrors()).c_str());
    return kExitOk;
}

// Reads the counters, confirms them, and only then decodes them from the session's image.
int RunWorktime(const GlobalOptions &global, CommandArgs args) {
    if (!noArguments(args, "worktime")) {
        return kExitUsage;
    }
    CliConnection connection(global);
    if (!connection.connect()) {
        return kExitFailure;
    }
    connection.session().ReadWorkingTime();
    // Narrows the confirmation to the four words the working time needs, leaving out the maps and
    // record words.
    session::TReadScope scope;
    scope.Maps = false;
    scope.RecordWords = false;
    scope.OnlyWords = {35, 36, 37, 38};
    if (!ConfirmRead(connection, nullptr, scope)) {
        PrintError("the working time is not shown, since its counters could not be confirmed");
        return kExitFailure;
    }
    const auto time = service::WorkingTimeFromImage(connection.session().Image());
    // The decimal point is fixed here, unlike in the configuration report, which uses the
    // program's own separator.
    std::printf("%s", service::WorkingTimeText(time, text::ProgramMessages(), '.').c_str());
    std::printf("\npetrol %u s gas %u s\n", time.PetrolSeconds, time.GasSeconds);
    return kExitOk;
}

// The record is decoded only once its confirmation has succeeded, so a partly confirmed record
// prints nothing on standard output, in either format.
int RunCarData(const GlobalOptions &global, CommandArgs args) {
    const bool json = args.takeFlag("--json");
    if (!noArguments(args, "car-data [--json]")) {
        return kExitUsage;
    }
    CliConnection connection(global);
    if (!connection.connect()) {
        return kExitFailure;
    }
    connection.session().ReadCarRecord();
    const service::TCarData &data = connection.session().CarData();
    session::TReadScope scope;
    scope.Parameters = false;
    scope.Maps = false;
    scope.CarText = true;
    if (!ConfirmRead(connection, nullptr, scope)) {
        PrintError("the car record is not shown, since part of it could not be confirmed");
        return kExitFailure;
    }
    service::TCarDataFields fields;
    service::ShowCarTexts(data, fields);
    service::ShowCarEngineData(data, fields);
    const auto &messages = text::ProgramMessages();
    using service::CarCombo;
    // One table feeds both outputs, so the JSON keys and the text labels, and their order, stay
    // the same. A new row appears in both.
    const std::pair<const char *, std::string> rows[] = {
        {"registration", fields.NrRejEdit},
        {"make", fields.MarkaEdit},
        {"model", fields.ModelEdit},
        {"description", fields.OpisEdit},
        {"install_date", fields.DataRokEdit + "-" + fields.DataMiesEdit + "-" + fields.DataDzienEdit},
        {"layout", service::CarComboText(CarCombo::Layout, fields.ComboBox2, messages)},
        {"cylinders", service::CarComboText(CarCombo::Cylinders, fields.ComboBox3, messages)},
        {"capacity", service::CarComboText(CarCombo::Capacity, fields.ComboBox1, messages)},
        {"nozzle", service::CarComboText(CarCombo::Nozzle, fields.ComboBox4, messages)},
    };
    const bool saved = !service::CarDataNotSaved(data);
    if (json) {
        std::string out = "{\n";
        for (const auto &[key, value] : rows) {
            // The comma after every row is valid JSON only because engine_word, capacity_word and
            // saved follow.
            out += "  " + JsonString(key) + ": " + JsonString(value) + ",\n";
        }
        // These two go out as unquoted numbers, cut to 16 bits (0 to 65535).
        out += "  \"engine_word\": " + std::to_string(data.EngineWord & 0xFFFF) +
               ",\n  \"capacity_word\": " + std::to_string(data.CapacityWord & 0xFFFF) +
               ",\n  \"saved\": " + (saved ? "true" : "false") + "\n}\n";
        // The text holds car data, so it must not serve as a printf format: a percent sign in a
        // field would be read as a conversion.
        std::fputs(out.c_str(), stdout);
    } else {
        for (const auto &[key, value] : rows) {
            // The field texts come from the controller, so control characters are kept from the
            // terminal. The width of 13 leaves room for the longest keys, which have 12
            // characters.
            std::printf("%-13s %s\n", key, text::TerminalSafe(value).c_str());
        }
        std::printf("%-13s %s\n", "saved", saved ? "yes" : "no (never saved by this system)");
    }
    return kExitOk;
}

// The word is checked before any connection is made, so a mistyped mode ends with the usage line
// and never reaches the controller.
int RunFuel(const GlobalOptions &global, CommandArgs args) {
    const bool yes = args.takeFlag("--yes");
    const auto &rest = args.rest();
    live::FuelMode mode{};
    std::string name;
    if (rest.size() == 1 && rest[0] == "petrol") {
        mode = live::FuelMode::Petrol;
    } else if (rest.size() == 1 && rest[0] == "auto") {
        mode = live::FuelMode::Automatic;
    } else if (rest.size() == 1 && rest[0] == "gas") {
        mode = live::FuelMode::Gas;
    } else {
        PrintError("usage: fuel petrol|auto|gas [--yes]");
        return kExitUsage;
    }
    CliConnection connection(global);
    live::TLiveData data;
    if (!connection.connect() || !waitForLiveFrame(connection, data)) {
        return kExitFailure;
    }
    const std::string plan = "Switching the controller to " + rest[0] + " (running on " +
                             (data.OnGas() ? "gas" : "petrol") + " now).";
    // A refusal ends here, before anything is sent, and counts as a failure for a calling script.
    if (!ConfirmChange(plan, yes)) {
        return kExitFailure;
    }
    connection.session().SetFuelMode(mode, live::FuelTrigger::Menu);
    if (!waitForLiveFrame(connection, data)) {
        return kExitFailure;
    }
    // The fuel named is the one in the new frame, not the one requested: after `fuel gas` this can
    // still say petrol if the controller has not changed over yet.
    std::printf("sent; the controller now reports it runs on %s\n", data.OnGas() ? "gas" : "petrol");
    return kExitOk;
}

int RunInjectors(const GlobalOptions &global, CommandArgs args) {
    const bool yes = args.takeFlag("--yes");
    const auto &rest = args.rest();
    // A wrong operand count and a value that does not parse both end as an empty optional, so one
    // test covers them. Zero is a valid mask and passes, since the test is for presence, not
    // value.
    const auto mask = rest.size() == 1 ? ParseUnsigned(rest[0], 0xFFFF) : std::nullopt;
    if (!mask) {
        PrintError("usage: injectors MASK [--yes]  (bit k-1 set switches gas injector k off; 0 = all on; "
                   "decimal or 0x hex, at most 0xFFFF)");
        return kExitUsage;
    }
    CliConnection connection(global);
    live::TLiveData data;
    if (!connection.connect() || !waitForLiveFrame(connection, data)) {
        return kExitFailure;
    }
    // Spells the mask out both ways, since a set bit means off and is easily read the wrong way
    // round: 0x0003 lists 1 and 2 as off and the others as on.
    const std::string plan =
        "Setting the injector mask to " + hex4(*mask) + " (now " + hex4(data.InjectorMask()) +
        "): gas injectors off: " + injectorList(*mask, true) + "; on: " + injectorList(*mask, false) + ".";
    if (!ConfirmChange(plan, yes)) {
        return kExitFailure;
    }
    connection.session().SetInjectorMask(*mask);
    if (!waitForLiveFrame(connection, data)) {
        return kExitFailure;
    }
    // Both the hex value and the list come from the frame polled after the command, so a mask the
    // controller did not take over shows up here.
    std::printf("sent; the controller reports mask %s (off: %s)\n", hex4(data.InjectorMask()).c_str(),
                injectorList(data.InjectorMask(), true).c_str());
    return kExitOk;
}

} // namespace orventa::cli
