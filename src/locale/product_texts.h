#pragma once
// The program's own texts beyond the controller's windows: the datalog recorder and replay, the
// connect window, the incomplete-read box, the "Dodatki" menu and the like. Their language-file keys
// lie in their own range, 14000 to 14999, above every key of the controller's windows, so a file
// that carries them still reads in a program that knows none of them (a key that names no target
// is passed over).
//
// Captions of named controls are rows of the key table (language_keys.cpp) like any other caption;
// the texts composed while the program runs (status lines, message boxes) are the messages below,
// read at the moment of use. A text is one line of a language file: it holds no line feed.

#include <optional>
#include <string>
#include <string_view>

namespace orventa::locale {

inline constexpr int kFirstProductKey = 14000;
inline constexpr int kLastProductKey = 14999;

enum class ProductMessage {
    DatalogTitle,           // the datalog message boxes' title
    DatalogRecordShort,     // the record button's text on the tool bar
    DatalogRecordTip,       // its tool tip
    DatalogSaveTitle,       // the save dialog's title
    DatalogReplayBlocks,    // status: a file is replayed, recording is off
    DatalogIdle,            // status: nothing is recorded
    DatalogSaved,           // status: %1 the file just written
    DatalogRecording,       // status: %1 the time, %2 the frames, %3 the file
    DatalogCannotCreate,    // %1 the folder
    DatalogRecordingFailed, // %1 the reason
    DatalogOpenTitle,       // the open dialog's title
    DatalogAllFiles,        // the file filter for any file
    DatalogCannotReplay,    // %1 the file, %2 the reason
    IncompleteReadTitle,
    IncompleteReadText,   // heads the items that kept their values
    IncompleteReadMore,   // %1 how many more items
    IncompleteReadAdvice, // after the items
    PrintCannotStart,
    ConnectionPortClosed,   // %1 the port
    ConnectionNoController, // %1 the port
    ConnectionAnswering,    // %1 the port, %2 the hardware, %3 the software version
    ConnectionNotAnswering, // %1 the port
    ConnectionTip,          // the connection label's tool tip
    Undo,                   // the undo item's caption, "%1: %2" with the change's name
    Redo,                   // the redo item's caption, likewise
    Undone,                 // status: %1 the change
    Redone,                 // status: %1 the change
    UndoFailedTitle,
    RedoFailedTitle,
    EditNotConfirmed,     // %1 the items, %2 the change
    RevertToLastReadName, // the change's name in the history
    AboutTitle,
    ParametersRead,            // status after a full read
    ParametersReadIncomplete,  // %1 how many items did not answer
    FactoryResetDone,          // status
    ReplayStarted,             // status: %1 the file
    FactoryResetExplanation,   // below the factory reset question
    FactoryResetSaveFirst,     // its button that saves a parameter file first
    ErrorCodesCleared,         // status
    ErrorCodesNotCleared,      // status
    ParametersSaved,           // status, the file follows
    ParametersWrittenFromFile, // status, the file follows
    ParametersViewedFromFile,  // status, the file follows
    TracePauseTip,             // the oscilloscope's pause button
    TraceCursorHint,           // the cursor field while the traces run
    TraceRpmUnit,              // the engine speed's unit on the oscilloscope's axis
    CarRecordChangeName,       // a car data save's name in the edit history
    // The Workshop window: its captions, columns, event kinds, questions and results.
    WorkshopTitle,
    WorkshopSearchLabel,
    WorkshopSearch,
    WorkshopResultsLabel,
    WorkshopTimelineLabel,
    WorkshopDiffLabel,
    WorkshopView,
    WorkshopCompare,
    WorkshopCompareController,
    WorkshopRestore,
    WorkshopExport,
    WorkshopImport,
    WorkshopClose,
    WorkshopColumnTime,
    WorkshopColumnEvent,
    WorkshopColumnConfirmed,
    WorkshopColumnChanged,
    WorkshopYes,
    WorkshopNo,
    WorkshopCar,
    WorkshopController,
    WorkshopUnavailable,
    WorkshopNothingFound,
    WorkshopNoImage,
    WorkshopSelectToCompare,
    WorkshopNoDifferences,
    WorkshopDifferenceCount,
    WorkshopNoController,
    WorkshopRestoreQuestion,
    WorkshopRestoreTitle,
    WorkshopRestoreConfirmed,
    WorkshopRestoreNotConfirmed,
    WorkshopRestoreFailed,
    WorkshopExportTitle,
    WorkshopExported,
    WorkshopExportFailed,
    WorkshopImportTitle,
    WorkshopImporting,
    WorkshopImported,
    WorkshopViewed,
    WorkshopCancel,
    WorkshopNoFolder,
    WorkshopAllEvents,
    WorkshopKindRead,
    WorkshopKindFileWrite,
    WorkshopKindParameterEdit,
    WorkshopKindMapEdit,
    WorkshopKindFactoryReset,
    WorkshopKindCalibration,
    WorkshopKindRestore,
    WorkshopKindReport,
    WorkshopKindErrorsRead,
    WorkshopKindErrorsCleared,
    WorkshopKindDatalogRecorded,
    WorkshopKindDatalogOpened,
    WorkshopKindImport,
};

inline constexpr int ProductMessageCount = 103;

struct TProductMessageDefault {
    std::string_view name;   // the key table's name of the entry, "MsgDatalogIdle"
    int languageKey;         // its key in the language files
    std::string_view polish; // the built-in text, UTF-8
};

const TProductMessageDefault &ProductMessageDefault(ProductMessage message);
std::optional<ProductMessage> ProductMessageFromName(std::string_view name);

// The current text of a message, as the last language file set it (the Polish text until then).
const std::string &ProductMessageText(ProductMessage message);
void ReplaceProductMessage(ProductMessage message, std::string_view text);
void RestoreProductMessages();

} // namespace orventa::locale
