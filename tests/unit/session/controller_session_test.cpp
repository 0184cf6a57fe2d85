#include "maps/map_edit.h"
#include "session/controller_session.h"
#include "sim/faults.h"
#include "support/session_connect.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace orventa;

namespace {

// Words 35..38 count the engine's working time and move on while the controller runs.
bool isWorkingTimeCounter(int word) {
    // A value read earlier can differ from the controller's by the time it is compared, so
    // comparisons skip these words.
    return word >= 35 && word <= 38;
}

struct Display : session::SessionDisplay {
    int carNotSaved = 0;
    std::vector<std::string> statuses;
    void ShowStatus(std::string_view t) override { statuses.emplace_back(t); }
    void CarDataNotSaved() override { ++carNotSaved; }
};

struct SessionRig {
    explicit SessionRig(const sim::ControllerOptions &o = {}) : rig(o) { session.SetDisplay(&display); }
    sim::SimRig rig;
    // Built from the port and clock in rig, so rig has to be declared first.
    session::ControllerSession session{rig.port, rig.clock};
    Display display;

    void expectImageMatchesController() const {
        for (int i = 0; i < 64; ++i)
            if (!isWorkingTimeCounter(i)) {
                // Compared in the 16-bit wire form: the controller holds a signed -20 as 0xFFEC.
                EXPECT_EQ(session.Image().WireWord(i), rig.ctl.memory.params[i]) << "word " << i;
            }
        for (int k = 0; k < 17; ++k)
            EXPECT_EQ(session.Maps().Axis.Points[k], rig.ctl.memory.mapWords[k]) << "axis " << k;
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 7; ++c)
                EXPECT_EQ(session.Maps().Map.cell(r, c), rig.ctl.memory.cell(r, c)) << r << "," << c;
        for (int b = 0; b < 12; ++b)
            EXPECT_EQ(session.Maps().Bands.Bands[b], rig.ctl.memory.bands[b]) << "band " << b;
    }
};

