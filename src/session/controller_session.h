#pragma once
// The controller's whole state as the main window owns it: the link with its connection state, the
// live words, the parameter image, the correction maps, the car record and the identity data, and
// the operations that move them. The desktop program and the terminal tool both drive one of these;
// screens follow it through SessionDisplay.

#include "adapt/adaptation.h"
#include "library/workshop_recorder.h"
#include "link/connection.h"
#include "link/serial_link.h"
#include "live/fuel_mode.h"
#include "live/live_data.h"
#include "live/live_poll.h"
#include "maps/axis_presets.h"
#include "maps/cell_block.h"
#include "maps/map_edit.h"
#include "maps/map_set.h"
#include "maps/map_steps.h"
#include "params/parameter_file.h"
#include "params/parameter_image.h"
#include "params/parameter_transfer.h"
#include "params/word_write.h"
#include "service/car_data.h"
#include "service/identity.h"
#include "service/working_time.h"
#include "session/cable_watch.h"
#include "session/edit_journal.h"
#include "session/item_states.h"
#include "session/read_check.h"
#include "session/unconfirmed_items.h"
#include "text/decimal_separator.h"
#include "text/message_table.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orventa::session {

// What a screen does with the session's changes. Every member does nothing by default; the
// terminal tool overrides what it prints and the desktop program what it shows.
class SessionDisplay : public params::ProgressSink {
public:
    virtual void ShowParametersFirst(const params::TParameterImage & /*image*/) {}
    virtual void ShowParametersSecond(const params::TParameterImage & /*image*/) {}
    virtual void ShowParametersThird(const params::TParameterImage & /*image*/) {}
    virtual void ShowFactoryData(const service::TControllerDataTexts & /*texts*/) {}
    virtual void SetInjectionBarScale() {}
    virtual void ShowCarData(const service::TCarData & /*data*/) {}
    // The last step of a full read: the record was never saved by this system.
    virtual void CarDataNotSaved() {}
    virtual void MapsChanged() {}
    // A Yes/No question from the message table; No unless overridden.
    virtual bool Ask(text::MessageKey /*question*/, text::MessageKey /*caption*/) { return false; }
};

// How taking back or making again a group of changes ended, as the read-back after the writes found
// the controller. With no controller to ask every change counts as reached.
struct TEditOutcome {
    // The changes the controller confirmed at the values the step sent: the step is done for these.
    TEditGroup Reached;
    // The others by name in the fitter's words ("komórka mapy 1000 obr./min / 3 ms"): no value
    // confirmed (shown as "—" until the next read), or another value confirmed (shown as it is).
    std::vector<std::string> Unconfirmed;
    std::vector<std::string> HoldsOther;
    bool Ok() const { return Unconfirmed.empty() && HoldsOther.empty(); }
};

// How writing a car record back ended (the edit history's car-data steps).
struct TCarRecordOutcome {
    std::vector<std::string> Unconfirmed; // in the fitter's words ("dane samochodu"); shown as "—"
    bool AnyConfirmed = false;            // some written word was confirmed (or nobody to ask)
    bool Ok() const { return Unconfirmed.empty(); }
};

// Who uses the link now. The session keeps this one answer: its live tick and its search step rest
// while the link belongs to something else, so no screen needs to stop another's timer.
enum class LinkMode {
    Idle,        // no controller has answered: the live tick only says so
    Searching,   // autodetection runs
    Live,        // a controller answers: the live poll
    Calibration, // the guided calibration polls and writes on its own ticks
    Transfer,    // a read, a write or a file load runs
    Replay,      // a recorded file is shown in place of the controller
};

// What the caller of a connection step does next.
struct ConnectStep {
    bool Connected = false;     // a controller identified itself in this step
    bool ReadRequested = false; // the full read is due: ReadAllParameters, once the new state is shown
    std::string StatusText;     // the port menu: why the chosen port gave no controller
};

class ControllerSession final : private params::RefreshSteps {
public:
    ControllerSession(platform::SerialPort &port, platform::Sleeper &sleeper,
                      text::TMessageTable &messages = text::ProgramMessages(),
                      const text::TDecimalSeparators &separators = text::ProgramDecimalSeparators());
    ControllerSession(const ControllerSession &) = delete;
    ControllerSession &operator=(const ControllerSession &) = delete;

