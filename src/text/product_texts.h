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

#include <initializer_list>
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
    AnalysisMenu,
    AnalysisTitle,
    AnalysisOpen,
    AnalysisAdd,
    AnalysisSecp,
    AnalysisNoLog,
    AnalysisReading,
    AnalysisWorking,
    AnalysisSummary,
    AnalysisNoMap,
    AnalysisSecpFailed,
    AnalysisTabPlots,
    AnalysisTabMap,
    AnalysisTabScatter,
    AnalysisTabHistogram,
    AnalysisTabWarnings,
    AnalysisFilters,
    AnalysisFuel,
    AnalysisFuelAny,
    AnalysisFuelPetrol,
    AnalysisFuelGas,
    AnalysisReducerMin,
    AnalysisSteady,
    AnalysisSteadyMs,
    AnalysisAfterSwitch,
    AnalysisNoCut,
    AnalysisProbe,
    AnalysisMarkers,
    AnalysisMarkersTo,
    AnalysisChannel,
    AnalysisValue,
    AnalysisMean,
    AnalysisMedian,
    AnalysisMinimum,
    AnalysisMaximum,
    AnalysisSd,
    AnalysisSamples,
    AnalysisSeconds,
    AnalysisMinSamples,
    AnalysisCellInfo,
    AnalysisPlotChannels,
    AnalysisGoTo,
    AnalysisOverlay,
    AnalysisNone,
    AnalysisCursor,
    AnalysisPlotHelp,
    AnalysisScatterX,
    AnalysisScatterY,
    AnalysisColour,
    AnalysisByFuel,
    AnalysisWarnPressure,
    AnalysisWarnLean,
    AnalysisWarnCold,
    AnalysisNoWarnings,
    AnalysisGoToBad,
    DatalogMarker,
    DatalogMarkerNote,
    DatalogMarkerFailed,
    DatalogMarkerAdded,
    ReplayGoTo,
    DatalogAuto,
    DatalogAutoDelay,
    IncompleteReadTitle,
    IncompleteReadText,   // heads the items that kept their values
    IncompleteReadMore,   // %1 how many more items
    IncompleteReadAdvice, // after the items
    ReadCheckFailingLine, // heads the items when the replies kept failing and the check gave up
    ReadCheckTimedOut,    // the same when the check ran out of time: %1 the seconds
    ReadCheckStopped,     // the same when the fitter stopped the check with Escape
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
    SaveUnconfirmedQuestion,   // %1 how many values the last read did not confirm
    // The calibration's memo when a run cannot finish, and its closing line on the fuel.
    AdaptNoPetrolLoad,
    AdaptNoGasLoad,
    AdaptUnprogrammed,
    AdaptControllerSilent,
    AdaptWriteFailed,
    AdaptFuelUnknown,
    AdaptOnGas,
    AdaptOnPetrol,
    // The names of the items a write left unconfirmed, and of the changes in the edit history.
    ItemWorkingTime,
    ItemProgrammedMarker,
    ItemParameterNumber, // %1 the word
    ItemParameter,       // %1 the parameter's caption
    ItemAxisRpm,         // %1 the point
    ItemAxisTime,        // %1 the point
    ItemMapCell,         // %1 the engine speed, %2 the injection time
    ItemBand,            // %1 the injection time
    ItemSerialNumber,
    ItemCarData,
    ChangeWord,      // %1 the word
    ChangeAxisPoint, // %1 the point
    ChangeMapCell,   // %1 the column, %2 the row
    ChangeBand,      // %1 the band
    // The About box: the program, %1 its version, %1 the build date with %2 and %3 the Qt versions,
    // the copyright, and the folders (%1 each).
    AboutDescription,
    AboutVersion,
    AboutBuild,
    AboutCopyright,
    AboutWorkingFolder,
    AboutDataFolders,
    AboutSettings,
    NoSuchFile,          // %1 the file
    UnknownFileKind,     // %1 the file
    PrintNotRegularFile, // %1 the file
    UnknownError,
    MenuPortNoDevice, // a port item's tip, %1 its number
    MenuRevertTip,
    DatalogCannotRecord, // %1 the reason
    ReadCheckStatus,     // the status field while a full read is checked
    // Why a port did not open.
    PortNotFound,
    PortBusy,
    PortPermissionDenied,
    PortNotSerial,
    PortCannotOpen,
    // A serial adapter pulled and plugged back, and the programs that hold a port on Linux.
    ConnectionCablePulled,    // %1 the port
    CableBackSameController,  // %1 the port, %2 the serial number
    CableBackOtherController, // %1 the port, %2 the serial number
    AdapterPluggedIn,         // %1 the port
    PortHeldByModemManager,
    PortHeldByBrltty,
    PortHeldByProgram, // %1 the program
    // The map page: the heat map's tip (%1 the lowest, %2 the highest correction), pasting cells.
    HeatMapTip,
    PasteTitle,
    PasteFailed,      // %1 the reason
    PasteUnconfirmed, // %1 the cells
    PasteDone,        // %1 how many cells
    PasteLimited,     // %1 how many, %2 and %3 the range
    PasteClipped,
    PasteNotWhole, // %1 what was found
    PasteRaggedRows,
    PasteNoCells,
    MapKindLoadTip, // the map kind dialog's tips
    MapKindLoadRpmTip,
    // The tool tips of the live readouts.
    TipEngineSpeed,
    TipGasPressure,
    TipGasTemperature,
    TipReducerTemperature,
    TipPetrolInjection,
    TipGasInjection,
    TipCorrection,
    TipStatus,
    TipLambda1,
    TipLambda2,
    TipTankLevel,
    TipErrorLamp,
    TipProgress,
    TipPetrolTimes,
    TipGasTimes,
    TracePauseTip,       // the oscilloscope's pause button
    TraceCursorHint,     // the cursor field while the traces run
    TraceRpmUnit,        // the engine speed's unit on the oscilloscope's axis
    CarRecordChangeName, // a car data save's name in the edit history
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
    WorkshopProblemNoFolder,
    WorkshopProblemNotRegular,
    WorkshopProblemCannotOpen,
    WorkshopProblemDamaged,
    WorkshopProblemForeign,
    WorkshopProblemNewer,
    WorkshopProblemReadOnly,
    WorkshopProblemBusy,
    WorkshopProblemDiskFull,
    WorkshopProblemFailed,
    WorkshopWaitingRecorded,
    UnitRpm,
    ChangesAndMore,
    WorkshopReadBackOk,
    WorkshopSavedNoReadBack,
    WorkshopReadBackFailed,
    WorkshopReadIncomplete,
    WorkshopSummaryRead,
    WorkshopSummaryReadUnanswered,
    WorkshopSummaryNothingChanged,
    WorkshopSummaryNothingReadBack,
    WorkshopSummaryErrorsCleared,
    WorkshopSummaryReport,
    WorkshopBefore,
    WorkshopAfter,
    WorkshopControllerNow,
    WorkshopRestoreUnconfirmed,
    // The workshop library shared on a server: its setting, its status, another PC's writes.
    WorkshopServerLabel,
    WorkshopServerSet,
    WorkshopServerPassword,
    WorkshopServerSaved,
    WorkshopServerNotSaved,
    WorkshopSharing,
    WorkshopSharingLocal,
    WorkshopSharingAllSent,
    WorkshopSharingWaiting,
    WorkshopSharingUnreachable,
    WorkshopSharingRefused,
    WorkshopSharingInsecure,
    WorkshopSharingNotSetUp,
    WorkshopSharingNoPermission,
    WorkshopSharingFailed,
    WorkshopOtherPcWrote,
    ConnectionSearching,  // %1 the port the search tries
    InjectorsOffStatus,   // %1 the injectors switched off
    ConnectTrying,        // %1 the port, %2 its device, %3 the round
    ConnectNoDevice,      // a port with no device behind it
    ConnectHint,          // after a whole round without an answer
    RecentFilesNone,      // the Recent files menu with nothing in it
    DatalogFilter,        // the file filter of datalogs
    MapGridName,          // the accessible name of the correction map grid
    InjectionChartName,   // the accessible name of the injection map chart
    InjectionBarName,     // the accessible name of the petrol injection time bar
    ReportViewName,       // the accessible name of the report view
    AdaptationPromptName, // the accessible name of the adaptation's instruction box
    UnitSeconds,          // the unit beside a time in seconds
    UnitCycles,           // the unit beside a count of cycles
    UnitBar,              // the unit beside a pressure
    TurboBoostValue,      // %1 the boost chosen in bar, %2 the scroll position
    HelpTitle,            // the help window's title
    HelpMenuItem,         // the Dodatki menu's item that opens it
    HelpMissing,          // when no help file is found
    HelpClose,            // the help window's close button
    // The map proposal window: its captions, the cells' evidence, the write and the cell test.
    ProposalTitle,
    ProposalTabProposal,
    ProposalTabCellTest,
    ProposalOpen,
    ProposalOpenTitle,
    ProposalMaxChange,
    ProposalMaxFromFirst,
    ProposalMinPairs,
    ProposalGridLabel,
    ProposalWrite,
    ProposalClose,
    ProposalSummary,
    ProposalNoData,
    ProposalCannotRead,
    ProposalTipCell,
    ProposalTipNoData,
    ProposalTipRejected,
    ProposalTipLocked,
    ProposalVerdictChanged,
    ProposalVerdictLimited,
    ProposalVerdictUnchanged,
    ProposalVerdictTooFewPairs,
    ProposalVerdictLocked,
    ProposalRejectFuelCut,
    ProposalRejectTransient,
    ProposalRejectProbe,
    ProposalRejectCold,
    ProposalRejectSpeed,
    ProposalBandsNote,
    ProposalFlatNote,
    ProposalNoController,
    ProposalNoMap,
    ProposalMapDiffers,
    ProposalWriteQuestion,
    ProposalWritten,
    ProposalUnconfirmed,
    ProposalNothingToWrite,
    ProposalBandHeader,
    CellTestStart,
    CellTestStop,
    CellTestConsent,
    CellTestIdle,
    CellTestRunning,
    CellTestEvent,
    CellTestStarted,
    CellTestCompleted,
    CellTestSteadinessLost,
    CellTestStopped,
    CellTestLinkLost,
    CellTestGridLabel,
    CellTestNoLive,
    CellTestInfo,
};

inline constexpr int ProductMessageCount = 360;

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

// The current text with %1, %2, .. replaced by `args` in order.
std::string ProductMessageWith(ProductMessage message, std::initializer_list<std::string_view> args);

} // namespace orventa::locale
