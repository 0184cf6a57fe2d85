// The table of user-visible texts that the system composes at run time: status texts, questions,
// warnings, report headings, parameter descriptions and the auto-adaptation prompts. The table starts
// with the Polish texts; a language file replaces entries by their numeric language key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orventa::text {

// One key per entry, in the table's internal order. `using enum MessageKey;` brings the names in.
enum class MessageKey : std::uint8_t {
    MsgVersion,
    MsgResetQuestion,
    MsgResetCaption,
    MsgParamFileExt,
    MsgProgramTitle,
    MsgAutoconnectQuestion,
    MsgNoConnection,
    MsgDescHint,
    MsgDescInjectorType,
    MsgDescIgnition,
    MsgDescMaxGasInjection,
    MsgDescMinInjectorOpening,
    MsgDescMinReducerTemp,
    MsgDescSwitchRpm,
    MsgDescCommonCycles,
    MsgDescCorrection,
    MsgDescIdleCorrection,
    MsgDescMaxRpmThreshold,
    MsgDescMaxRpmSwitch,
    MsgDescReserveSensor,
    MsgDescLevelRefresh,
    MsgDescLambda1,
    MsgDescLambda2,
    MsgDescInjectionMap,
    MsgDescTurbo,
    MsgDescVacuum,
    MsgDescPetrolInjection,
    MsgDescPressureOff,
    MsgDescPetrolReturnDelay,
    MsgDescPressureBeep,
    MsgDescInjectorWarmUp,
    MsgDescWarmUpStrength,
    MsgDescGasOnDelay,
    MsgDescInjectorDelay,
    MsgDescGasInjectorControl,
    MsgDescPressureFilter,
    MsgDescAlgorithm,
    MsgDescFullOpening,
    MsgDescHoldCurrent,
    MsgDescSwitchMode,
    MsgDescGasTempCutoff,
    MsgDescReducerTempCutoff,
    MsgDescBuzzer,
    MsgDescRpmSignalFilter,
    MsgDescPetrolSignalFilter,
    MsgDescRpmDelta,
    MsgAdaptLoadHint,
    MsgAdaptSwitchToPetrol,
    MsgAdaptWaitReducer,
    MsgAdaptSwitchToGas,
    MsgAdaptDone,
    MsgAdaptTempReached,
    MsgAdaptPedal,
    MsgAdaptHoldRpm,
    MsgAdaptRaiseRpm,
    MsgAdaptStart,
    MsgAdaptAbort,
    MsgInjectorOn,
    MsgInjectorOff,
    MsgInjectorsOffWarning,
    MsgInjectorsOffContinue,
    MsgWorkPetrolTime,
    MsgWorkDays,
    MsgWorkHours,
    MsgWorkMinutes,
    MsgWorkSeconds,
    MsgWorkGasPercent,
    MsgWorkPetrolPercent,
    MsgErrorShort,
    MsgNoErrorsShort,
    MsgComError,
    MsgEcuError,
    MsgErrorReportHeading,
    MsgErrorsPresent,
    MsgStoredErrorsHeading,
    MsgNoErrors,
    MsgError1,
    MsgError2,
    MsgError3,
    MsgError4,
    MsgError5,
    MsgError6,
    MsgError7,
    MsgError8,
    MsgError9,
    MsgError10,
    MsgNone,
    MsgNoData,
    MsgCarDataNotSavedQuestion,
    MsgSaveCarDataCaption,
    MsgFuelGas,
    MsgFuelPetrol,
    MsgSaveParamsQuestion,
    MsgSaveParamsCaption,
    MsgNotProgrammedQuestion,
    MsgNotProgrammedCaption,
    MsgAutodetectCaption,
    MsgRecommendedNozzles,
    MsgLeaveAdaptQuestion,
    MsgFuelButtonPetrol,
    MsgFuelButtonGas,
    MsgReportHardware,
    MsgReportVersion,
    MsgReportCarData,
    MsgReportExtra,
    MsgFileError,
};

inline constexpr std::size_t MessageCount = 106;

// Default text, language key and capacity of one entry.
struct TMessageDefault {
    std::string_view name; // the key's name, "MsgComError"
    std::string_view text; // the Polish default, UTF-8
    int languageKey;       // the key of its language-file line; 0 when a language file cannot set it
    std::size_t capacity;  // at most this many characters (code points); 0 for no limit
};

// The fixed facts of an entry.
const TMessageDefault &MessageDefault(MessageKey key);

// The name of a key ("MsgComError"), and the key of a name; nullopt for an unknown name.
std::string_view MessageKeyName(MessageKey key);
std::optional<MessageKey> MessageKeyFromName(std::string_view name);

// The entry a language-file line sets, or nullopt when the key names no entry of this table.
std::optional<MessageKey> MessageKeyFromLanguageKey(int languageKey);

// What ReplaceMessage did.
enum class ReplaceOutcome {
    Replaced, // the entry holds the whole new text
    Cut,      // the entry holds the first `capacity` characters of the new text
    Refused,  // the entry has no language key (program title, version, file extension, "no connection"):
              // it keeps its text
};

// Keeps at most `maxChars` Unicode characters of UTF-8 text, never cutting inside a character.
std::string_view CutToCharacters(std::string_view text, std::size_t maxChars);

class TMessageTable {
public:
    // Every entry holds its Polish default.
    TMessageTable();

    // The current text of an entry, read at the moment of use.
    const std::string &MessageText(MessageKey key) const;

    // Sets an entry from a language file. A text longer than the entry's capacity is cut to fit; an
    // entry without a language key is not changed.
    ReplaceOutcome ReplaceMessage(MessageKey key, std::string_view text);

    // Every entry back to its Polish default.
    void RestoreDefaults();

private:
    std::array<std::string, MessageCount> texts_;
};

// The one table of the running program: its texts are what every part shows.
TMessageTable &ProgramMessages();

} // namespace orventa::text
