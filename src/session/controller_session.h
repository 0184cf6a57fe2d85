#pragma once
// The controller's whole state as the main window owns it: the link with its connection state, the
// live words, the parameter image, the correction maps, the car record and the identity data, and
// the operations that move them. The desktop program and the terminal tool both drive one of these;
// screens follow it through SessionDisplay.

#include "library/workshop_recorder.h"
#include "link/connection.h"
#include "link/serial_link.h"
#include "live/fuel_mode.h"
#include "live/live_data.h"
#include "live/live_poll.h"
#include "maps/map_set.h"
#include "maps/map_steps.h"
#include "params/parameter_file.h"
#include "params/parameter_image.h"
#include "params/parameter_transfer.h"
#include "params/word_write.h"
#include "service/car_data.h"
#include "service/identity.h"
#include "session/cable_watch.h"
#include "session/edit_journal.h"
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

// How taking back or making again a group of changes ended: the targets the controller did not
// confirm by reading them back (empty when every value was confirmed or no controller answers).
struct TEditOutcome {
    std::vector<std::string> Unconfirmed;
    bool Ok() const { return Unconfirmed.empty(); }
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
    const live::TLiveData &Live() const { return live_; }
    const params::TParameterImage &Image() const { return image_; }
    const maps::TMapSet &Maps() const { return maps_; }
    const service::TCarData &CarData() const { return carData_; }
    std::uint16_t SerialNumber() const { return serialNumber_; }
    const service::TControllerDataTexts &FactoryTexts() const { return factoryTexts_; }
    const link::TAutoconnect &Autodetection() const { return autoconnect_; }

    // The link, and the image, maps, live words and car record to change, for the core operations
    // a page or command runs itself (a cell edit, a car-data save, the calibration machine).
    link::TSerialLink &Link() { return link_; }
    params::TParameterImage &MutableImage() { return image_; }
    maps::TMapSet &MutableMaps() { return maps_; }
    live::TLiveData &MutableLive() { return live_; }
    service::TCarData &MutableCarData() { return carData_; }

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
    // One word write of a parameter control: the words into the image and onto the wire.
    void ApplyWordWrites(const params::TWordWrites &writes);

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
    const TUnconfirmedItems &Unconfirmed() const { return unconfirmed_; }
    // The outcome of the desktop's check after the last full read (why items stayed unconfirmed).
    const TReadCheck &LastCheck() const { return lastCheck_; }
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

    params::TTransferContext TransferContext();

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
    // its target, then, while a controller answers, reads each back until confirmed. When one is not
    // confirmed, memory and pages return to the values the group had before this call.
    TEditOutcome UndoEdits(const TEditGroup &group) { return applyEdits(group, false); }
    TEditOutcome RedoEdits(const TEditGroup &group) { return applyEdits(group, true); }
    // The changes that bring every stored value back to the last read or load.
    TEditGroup ChangesSinceRead() const { return Differences(journal_.Known(), journal_.LastRead()); }

    // ---- The workshop library ----
    // What the session's own commands do not record. A write made through MutableImage/MutableMaps (the
    // calibration) from `before` to what is held now, with its results in `details`; an event without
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
    void ShowParametersFirst(const params::TParameterImage &image) override {
        // A new table is being shown (a read or a file): nothing of it is known to be unconfirmed yet.
        unconfirmed_ = {};
        display_->ShowParametersFirst(image);
    }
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

    // The controller for the recorder, once one answered and was read in full.
    std::optional<library::ControllerState> recordedState() const;
    // The check after a full read's commands, and the pages shown again from its values.
    void confirmFullRead();
    params::FileStatus loadParameterFile(const std::filesystem::path &file, library::EventKind kind,
                                         const std::string &what);
    // ConfirmRead's check, counting what the first replies kept hold.
    TReadCheck confirmRead(const TReadScope &scope, params::ProgressSink *progress = nullptr);
    void observeStored(const link::TStoredWrite &write);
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
    TUnconfirmedItems unconfirmed_;
    TReadCheck lastCheck_;
    SessionDisplay nullDisplay_;
    SessionDisplay *display_ = &nullDisplay_;
    library::WorkshopRecorder *recorder_ = nullptr;
    bool mapEditsRecorded_ = true;
    bool showsViewedFile_ = false;
    maps::TMapSetSteps mapSteps_;
    TEditJournal journal_;
    std::function<void()> editRecorded_;
    std::function<void()> editHistoryReset_;
};

} // namespace orventa::session