std::filesystem::path tempDir() {
    auto d = std::filesystem::temp_directory_path() /
             ("orventa-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The test name keeps the folders of different tests apart; emptying the folder clears what a
    // run that stopped early left behind.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

} // namespace

TEST(ControllerSession, ConnectingReadsTheWholeController) {
    SessionRig s;
    s.rig.ctl.memory.params[12] = 150;
    s.rig.ctl.memory.setCell(3, 4, 107);
    s.rig.ctl.memory.bands[5] = 121;
    const auto result = s.session.ChoosePort(0);
    ASSERT_TRUE(result.Connected);
    ASSERT_TRUE(result.ReadRequested); // the caller runs the read once it has shown the connection
    s.session.ReadAllParameters();
    EXPECT_TRUE(s.session.Connection().ControllerAnswered);
    // The port menu records the versions as autodetection does: the identity page (and with it the
    // report and the workshop library) shows the controller's own, not 0.
    EXPECT_EQ(s.session.Connection().HardwareVersion, 0x43);
    EXPECT_EQ(s.session.Connection().SoftwareVersion, 12);
    EXPECT_EQ(s.session.FactoryTexts(),
              service::ControllerDataTexts(0x43, 12, s.session.SerialNumber(), s.session.Image()));
    EXPECT_NE(s.session.FactoryTexts(),
              service::ControllerDataTexts(0, 0, s.session.SerialNumber(), s.session.Image()));
    s.expectImageMatchesController();
    EXPECT_EQ(s.session.SerialNumber(), s.rig.ctl.memory.records[61]);
    EXPECT_EQ(s.rig.ctl.protocolErrors, 0);
    EXPECT_EQ(s.display.carNotSaved, 0);
    const std::vector<std::string> stages = {"Param.", "Mapa 1", "Mapa 1p", "Mapa 2"};
    for (const auto &stage : stages)
        EXPECT_NE(std::find(s.display.statuses.begin(), s.display.statuses.end(), stage),
                  s.display.statuses.end())
            << stage;

    const auto tick = s.session.LiveTick();
    EXPECT_TRUE(tick.Accepted());
    const int rpm = s.session.Live().Rpm(s.session.LiveSettings());
    EXPECT_GT(rpm, 0);
    // The current map point follows the engine through the drive cycle.
    int fastest = 0;
    for (int second = 0; second < 40 && fastest <= 2100; ++second) {
        s.rig.clock.advanceUs(1'000'000);
        ASSERT_TRUE(s.session.LiveTick().Accepted());
        fastest = s.session.Live().Rpm(s.session.LiveSettings());
    }
    ASSERT_GT(fastest, 2100);
    EXPECT_GE(s.session.Maps().CurrentPoint.Column, 3);
    EXPECT_EQ(s.session.Maps().CurrentPoint.Column,
              maps::FindMapColumn(s.session.Maps().Headers, fastest, 1, s.session.Separators()));
}

TEST(ControllerSession, UnsavedCarRecordIsReportedAtTheEnd) {
    sim::ControllerOptions o;
    o.memory.carUnsaved = true;
    SessionRig s(o);
    ASSERT_TRUE(orventa::testing::ConnectAndRead(s.session).Connected);
    // A count, so a second report during the same connect and read would fail too.
    EXPECT_EQ(s.display.carNotSaved, 1);
}

TEST(ControllerSession, FileRoundTripThroughAnotherController) {
    const auto dir = tempDir();
    SessionRig source;
    source.rig.ctl.memory.params[12] = 140;
    source.rig.ctl.memory.params[48] = 0xFFEC; // a signed word: -20
    // The last column here and the last band below: the far ends of both ranges.
    source.rig.ctl.memory.setCell(0, 6, 90);
    source.rig.ctl.memory.bands[11] = 100;
    ASSERT_TRUE(orventa::testing::ConnectAndRead(source.session).Connected);
    std::filesystem::path written;
    ASSERT_EQ(source.session.SaveParameterFile(dir / "car.secp", "15-12-2026", &written),
              params::FileStatus::Ok);
    ASSERT_EQ(std::filesystem::file_size(written), 258u);

    // Viewing the file without a controller shows the same values.
    SessionRig viewer;
    // The steps from here on use the path returned in written, not the one passed to the save.
    ASSERT_EQ(viewer.session.ViewParameterFile(written), params::FileStatus::Ok);
    EXPECT_EQ(viewer.session.Image(), source.session.Image());
    EXPECT_EQ(viewer.session.FileBytes(), source.session.FileBytes());
    // Nothing was sent: viewing has to work with no controller connected.
    EXPECT_TRUE(viewer.rig.port.written.empty());

    // Loading it into a factory-fresh controller programs every word, cell and band.
    SessionRig target;
    ASSERT_TRUE(orventa::testing::ConnectAndRead(target.session).Connected);
    ASSERT_EQ(target.session.LoadParameterFile(written), params::FileStatus::Ok);
    EXPECT_EQ(target.rig.ctl.protocolErrors, 0);
    // Starts at 1: word 0 is left out of the comparison between the two controllers, though the
    // image check below still compares it within the target.
    for (int i = 1; i < 64; ++i)
        if (!isWorkingTimeCounter(i)) {
            EXPECT_EQ(target.rig.ctl.memory.params[i], source.rig.ctl.memory.params[i]) << "word " << i;
        }
    target.expectImageMatchesController();
    EXPECT_EQ(target.rig.ctl.memory.cell(0, 6), 90);
    EXPECT_EQ(target.rig.ctl.memory.bands[11], 100);
    std::filesystem::remove_all(dir);
}

TEST(ControllerSession, ShortFileChangesNothing) {
    const auto dir = tempDir();
    {
        std::ofstream f(dir / "short.secp", std::ios::binary);
        // 100 bytes, where a saved file has 258.
        f << std::string(100, '\x07');
    }
    SessionRig s;
    ASSERT_TRUE(orventa::testing::ConnectAndRead(s.session).Connected);
    const auto before = s.session.FileBytes();
    // Taken after connecting, so an equal size later means that neither failed call sent anything.
    const auto framesBefore = s.rig.port.written.size();
    EXPECT_EQ(s.session.LoadParameterFile(dir / "short.secp"), params::FileStatus::FileError);
    EXPECT_EQ(s.session.ViewParameterFile(dir / "missing.secp"), params::FileStatus::FileError);
    EXPECT_EQ(s.session.FileBytes(), before);
    EXPECT_EQ(s.rig.port.written.size(), framesBefore);
    std::filesystem::remove_all(dir);
}

TEST(ControllerSession, FullReadNamesTheWordsThatDidNotAnswer) {
    SessionRig s;
    ASSERT_TRUE(orventa::testing::ConnectAndRead(s.session).Connected);
    EXPECT_TRUE(s.session.UnansweredWords().empty());
    const auto image = s.session.Image();
    s.session.ClosePort(); // an unplugged cable: every word keeps its value
    s.session.ReadAllParameters();
    EXPECT_EQ(s.session.UnansweredWords().size(), 64u);
    EXPECT_EQ(s.session.Image(), image);

    // A line that drops replies: exactly the words without a reply are in doubt, the rest are the
    // controller's.
    ASSERT_TRUE(orventa::testing::ConnectAndRead(s.session).Connected);
    sim::FaultInjector drops({.drop = 0.3, .seed = 7});
    s.rig.sim.setFaults(&drops);
    s.session.ReadAllParameters();
    s.rig.sim.setFaults(nullptr);
    const std::vector<int> &missed = s.session.UnansweredWords();
    ASSERT_FALSE(missed.empty());
    EXPECT_EQ(s.session.Unconfirmed().Words, std::set<int>(missed.begin(), missed.end()));
    for (int i = 0; i < 64; ++i) {
        if (!s.session.Unconfirmed().Words.contains(i)) {
            EXPECT_EQ(s.session.Items().Knowledge(session::ItemKind::ParameterWord, i),
                      session::ItemKnowledge::Confirmed);
        }
    }
}

// The session alone says who uses the link: the live tick and the search step send nothing while a
// recorded file is shown or a calibration runs, and the live poll takes the link back afterwards.
TEST(ControllerSession, TheLinkModeDecidesWhatATickSends) {
    SessionRig s;
    EXPECT_EQ(s.session.Mode(), session::LinkMode::Idle);
    EXPECT_TRUE(s.session.LiveTickDue());
    ASSERT_TRUE(orventa::testing::ConnectAndRead(s.session).Connected);
    EXPECT_EQ(s.session.Mode(), session::LinkMode::Live);
    EXPECT_TRUE(s.session.LiveTick().Accepted());

    s.session.BeginReplay();
    EXPECT_EQ(s.session.Mode(), session::LinkMode::Replay);
    const std::size_t frames = s.rig.ctl.frameLog.size();
    EXPECT_FALSE(s.session.LiveTick().Accepted());
    EXPECT_FALSE(s.session.AutoconnectTick().Connected);
    EXPECT_EQ(s.rig.ctl.frameLog.size(), frames);
    s.session.EndReplay();
    EXPECT_TRUE(s.session.LiveTick().Accepted());
    EXPECT_EQ(s.rig.ctl.frameLog.size(), frames + 1);

    // A calibration run has the link to itself until it ends.
    EXPECT_TRUE(s.session.StartCalibration());
    EXPECT_EQ(s.session.Mode(), session::LinkMode::Calibration);
    EXPECT_FALSE(s.session.LiveTickDue());
    const std::size_t calibrating = s.rig.ctl.frameLog.size();
    EXPECT_FALSE(s.session.LiveTick().Accepted());
    EXPECT_EQ(s.rig.ctl.frameLog.size(), calibrating);
    s.session.AbortCalibration();
    EXPECT_EQ(s.session.Mode(), session::LinkMode::Live);
}

// Reading the working time on a line that gives no reply leaves the counters in doubt; a clean read
// makes them the controller's again.
TEST(ControllerSession, WorkingTimeCountersFollowTheirReplies) {
    SessionRig s;
    ASSERT_TRUE(orventa::testing::ConnectAndRead(s.session).Connected);
    sim::FaultInjector silent({.drop = 1.0});
    s.rig.sim.setFaults(&silent);
    (void)s.session.ReadWorkingTime();
    s.rig.sim.setFaults(nullptr);
    EXPECT_EQ(s.session.Unconfirmed().Words, (std::set<int>{35, 36, 37, 38}));
    const service::TWorkingTime time = s.session.ReadWorkingTime();
    EXPECT_TRUE(s.session.Unconfirmed().Words.empty());
    EXPECT_EQ(time.PetrolSeconds,
              static_cast<std::uint32_t>(s.rig.ctl.memory.params[35]) * 65536u + s.rig.ctl.memory.params[36]);
}

TEST(ControllerSession, AWritesReadBackCostsNoMoreThanAConfirmedRead) {
    // The reading frames of a write's read-back against those of a confirmed read, on the terminal
    // tool's path (the check asked after the command) and the desktop's (the check inside every full
    // read).
    struct AskingDisplay : session::SessionDisplay {
        bool Ask(text::MessageKey, text::MessageKey) override { return true; }
    };
    const auto dir = tempDir();
    for (const bool desktop : {false, true}) {
        sim::SimRig rig;
        session::ControllerSession session{rig.port, rig.clock};
        AskingDisplay display;
        session.SetDisplay(&display);
        session.SetCountFirstReplies(true);
        session.SetConfirmFullReads(desktop);
        ASSERT_TRUE(orventa::testing::ConnectAndRead(session).Connected);
        std::filesystem::path file;
        ASSERT_EQ(session.SaveParameterFile(dir / "car.secp", "03-01-2027", &file), params::FileStatus::Ok);
        const auto readingFrames = [&](const std::function<void()> &run, bool check = true) {
            const std::size_t from = rig.port.written.size();
            run();
            if (!desktop && check) {
                EXPECT_TRUE(session.ConfirmRead().Confirmed());
            }
            return std::count_if(rig.port.written.begin() + static_cast<std::ptrdiff_t>(from),
                                 rig.port.written.end(), [](const std::vector<std::uint8_t> &frame) {
                                     return !frame.empty() && std::string_view("dP}L2").find(
                                                                  char(frame[0])) != std::string_view::npos;
                                 });
        };
        const auto read = readingFrames([&] { session.ReadAllParameters(); });
        const auto load = readingFrames([&] { session.LoadParameterFile(file); });
        const auto reset = readingFrames([&] { session.FactoryReset(); });
        if (!desktop) {
            // The full read's replies count: the check asks each item twice more (the four
            // working-time counters three times).
            const auto fullRead = readingFrames([&] { session.ReadAllParameters(); }, false);
            EXPECT_EQ(read - fullRead, 2 * 180 + 4);
        }
        EXPECT_LE(10 * load, 11 * read) << desktop << ": load " << load << ", read " << read;
        EXPECT_LE(10 * reset, 11 * read) << desktop << ": reset " << reset << ", read " << read;
        EXPECT_TRUE(session.Unconfirmed().Empty());
    }
    std::filesystem::remove_all(dir);
}
