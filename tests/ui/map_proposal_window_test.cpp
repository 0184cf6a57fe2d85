// The map proposal window against the virtual controller in memory: a drive recorded from the
// simulator's tuning car is proposed on the grid, a limit and a locked cell hold, the write lands in
// the controller as one undo step and one workshop event; it refuses a controller whose map is not
// the drives' map; the cell test switches fuel only with consent and always ends on gas.

#include "window_rig.h"

#include "analysis/ui/map_proposal_window.h"
#include "datalog/datalog_writer.h"
#include "library/workshop_recorder.h"
#include "params/parameter_file.h"
#include "shell/ui/edit_history.h"
#include "sim/drive_cycle.h"
#include "support/tuning_car.h"
#include "text/product_texts.h"

#include <QApplication>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <optional>

using namespace orventa;
using analysis::ui::MapProposalWindow;
using locale::ProductMessage;

namespace {

constexpr std::uint8_t kStart = 110; // every cell of the car and the controller before a proposal

// The workshop library of one test, in a folder of its own; the earlier setting comes back afterwards.
class OwnLibrary {
public:
    OwnLibrary() : old_(qgetenv("ORVENTA_LIBRARY")) {
        qputenv("ORVENTA_LIBRARY", dir_.filePath(QStringLiteral("workshop.sqlite")).toUtf8());
    }
    ~OwnLibrary() {
        if (old_.isEmpty())
            qunsetenv("ORVENTA_LIBRARY");
        else
            qputenv("ORVENTA_LIBRARY", old_);
    }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

QString caption(ProductMessage m) {
    return QString::fromStdString(locale::ProductMessageText(m));
}

// One round of the tuning car's drive with its fuel pairs, as the recorder writes a datalog.
// `headerCells`: the datalog carries its map (version 2) with every cell this value.
void recordTuningDrive(const QString &path, double seconds, int mapKind = 1,
                       std::optional<std::uint8_t> headerCells = std::nullopt) {
    testsupport::TuningCar car(true, kStart, mapKind);
    datalog::TDatalogHeader header;
    if (headerCells) {
        datalog::TDatalogMap map;
        map.Kind = mapKind;
        map.Word1 = car.memory.params[1];
        for (std::size_t k = 0; k < map.Axis.size(); ++k)
            map.Axis[k] = car.memory.mapWords[k];
        map.Cells.fill(*headerCells);
        map.Bands.fill(*headerCells);
        header.Map = map;
    }
    header.Port = "COM1";
    header.HardwareVersion = 0x43;
    header.SoftwareVersion = 12;
    header.Words.MaxGasInjection = car.memory.params[8];
    header.Words.IgnitionType = car.memory.params[21];
    header.Words.ConfigFlags = car.memory.params[22];
    header.Words.Lambda1Type = car.memory.params[55];
    header.Words.Lambda2Type = car.memory.params[56];
    header.StartedUtc = "2027-01-03T09:00:00Z";
    const live::LiveSettings settings = header.Words.Settings();
    datalog::TDatalogWriter writer;
    const auto t0 = datalog::TDatalogWriter::Clock::time_point{};
    QVERIFY(writer.Open(path.toStdString(), header, t0));
    live::TLiveData data;
    for (std::int64_t us = 0; us < std::int64_t(seconds * 1e6); us += 25'000) {
        car.engine.advance(us, car.memory);
        const auto raw = car.engine.liveWords(us, car.memory);
        for (std::size_t i = 0; i < raw.size(); ++i)
            data.Words[i] = raw[i];
        QVERIFY(writer.Append(live::LiveTickOutcome::Accepted, data, settings,
                              t0 + std::chrono::microseconds(us)));
    }
    QVERIFY(writer.Close());
}

sim::ControllerOptions tuningController(std::int64_t driveFromUs = 0) {
    sim::ControllerOptions o;
    o.engine.initialMode = sim::FuelMode::Gas;
    o.engine.drive = true;
    o.engine.driveFromUs = driveFromUs;
    return o;
}

// The controller holds what the car drove on: the RPM+load map (or `mapKind`), every cell kStart.
void holdStartMap(uitest::WindowRig &r, int mapKind = 1) {
    auto &m = r.rig.ctl.memory;
    m.params[47] = std::uint16_t((m.params[47] & ~0x0C) | (mapKind & 3) << 2);
    for (int row = 0; row < maps::kMapRows; ++row)
        for (int c = 0; c < maps::kMapColumns; ++c)
            m.setCell(row, c, kStart);
    m.bands.fill(kStart);
    r.rig.ctl.engine.setFuelMode(sim::FuelMode::Gas, 0, m);
}

// The window as a fitter reaches it: the Dodatki menu item, then the window by its title.
MapProposalWindow *openWindow(uitest::WindowRig &r, QStringList *messages, bool *answer) {
    r.window.MenuItem("PropozycjaMapy1")->trigger();
    MapProposalWindow *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == caption(ProductMessage::ProposalTitle))
            found = qobject_cast<MapProposalWindow *>(w);
    if (found) {
        found->ShowMessage = [messages](const QString &text, const QString &) { *messages << text; };
        found->AskYesNo = [messages, answer](const QString &text, const QString &) {
            *messages << text;
            return *answer;
        };
    }
    return found;
}

QSpinBox *limitField(uitest::WindowRig &r, MapProposalWindow *w, ProductMessage label) {
    return qobject_cast<QSpinBox *>(r.fieldLabelled(caption(label), w));
}

} // namespace

class MapProposalWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString drive_;
    QString bandDrive_;

private slots:
    void initTestCase() {
        drive_ = dir_.filePath(QStringLiteral("drive.csv"));
        recordTuningDrive(drive_, testsupport::TuningCar::cycleSeconds());
        bandDrive_ = dir_.filePath(QStringLiteral("bands.csv"));
        recordTuningDrive(bandDrive_, testsupport::TuningCar::cycleSeconds(), 2);
    }

    void proposalReviewedLimitedLockedAndWrittenAsOneUndoStep() {
        OwnLibrary own;
        uitest::WindowRig r(tuningController());
        holdStartMap(r);
        r.connectCom1();
        QStringList messages;
        bool answer = true;
        MapProposalWindow *w = openWindow(r, &messages, &answer);
        QVERIFY(w);
        QVERIFY(w->OpenDatalogs({drive_}));
        QTableWidget *grid =
            qobject_cast<QTableWidget *>(r.fieldLabelled(caption(ProductMessage::ProposalGridLabel), w));
        QCOMPARE(grid, w->Grid());
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(grid->columnCount(), 7);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(),
                 QString::fromStdString(r.window.Session().Maps().Headers.Rpm[0]));

        // The grid shows each cell's current value, and its proposal where the drive has pairs.
        const auto cells = w->Proposal().Proposal.Cells;
        QVERIFY(cells.size() >= 6);
        std::set<std::pair<int, int>> withData;
        for (const auto &c : cells) {
            withData.insert({c.Row, c.Column});
            const QTableWidgetItem *item = grid->item(c.Row, c.Column);
            const QString expected =
                c.Proposed == c.Current
                    ? QStringLiteral("+10")
                    : QStringLiteral("+10 → ") + QString::fromStdString(maps::CellText(c.Proposed));
            QCOMPARE(item->text(), expected);
            QVERIFY2(item->toolTip().contains(QString::number(c.Pairs)), qPrintable(item->toolTip()));
        }
        for (int row = 0; row < 12; ++row)
            for (int c = 0; c < 7; ++c)
                if (!withData.contains({row, c})) {
                    QCOMPARE(grid->item(row, c)->text(), QStringLiteral("+10"));
                    QVERIFY(
                        grid->item(row, c)->toolTip().startsWith(caption(ProductMessage::ProposalTipNoData)));
                }

        // What was rejected near a cell is part of its evidence.
        const QString rejectedNear =
            caption(ProductMessage::ProposalTipRejected).section(QStringLiteral("%1"), 0, 0);
        bool anyRejected = false;
        for (int row = 0; row < 12; ++row)
            for (int c = 0; c < 7; ++c)
                anyRejected |= grid->item(row, c)->toolTip().contains(rejectedNear);
        QVERIFY(anyRejected);

        // The fitter narrows the step: no change goes beyond it.
        QSpinBox *maxChange = limitField(r, w, ProductMessage::ProposalMaxChange);
        QVERIFY(maxChange);
        QVERIFY(limitField(r, w, ProductMessage::ProposalMaxFromFirst));
        QVERIFY(limitField(r, w, ProductMessage::ProposalMinPairs));
        maxChange->setValue(3);
        auto changes = w->Proposal().Proposal.Changes();
        QVERIFY(changes.size() >= 3);
        for (const auto &c : changes)
            QVERIFY(std::abs(int(c.Proposed) - int(c.Current)) <= 3);

        // A click locks one changed cell, Space on the focused cell another; both are kept as they are.
        const auto clicked = changes[0];
        const auto spaced = changes[1];
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(clicked.Row, clicked.Column)).center());
        grid->setFocus();
        grid->setCurrentCell(spaced.Row, spaced.Column);
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->item(clicked.Row, clicked.Column)->text(), QStringLiteral("+10"));
        QCOMPARE(grid->item(spaced.Row, spaced.Column)->text(), QStringLiteral("+10"));
        changes = w->Proposal().Proposal.Changes();
        for (const auto &c : changes)
            QVERIFY(!(c.Row == clicked.Row && c.Column == clicked.Column) &&
                    !(c.Row == spaced.Row && c.Column == spaced.Column));
        QVERIFY(!changes.empty());

        // The write: the controller holds exactly the kept changes, nothing else moved.
        const std::size_t eventsBefore = r.window.Workshop().Library().Events(library::EventFilter{}).size();
        QPushButton *write = uitest::Captioned(w, caption(ProductMessage::ProposalWrite));
        QVERIFY(write && write->isEnabled());
        write->click();
        QVERIFY2(messages.last() ==
                     caption(ProductMessage::ProposalWritten).arg(changes.size()).arg(changes.size()),
                 qPrintable(messages.join('\n')));
        auto expected = [&](int row, int c) {
            for (const auto &ch : changes)
                if (ch.Row == row && ch.Column == c)
                    return int(ch.Proposed);
            return int(kStart);
        };
        for (int row = 0; row < 12; ++row)
            for (int c = 0; c < 7; ++c)
                QCOMPARE(int(r.rig.ctl.memory.cell(row, c)), expected(row, c));
        QCOMPARE(r.rig.ctl.protocolErrors, 0);

        // One event in the workshop library, naming the datalog, and one step in the edit history.
        const auto events = r.window.Workshop().Library().Events(library::EventFilter{});
        QCOMPARE(events.size(), eventsBefore + 1);
        const auto event = r.window.Workshop().Library().EventById(events[0].Id);
        QVERIFY(event->Kind == library::EventKind::MapEdit);
        QVERIFY2(event->Summary.find("drive.csv") != std::string::npos, event->Summary.c_str());
        QVERIFY(event->Confirmed);
        QCOMPARE(int((*event->After)[params::kCellsOffset + changes[0].Row * 7 + changes[0].Column]),
                 int(changes[0].Proposed));
        QCOMPARE(r.window.History()->Stack().count(), 1);
        r.window.MenuItem("Cofnij1")->trigger();
        for (int row = 0; row < 12; ++row)
            for (int c = 0; c < 7; ++c)
                QCOMPARE(int(r.rig.ctl.memory.cell(row, c)), int(kStart));
    }

    // Nothing is written when the controller is not on the drives' map, and the reason is said.
    void refusesAControllerNotOnTheDrivesMap() {
        struct Case {
            const char *what;
            int mapKind;
            bool editAfterRead;
            ProductMessage said;
        };
        for (const Case &k : {Case{"cell edited since the read", 1, true, ProductMessage::ProposalMapDiffers},
                              Case{"no map in use", 0, false, ProductMessage::ProposalNoMap}}) {
            uitest::WindowRig r(tuningController());
            holdStartMap(r, k.mapKind);
            r.connectCom1();
            QStringList messages;
            bool answer = true;
            MapProposalWindow *w = openWindow(r, &messages, &answer);
            QVERIFY(w->OpenDatalogs({drive_}));
            QVERIFY2(!w->Proposal().Proposal.Changes().empty(), k.what);
            if (k.editAfterRead)
                r.window.Session().RedoEdits({{session::EditTarget::MapCell, 0, kStart, kStart + 1}});
            const std::size_t frames = r.frameCount();
            QVERIFY2(!w->WriteKept(), k.what);
            const QString said =
                k.said == ProductMessage::ProposalNoMap ? caption(k.said).arg(k.mapKind) : caption(k.said);
            QCOMPARE(messages.last(), said);
            QVERIFY2(r.lettersSince(frames).find('F') == std::string::npos, k.what);
        }
    }

    // A drive whose datalog carries the map it ran on is held to that map, not to the last read.
    void refusesADriveRecordedOnAnotherMap() {
        const QString other = dir_.filePath(QStringLiteral("other-map.csv"));
        recordTuningDrive(other, 2 * testsupport::TuningCar::cycleSeconds(), 1, kStart + 5);
        uitest::WindowRig r(tuningController());
        holdStartMap(r);
        r.connectCom1();
        QStringList messages;
        bool answer = true;
        MapProposalWindow *w = openWindow(r, &messages, &answer);
        QVERIFY(w->OpenDatalogs({other}));
        const std::size_t frames = r.frameCount();
        QVERIFY(!w->WriteKept());
        QCOMPARE(messages.last(), caption(ProductMessage::ProposalMapDiffers));
        QVERIFY(r.lettersSince(frames).find('F') == std::string::npos);
    }

    // Drives on the injection map propose its bands, in one column, and write them.
    void injectionMapDrivesProposeAndWriteBands() {
        uitest::WindowRig r(tuningController());
        holdStartMap(r, 2);
        r.connectCom1();
        QStringList messages;
        bool answer = true;
        MapProposalWindow *w = openWindow(r, &messages, &answer);
        QVERIFY(w->OpenDatalogs({bandDrive_}));
        QCOMPARE(w->Grid()->columnCount(), 1);
        QCOMPARE(w->Grid()->horizontalHeaderItem(0)->text(), caption(ProductMessage::ProposalBandHeader));
        const auto changes = w->Proposal().Proposal.Changes();
        QVERIFY(!changes.empty());
        QVERIFY(w->WriteKept());
        std::array<int, 12> expected;
        expected.fill(kStart);
        for (const auto &c : changes) {
            QCOMPARE(c.Column, analysis::kBandColumn);
            expected[std::size_t(c.Row)] = c.Proposed;
        }
        for (int b = 0; b < 12; ++b)
            QCOMPARE(int(r.rig.ctl.memory.bands[std::size_t(b)]), expected[std::size_t(b)]);
        for (int row = 0; row < 12; ++row)
            for (int c = 0; c < 7; ++c)
                QCOMPARE(int(r.rig.ctl.memory.cell(row, c)), int(kStart));
    }

    // A write the controller does not confirm: said, and the map page shows no number for those cells.
    void unconfirmedCellsShownAsUnknown() {
        uitest::WindowRig r(tuningController());
        holdStartMap(r);
        r.connectCom1();
        QStringList messages;
        bool answer = true;
        MapProposalWindow *w = openWindow(r, &messages, &answer);
        QVERIFY(w->OpenDatalogs({drive_}));
        const auto changes = w->Proposal().Proposal.Changes();
        QVERIFY(!changes.empty());
        sim::FaultInjector silent(sim::FaultOptions{.drop = 1.0});
        r.rig.sim.setFaults(&silent);
        QVERIFY(w->WriteKept());
        r.rig.sim.setFaults(nullptr);
        QVERIFY2(messages.last().contains(
                     caption(ProductMessage::ProposalUnconfirmed).section(QStringLiteral("%1"), 0, 0)),
                 qPrintable(messages.last()));
        auto *mapGrid = r.named<QTableWidget>(QStringLiteral("StringGridMapa"));
        QVERIFY(mapGrid);
        for (const auto &c : changes) {
            QVERIFY(r.window.Session().Unconfirmed().Cells.contains(c.Row * 7 + c.Column));
            QCOMPARE(mapGrid->item(c.Row + 1, c.Column + 1)->text(),
                     QString::fromUtf8(session::kUnconfirmedText));
        }
    }

    // The cell test on the live polls: one question at Start, petrol only in a steady cell, back
    // to gas after each test, on Stop, on closing the window and when the controller stops answering.
    void cellTestAlwaysEndsOnGas() {
        uitest::WindowRig r(tuningController(std::int64_t(sim::DriveCycle::kSlotS * 1e6)));
        holdStartMap(r);
        r.connectCom1();
        QStringList messages;
        bool answer = false;
        MapProposalWindow *w = openWindow(r, &messages, &answer);
        auto &ctl = r.rig.ctl;
        auto poll = [&](int n, const std::function<bool()> &until = {}) {
            for (int i = 0; i < n; ++i) {
                r.poll(1);
                r.rig.clock.sleepMs(15);
                if (until && until())
                    return true;
            }
            return false;
        };

        // Declined: nothing is switched.
        QPushButton *start = uitest::Captioned(w, caption(ProductMessage::CellTestStart));
        QPushButton *stop = uitest::Captioned(w, caption(ProductMessage::CellTestStop));
        QVERIFY(start && stop);
        start->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY(!w->CellTestRunning());
        const std::size_t before = r.frameCount();
        poll(400);
        QVERIFY(r.lettersSince(before).find('B') == std::string::npos);

        // Agreed: tests run and each ends on gas.
        answer = true;
        start->click();
        QCOMPARE(messages.size(), 2);
        QVERIFY(w->CellTestRunning());
        const bool tested = poll(4000, [&] { return !w->TestedCells().empty(); });
        QVERIFY(tested);
        QVERIFY(ctl.engine.onGas());
        QVERIFY(!w->TestGrid()
                     ->item(w->TestedCells().begin()->first.first, w->TestedCells().begin()->first.second)
                     ->text()
                     .isEmpty());

        // Stop in the middle of a petrol half: back to gas.
        QVERIFY(poll(4000, [&] { return !ctl.engine.onGas(); }));
        stop->click();
        QVERIFY(!w->CellTestRunning());
        QVERIFY(ctl.engine.onGas());
        QCOMPARE(messages.size(), 2); // no new question until the next Start

        // Closing the window in a petrol half: back to gas.
        start->click();
        QVERIFY(poll(4000, [&] { return !ctl.engine.onGas(); }));
        w->close();
        QVERIFY(!w->CellTestRunning());
        QVERIFY(ctl.engine.onGas());

        // The controller stops answering in a petrol half: the test stops and sends gas.
        r.window.ShowMapProposal();
        start->click();
        QVERIFY(poll(4000, [&] { return !ctl.engine.onGas(); }));
        sim::FaultInjector silent(sim::FaultOptions{.drop = 1.0});
        r.rig.sim.setFaults(&silent);
        poll(10);
        r.rig.sim.setFaults(nullptr);
        QVERIFY(!w->CellTestRunning());
        QVERIFY(ctl.engine.onGas());
    }
};

QTEST_MAIN(MapProposalWindowTest)
#include "map_proposal_window_test.moc"