    void SetDisplay(SessionDisplay *display) { display_ = display ? display : &nullDisplay_; }
    // The workshop library that keeps every full read, write and clearing of error codes (none: nothing
    // is recorded).
    void SetRecorder(library::WorkshopRecorder *recorder) { recorder_ = recorder; }
    text::TMessageTable &Messages() { return messages_; }
    const text::TDecimalSeparators &Separators() const { return separators_; }
    // Where the link's own notices go (a port that failed while exchanging).
    void SetLinkMessageHandler(std::function<void(const std::string &)> show) {
        link_.SetShowMessage(std::move(show));
    }

    // ---- The state, read by screens and reports ----
    const link::TConnectionState &Connection() const { return link_.State(); }
    const std::string &PortName() const { return link_.PortName(); }
    // Frames the link has sent so far, and the first of them the port refused (0: none): how far a
    // write got.
    std::uint64_t SendCount() const { return link_.SendCount(); }
    std::uint64_t FirstFailedSend() const { return link_.FirstFailedSend(); }
    // Bytes the last exchange received (0: the controller gave nothing at all).
    std::uint32_t ReceivedByteCount() const;
    // The port the link holds, for why its last opening failed.
    const platform::SerialPort &Port() { return link_.port(); }
    const live::TLiveData &Live() const { return live_; }
    const params::TParameterImage &Image() const { return image_; }
    const maps::TMapSet &Maps() const { return maps_; }
    const service::TCarData &CarData() const { return carData_; }
    std::uint16_t SerialNumber() const { return serialNumber_; }
    const service::TControllerDataTexts &FactoryTexts() const { return factoryTexts_; }
    const link::TAutoconnect &Autodetection() const { return autoconnect_; }

    // ---- Connecting ----
    // The port menu: one attempt on COM1..COM8 (index 0..7); stops a running search.
    ConnectStep ChoosePort(int index);
    // The terminal tool: the port of that name, up to `identifyAttempts` identifications; the
    // versions of the reply are recorded.
    ConnectStep ConnectToPort(std::string_view name, int identifyAttempts);
    // "Autodetekcja": starts or stops the search on the port the link holds; true while it runs.
    bool ToggleAutodetection();
    void StopAutodetection() { link::StopAutodetection(autoconnect_); }
    // One 100 ms step of the search; does nothing while it is stopped.
    ConnectStep AutoconnectTick();
    // The connect window has closed after a success.
    void ConnectWindowClosed() { autoconnect_.CloseConnectWindow = false; }
    // Names the port the next connection or search uses (COM1..COM8).
    void SetPortName(std::string_view name) { link_.SetPortName(std::string(name)); }
    void ClosePort();

    // ---- Adapters coming and going ----
    // Whether COMn (0..7) has its device now; without it nothing is watched.
    void SetDevicePresence(TCableWatch::Presence presence) { cableWatch_.SetPresence(std::move(presence)); }
    // One look at the ports' devices (cable_watch.h). A device that appears while no controller is
    // connected starts the search there (or moves a running search there) when the fitter asked for
    // autodetection in this run and has not chosen a port by hand since.
    DeviceWatchStep WatchDevices();
    // The connected port's device was pulled and has not come back.
    bool CablePulled() const { return cableWatch_.Pulled(); }
    // 'P' 61 alone, for a caller that follows replugs without a full read (the terminal tool's live
    // log): the watch knows the controller again by it. False when the reply failed.
    bool ReadSerialNumber() { return service::ReadSerialNumber(link_, serialNumber_); }

    // ---- Live data ----
    // The settings the live decoding reads from the image (from the replayed file's header while
    // a datalog is shown).
    live::LiveSettings LiveSettings() const;
    void SetReplaySettings(std::optional<live::LiveSettings> settings) { replaySettings_ = settings; }
    // A replayed frame takes the place of a live one: its words, and the current map point.
    void ShowRecordedFrame(const link::LiveWords &words);
    // Puts the words held before a replay back, leaving the map point where it is.
    void RestoreLiveWords(const link::LiveWords &words) { live_.Words = words; }

    LinkMode Mode() const;
    // The live timer's tick is due (Idle, Searching, Live): a live exchange, or the status that no
    // controller answers. It rests during a calibration, a transfer and a replay.
    bool LiveTickDue() const;
    // A recorded file is shown in place of the controller: the link rests until EndReplay.
    void BeginReplay() { replaying_ = true; }
    void EndReplay() { replaying_ = false; }

    // One tick of the 25 ms live timer. An accepted frame also moves the current map point
    // (PunktAktMapy); MapPointMoved then says whether the map grid needs repainting.
    live::LiveTickResult LiveTick();
    bool MapPointMoved() const { return mapPointMoved_; }

