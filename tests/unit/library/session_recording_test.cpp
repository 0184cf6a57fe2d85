// The controller session hands its full reads, writes and clearings of error codes to the workshop
// library by itself, and works on unchanged when the library cannot be used.

#include "library/workshop_recorder.h"
#include "params/parameter_image.h"
#include "session/controller_session.h"
#include "sim/faults.h"
#include "support/session_connect.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orventa::library {
namespace {

namespace fs = std::filesystem;

// The process id and test name keep parallel runs out of each other's folders, and clearing first
// removes what an aborted run with the same id left behind.
fs::path freshFolder() {
    const fs::path dir =
        fs::temp_directory_path() / ("orventa-recording-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Members are built in the order they are declared, so `dir` must stay ahead of `recorder`, which
// takes its path from it, and `rig` ahead of `session`, which uses its port and clock.
struct RecordingRig {
    RecordingRig() { session.SetRecorder(&recorder); }
    ~RecordingRig() { fs::remove_all(dir); }

    std::vector<EventRow> events() { return recorder.Library().Events({}); }

    fs::path dir = freshFolder();
    std::vector<std::string> notices;
    // The callback captures `this`, so a rig has to stay where it was built.
    WorkshopRecorder recorder{
        {dir / "workshop.sqlite", 3000, [this](const std::string &text) { notices.push_back(text); }}};
    sim::SimRig rig;
    session::ControllerSession session{rig.port, rig.clock};
};

// Parameter word i of an image (high byte first).
int wordOf(const SnapshotBytes &image, int i) {
    // Word 1 lies in bytes 2 and 3, so the bytes 0 and 130 give 0 * 256 + 130 = 130.
    return image[static_cast<std::size_t>(2 * i)] * 256 + image[static_cast<std::size_t>(2 * i + 1)];
}

TEST(SessionRecording, ReadsEditsAndFileLoadsAreRecordedWithTheirImages) {
    RecordingRig r;
    r.session.ApplyWordWrites({{1, 120}}); // no controller yet: nothing to record
    EXPECT_FALSE(fs::exists(r.dir / "workshop.sqlite"));

    testing::ConnectAndRead(r.session);
    auto events = r.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Kind, EventKind::Read);
    EXPECT_TRUE(events[0].Confirmed);
    ASSERT_TRUE(events[0].Controller);
    EXPECT_EQ(events[0].Controller->Serial, 266);
    EXPECT_EQ(events[0].Registration, "WX 4711K");
    // Taken from the controller's own memory before the edit, so the recorded Before image is
    // checked against the device and not against itself.
    const int wordBefore = static_cast<int>(r.rig.ctl.memory.params[1]);

    r.session.ApplyWordWrites({{1, 120}});
    events = r.events();
    ASSERT_EQ(events.size(), 2u);
    // Events lists the newest first, so index 0 is the edit; it is fetched again by id because
    // lists come without images.
    const auto edit = r.recorder.Library().EventById(events[0].Id);
    ASSERT_TRUE(edit && edit->Before && edit->After);
    EXPECT_EQ(edit->Kind, EventKind::ParameterEdit);
    EXPECT_FALSE(edit->Confirmed); // a page edit is not read back
    EXPECT_EQ(wordOf(*edit->Before, 1), wordBefore);
    EXPECT_EQ(wordOf(*edit->After, 1), 120);
    EXPECT_EQ(r.rig.ctl.memory.params[1], 120);

    auto file = r.session.FileBytes();
    // Bytes 2 and 3 are word 1, high byte first, so only that word changes, from 120 to 130.
    file[2] = 0;
    file[3] = 130;
    const fs::path path = r.dir / "car.secp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(file.data()), file.size());
    ASSERT_EQ(r.session.LoadParameterFile(path), params::FileStatus::Ok);
    const auto load = r.recorder.Library().EventById(r.events()[0].Id);
    ASSERT_TRUE(load && load->Before && load->After);
    EXPECT_EQ(load->Kind, EventKind::FileWrite);
    EXPECT_TRUE(load->Confirmed) << load->Summary;
    // The load's Before image has to hold the earlier edit's 120, not the value first read from
    // the controller.
    EXPECT_EQ(wordOf(*load->Before, 1), 120);
    EXPECT_EQ(wordOf(*load->After, 1), 130);
    EXPECT_EQ(load->Registration, "WX 4711K");
    EXPECT_TRUE(r.notices.empty());
}

// An undo the controller does not confirm is recorded as not confirmed, naming in the fitter's words
// what it could not confirm; the same undo on a clean line is recorded as confirmed.
TEST(SessionRecording, AnUnconfirmedUndoSaysWhatWasNotConfirmed) {
    RecordingRig r;
    testing::ConnectAndRead(r.session);
    r.session.ApplyWordWrites({{.Index = params::word::LevelRefresh, .Value = 1250}});
    const session::TEditGroup group = r.session.TakeEdits();
    sim::FaultInjector silent({.drop = 1.0});
    r.rig.sim.setFaults(&silent);
    EXPECT_FALSE(r.session.UndoEdits(group).Ok());
    r.rig.sim.setFaults(nullptr);
    auto events = r.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].Summary.find("undo"), 0u) << events[0].Summary;
    EXPECT_FALSE(events[0].Confirmed);
    EXPECT_NE(events[0].Details.find("not confirmed"), std::string::npos) << events[0].Details;
    EXPECT_NE(events[0].Details.find("Odswiezanie oczka"), std::string::npos) << events[0].Details;

    EXPECT_TRUE(r.session.RedoEdits(group).Ok());
    events = r.events();
    EXPECT_TRUE(events[0].Confirmed);
    EXPECT_EQ(events[0].Details.find("not confirmed"), std::string::npos);
}

TEST(SessionRecording, ADamagedLibraryIsReportedOnceAndTheControllerStillRead) {
    RecordingRig r;
    // These bytes lack the header SQLite expects, so the file exists but cannot be used as a
    // database.
    std::ofstream(r.dir / "workshop.sqlite") << std::string(4096, '\x5a');
    testing::ConnectAndRead(r.session);
    r.session.ApplyWordWrites({{1, 120}});
    r.session.ClearErrorCodes();
    EXPECT_EQ(r.session.SerialNumber(), 266);
    EXPECT_EQ(r.session.Image().WireWord(1), 120);
    EXPECT_EQ(r.rig.ctl.memory.params[1], 120);
    // A read, an edit and a clearing were all offered for recording, yet only one notice may come
    // of them.
    EXPECT_EQ(r.notices.size(), 1u);
    EXPECT_TRUE(r.events().empty());
}

TEST(SessionRecording, SettingsCompareWithoutMarkerAndWorkingTimeCounters) {
    SnapshotBytes a{}, b{};
    b[1] = 0xAA; // word 0: the marker a write always sends
    b[75] = 9;   // word 37: a counter that ran on
    EXPECT_TRUE(SameSettings(a, b));
    b[2] = 1; // word 1
    EXPECT_FALSE(SameSettings(a, b));
    // With byte 2 back at zero, byte 257 is the only difference left that counts, so word 1 cannot
    // be what fails the comparison.
    b[2] = 0;
    b[257] = 1; // the last band
    EXPECT_FALSE(SameSettings(a, b));
}

} // namespace
} // namespace orventa::library