    // ---- Commands ----
    // 'B', 'A' or 'G'; the faces the buttons take at once, if the trigger sets any.
    std::optional<live::FuelButtonFaces> SetFuelMode(live::FuelMode mode, live::FuelTrigger trigger);
    // Switches gas injector 1..8 off or back on (the held live word 28); the new off state, or
    // nothing when the injector number is out of range.
    std::optional<bool> ToggleInjector(int injector);
    void ClearErrorCodes();
    // 'O': the injector mask as a whole (bit k - 1 set switches gas injector k off).
    void SetInjectorMask(std::uint32_t mask);
    // The serial number asked of the controller (record word 61), without a full read.
    std::optional<std::uint16_t> AskSerialNumber();
    // The car record read on its own (record words 0..60, 62, 63); words whose reply failed keep
    // their bytes and are marked unconfirmed.
    void ReadCarRecord();
    // "Odczytaj czas pracy": the four counter words read into the image; the totals they hold. A
    // counter without a valid reply keeps its value and is marked unconfirmed.
    service::TWorkingTime ReadWorkingTime();
    // The car data dialog's "&Zapisz": the record built from `fields` and written, engine words only
    // or the full entry (car_data.h).
    void SaveCarEngineData(service::TCarDataFields &fields);
    void SaveCarDataFull(service::TCarDataFields &fields);
    // One word write of a parameter control: the words into the image and onto the wire.
    void ApplyWordWrites(const params::TWordWrites &writes);

    // One live exchange ('V') outside the live timer: its words, without moving the map point.
    live::LiveReplyResult PollLiveData() { return live::PollLiveData(link_, live_); }

    // ---- The guided calibration: its machine works on this session's link, live words, image and
    // maps; its writes are followed like every other write ----
    const adapt::TAdaptation &Calibration() const { return calibration_; }
    void SetCalibrationDisplay(adapt::TAdaptationDisplay *display) { calibration_.SetDisplay(display); }
    // Starts the run when none runs (autodetection stops), aborts the running one; false without an
    // answering controller.
    bool StartCalibration();
    // One firing of the current step's timer.
    void CalibrationTick();
    void AbortCalibration();
    void StopCalibration();

    // ---- Map edits: every value goes out at once (map_edit.h, cell_block.h, axis_presets.h) ----
    void StepMapCells(const maps::TGridSelection &selection, int delta,
                      const maps::TMapProgress &progress = {});
    maps::TEditOutcome SetMapCellsValue(const maps::TGridSelection &selection, const std::string &text,
                                        const maps::TMapProgress &progress = {});
    // Pasted cells are read back while a controller answers; those it does not confirm show as "—".
    maps::TPasteOutcome PasteCellBlock(int top, int left, const maps::TCellBlock &block);
    void StepBands(const maps::TStripSelection &selection, int delta,
                   const std::function<void()> &afterEachBand = {});
    maps::TEditOutcome SetBandsValue(const maps::TStripSelection &selection, const std::string &text,
                                     std::string *limitedText = nullptr);
    int ChartClick(const maps::TChartGeometry &geometry, int x, int y);
    // The axis dialog's OK, and the RPM axis again after the ignition type changed.
    maps::TAxisEditResult ApplyAxisDialog(const maps::TAxisTexts &dialog,
                                          const maps::TMapProgress &progress = {});
    maps::TAxisEditResult ReencodeRpmAxis();
    // The band a live frame's petrol injection time falls in, kept as the current band.
    int UpdateCurrentBand(std::uint32_t petrolInjTicks) {
        return maps::UpdateCurrentBand(maps_, petrolInjTicks);
    }

    // The full read (ButtonOdczytajParam): parameters, marker check, pages, maps, identity, car data.
    void ReadAllParameters();
    // Parameter words whose reply failed in the last full read (they keep their earlier values).
    const std::vector<int> &UnansweredWords() const { return unansweredWords_; }
    // Every item of the last full read that gave no valid reply and kept its earlier value, by name.
    const std::vector<std::string> &UnansweredItems() const { return unansweredItems_; }
    // Asks every item of the last read again until one value leads clearly (read_check.h).
    TReadCheck ConfirmRead(const TReadScope &scope = {});
    // The desktop program: every full read (the read button, the factory reset, a file loaded into
    // the controller), after its own command sequence, asks every item again until one value leads
    // clearly, shows the confirmed values, and only then runs the car-data check. What stays
    // unconfirmed is kept until the next full read or file view; screens show no number for it.
    void SetConfirmFullReads(bool on) { confirmFullReads_ = on; }
    // The clean replies of each full read count for the check that follows it (link::TFirstReplies):
    // on a clean line the check asks twice per item instead of three times.
    void SetCountFirstReplies(bool on) { countFirstReplies_ = on; }
    // What is known of each item the controller stores (item_states.h), and the items whose value
    // the controller may not hold: views show those as "—".
    const TItemStates &Items() const { return items_; }
    const TUnconfirmedItems &Unconfirmed() const { return items_.Unconfirmed(); }
    // The outcome of the desktop's check after the last full read (why items stayed unconfirmed).
    const TReadCheck &LastCheck() const { return lastCheck_; }
    // Map cells (row x 7 + column) or bands set to new values at once and each read back until
    // confirmed: the map proposal's write. The items the controller did not confirm come back (and
    // show as "—"); the edit history takes the whole write as one step.
    TReadCheck WriteMapItems(const std::vector<std::pair<int, std::uint8_t>> &items, bool bands);
    // The session's clock (the virtual one in tests), in microseconds.
    std::int64_t NowUs() const { return clock_.nowUs(); }
    void WriteAllParameters();
    void ApplyFactoryDefaults();
    // Asks first; true when the reset ran.
    bool FactoryReset();

    // Parameter files: into the controller, for viewing only, and saving with the date suffix.
    params::FileStatus LoadParameterFile(const std::filesystem::path &file);
    // A snapshot of the workshop library written back as a parameter file: the load above, recorded
    // as a restore named `what`.
    params::FileStatus RestoreParameterFile(const std::filesystem::path &file, const std::string &what);
    params::FileStatus ViewParameterFile(const std::filesystem::path &file);
    // The pages show a file loaded for viewing, not what the controller holds, until the next full
    // read, file load or factory reset.
    bool ShowsViewedFile() const { return showsViewedFile_; }
    params::FileStatus SaveParameterFile(const std::filesystem::path &chosen, std::string_view shortDate,
                                         std::filesystem::path *written = nullptr);
    // The image and maps as the 258 bytes of a parameter file.
    params::TParameterFileBytes FileBytes() const;

    // ---- The edit history ----
    // `recorded`: a change made by the fitter has started a new pending group (take it with
    // TakeEdits once the user's step is over); `reset`: a read or a file load starts the history anew.
    void SetEditHooks(std::function<void()> recorded, std::function<void()> reset) {
        editRecorded_ = std::move(recorded);
        editHistoryReset_ = std::move(reset);
    }
    // Map changes of the group (the grid, chart, axis dialog, paste) go to the workshop library as one
    // map edit; parameter words are recorded where they are written.
    TEditGroup TakeEdits();
    // Writes each change's Before (undo, last change first) or After (redo) with the write commands of
    // its target, then, while a controller answers, reads each back until confirmed. Each target then
    // holds what the read-back confirmed, or is marked unconfirmed (shown as "—"); the workshop
    // library records the step with what was and was not confirmed.
    TEditOutcome UndoEdits(const TEditGroup &group) { return applyEdits(group, false); }
    TEditOutcome RedoEdits(const TEditGroup &group) { return applyEdits(group, true); }
    // A saved car record taken back or made again: `record` is held, written with the save's commands
    // (words 62 and 63, and the text area when `texts`) and read back.
    TCarRecordOutcome WriteCarRecord(const service::TCarData &record, bool texts);
    // The targets of `changes` in the fitter's words, each once ("parametr: Obroty przejscia na gaz").
    std::vector<std::string> ItemNames(const TEditGroup &changes) const;
    // The changes that bring every stored value back to the last read or load.
    TEditGroup ChangesSinceRead() const { return Differences(journal_.Known(), journal_.LastRead()); }

    // ---- The workshop library ----
    // What the session's own commands do not record. A write run as a whole (the calibration) from
    // `before` to what is held now, with its results in `details`; an event without
    // images (a report's text, a datalog), of the controller when one was read in full, else of none.
    void RecordWrite(library::EventKind kind, const std::string &what, const library::SnapshotBytes &before,
                     bool confirmed, const std::string &details = {});
    // `ofController` false: an event of no controller (a datalog opened from a file).
    void RecordEvent(library::EventKind kind, const std::string &summary, const std::string &details = {},
                     const std::string &path = {}, bool ofController = true);
    // The grid's map edits are not recorded one by one while another write is recorded as a whole (the
    // calibration).
    void SetMapEditsRecorded(bool on) { mapEditsRecorded_ = on; }

private:
    // RefreshSteps: the reading steps are done here, the display steps go to the display.
    void ShowStatus(std::string_view text) override { display_->ShowStatus(text); }
    void SetProgressMaximum(int maximum) override { display_->SetProgressMaximum(maximum); }
    void SetProgressPosition(int position) override { display_->SetProgressPosition(position); }
    void StepProgress() override { display_->StepProgress(); }
    bool StopRequested() override { return display_->StopRequested(); }
    void ItemUnanswered(std::string_view item) override { unansweredItems_.emplace_back(item); }
    // Every full read (the read button, the factory reset, a file load, a restore) keeps its clean
    // replies for the check that follows it.
    void ReadStarting() override {
        if (countFirstReplies_ || confirmFullReads_)
            firstReplies_.Start();
    }
    void ShowParametersFirst(const params::TParameterImage &image) override;
    void ShowParametersSecond(const params::TParameterImage &image) override {
        maps::FollowTurboEngine(maps_, image);
        display_->ShowParametersSecond(image);
    }
    void ShowParametersThird(const params::TParameterImage &image) override {
        display_->ShowParametersThird(image);
    }
    void ReadFactoryData() override;
    void SetInjectionBarScale() override { display_->SetInjectionBarScale(); }
    void ReadCarData() override;
    void CheckCarData() override;

    // The link, image and maps as the parameter transfers work on them.
    params::TTransferContext TransferContext();
    // The controller for the recorder, once one answered and was read in full.
    std::optional<library::ControllerState> recordedState() const;
    // The check after a full read's commands, and the pages shown again from its values.
    void confirmFullRead();
    params::FileStatus loadParameterFile(const std::filesystem::path &file, library::EventKind kind,
                                         const std::string &what);
    // ConfirmRead's check, counting what the first replies kept hold.
    TReadCheck confirmRead(const TReadScope &scope, params::ProgressSink *progress = nullptr);
    void observeStored(const link::TStoredWrite &write);
    // The model of what is known, updated; the views' set of unconfirmed items follows it.
    void setItem(ItemKind kind, int index, ItemKnowledge knowledge);
    void setItems(ItemKind kind, ItemKnowledge knowledge);
    void applyCheck(const TReadCheck &check, const TReadScope &scope);
    void applyReadWords(const std::vector<int> &unanswered);
    // After a run: what its own read-backs found of each value it wrote.
    void settleCalibrationWrites(bool wasRunning);
    bool controllerAnswers() const { return link_.State().PortOpen && link_.State().ControllerAnswered; }
    friend class TransferMode;
    void resetEditHistory();
    void storeAndWrite(EditTarget target, int index, std::int32_t value);
    void storeOnly(EditTarget target, int index, std::int32_t value);
    TEditOutcome applyEdits(const TEditGroup &group, bool forward);

    text::TMessageTable &messages_;
    const text::TDecimalSeparators &separators_;
    link::TSerialLink link_;
    link::TAutoconnect autoconnect_;
    TCableWatch cableWatch_;
    bool autodetectWanted_ = false;
    live::TLiveData live_;
    live::TLivePoll livePoll_;
    params::TParameterImage image_;
    maps::TMapSet maps_;
    service::TCarData carData_;
    std::uint16_t serialNumber_ = 257;
    service::TControllerDataTexts factoryTexts_;
    std::optional<live::LiveSettings> replaySettings_;
    bool mapPointMoved_ = false;
    std::vector<int> unansweredWords_;
    std::vector<std::string> unansweredItems_;
    bool confirmFullReads_ = false;
    bool countFirstReplies_ = false;
    link::TFirstReplies firstReplies_{link_};
    TItemStates items_;
    bool viewingFile_ = false;
    bool replaying_ = false;
    bool checkRan_ = false; // the last full read ended with its check
    int transfers_ = 0;     // transfers running (nested: a file load's full read)
    platform::Sleeper &clock_;
    TReadCheck lastCheck_;
    SessionDisplay nullDisplay_;
    SessionDisplay *display_ = &nullDisplay_;
    library::WorkshopRecorder *recorder_ = nullptr;
    bool mapEditsRecorded_ = true;
    bool showsViewedFile_ = false;
    maps::TMapSetSteps mapSteps_;
    TEditJournal journal_;
    adapt::TAdaptation calibration_{link_, live_, image_, maps_, messages_, separators_};
    std::function<void()> editRecorded_;
    std::function<void()> editHistoryReset_;
};

} // namespace orventa::session
