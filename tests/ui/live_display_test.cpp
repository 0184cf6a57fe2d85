// The live display against the virtual controller: readings reach the named fields in their
// formats, the fuel buttons and menu items send their commands and the faces follow the fuel
// state, the error LED follows the error words, the report and the clear command.

#include "live/trace_set.h"
#include "live/ui/bar_gauge.h"
#include "live/ui/colour_button.h"
#include "live/ui/dial_gauge.h"
#include "live/ui/led_indicator.h"
#include "live/ui/thermometer_gauge.h"
#include "live/ui/trace_painter.h"
#include "live/ui/trace_view.h"
#include "text/format_fixed.h"
#include "window_rig.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

using orventa::live::ui::ColourButton;
using orventa::live::ui::LedIndicator;
using orventa::uitest::WindowRig;

class LiveDisplayTest : public QObject {
    Q_OBJECT
private slots:
    void readingsReachNamedFieldsInTheirFormats();
    void oscilloscopePicturesFollowFrames();
    void oscilloscopeAxesFollowTheChannel();
    void oscilloscopePauseFreezesAndTheCursorReads();
    void fuelButtonsAndMenuSendTheirCommands();
    void errorLedReportAndClear();
    void barLengthFollowsTheValue();
    void windowAwayLeavesDisplaysUntilBack();
};

void LiveDisplayTest::readingsReachNamedFieldsInTheirFormats() {
    WindowRig r;
    r.connectCom1();
    r.poll(5);
    const auto &live = r.window.Session().Live();
    const auto settings = r.window.Session().LiveSettings();
    QVERIFY(live.Rpm(settings) > 0);

    // The status panel, found by the labels a fitter reads.
    const struct {
        const char *label;
        const char *pattern;
    } panel[] = {{"RPM", "^\\d+rpm$"},
                 {"Cisnienie", "^\\d+[.,]\\d\\dBar$"},
                 {"TG", "^-?\\d+°C$"},
                 {"TR", "^-?\\d+°C$"},
                 {"Wtr.B.", "^\\d+[.,]\\d\\dms$"},
                 {"Wtr.G.", "^\\d+[.,]\\d\\dms$"},
                 {"Korekta", "^[+-0]\\d*[.,]\\d%$"},
                 {"Status:", "^(BENZYNA|LPG)$"}};
    for (const auto &f : panel) {
        const QString text = r.textLabelled(QString::fromUtf8(f.label));
        QVERIFY2(QRegularExpression(QString::fromUtf8(f.pattern)).match(text).hasMatch(),
                 qPrintable(QString::fromUtf8(f.label) + QStringLiteral(": ") + text));
    }
    QCOMPARE(r.textLabelled(QStringLiteral("RPM")), QStringLiteral("%1rpm").arg(live.Rpm(settings)));
    QCOMPARE(r.textLabelled(QStringLiteral("TR")), QStringLiteral("%1°C").arg(live.ReducerTempC()));
    QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditAb270MeterRPM"))->text(),
             QString::number(live.Rpm(settings)));
    QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditOdczytyTempR"))->text(),
             r.textLabelled(QStringLiteral("TR")));
    QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditOdczytyTempLPG"))->text(),
             r.textLabelled(QStringLiteral("TG")));
    QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditPoziomLPG"))->text(), QString::number(live.TankLevel()));

    // Gauges carry the values: the tachometer in thousands.
    auto *tacho = r.named<orventa::live::ui::DialGauge>(QStringLiteral("Ab270MeterRPM"));
    QVERIFY(qAbs(tacho->value() - live.Rpm(settings) * 0.001) < 1e-6);
    QCOMPARE(r.named<orventa::live::ui::ThermometerGauge>(QStringLiteral("AbThermometerRed"))->value(),
             double(live.ReducerTempC()));
    QCOMPARE(r.named<orventa::live::ui::DialGauge>(QStringLiteral("ManometrPsys"))->value(),
             double(live.PressureBar()));

    // Per-cylinder times on the readings page, found by their labels inside each group, and their
    // copies on the diagnostics page (shown when that page comes into view).
    r.window.MainPage()->setCurrentWidget(r.named(QStringLiteral("TabSheet10")));
    auto *petrol = r.named<QGroupBox>(QStringLiteral("GroupBoxInjBenz"));
    QCOMPARE(petrol->title(), QStringLiteral("Czas Wtrysku Benz."));
    for (int n = 1; n <= 8; ++n) {
        const QString text = r.textLabelled(QString::number(n), petrol);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+[.,]\\d\\dms$")).match(text).hasMatch(),
                 qPrintable(text));
        QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditB%1_Diag").arg(n))->text(), text);
        QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditB%1").arg(n))->text(), text);
    }
    QCOMPARE(r.named<QLineEdit>(QStringLiteral("EditB1"))->text(), r.textLabelled(QStringLiteral("Wtr.B.")));
    r.window.MainPage()->setCurrentWidget(r.named(QStringLiteral("TabSheet1")));

    // Lambda displays follow the probe types of the image.
    const bool probe2 = r.window.Session().Image()[56] != 0;
    QCOMPARE(r.named<QGroupBox>(QStringLiteral("GroupLambda2"))->isVisibleTo(&r.window), probe2);
    QCOMPARE(r.named<QWidget>(QStringLiteral("LabelL2"))->isVisibleTo(&r.window), probe2);
    const bool probe1 = r.window.Session().Image()[55] != 0;
    QCOMPARE(r.named<QGroupBox>(QStringLiteral("GroupLambda1"))->isVisibleTo(&r.window), probe1);
    if (probe1)
        QVERIFY(QRegularExpression(QStringLiteral("^\\d[.,]\\d\\dV$"))
                    .match(r.named<QLineEdit>(QStringLiteral("EditSonda1"))->text())
                    .hasMatch());
}

void LiveDisplayTest::oscilloscopePicturesFollowFrames() {
    WindowRig r;
    auto *petrol = r.named<orventa::live::ui::TraceView>(QStringLiteral("PaintBoxOscyloskopInjBenz"));
    auto *other = r.named<orventa::live::ui::TraceView>(QStringLiteral("PaintBoxOscylKombo"));
    r.poll(3); // no controller: nothing is drawn
    QCOMPARE(petrol->picturesShown(), 0);
    r.connectCom1();
    r.poll(4);
    QCOMPARE(petrol->picturesShown(), 4);
    QCOMPARE(other->picturesShown(), 4);
    // The picture has the drawing area's size and is framed in black along its edges.
    const QImage &image = petrol->picture();
    QCOMPARE(image.size(), petrol->size());
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(image.width() - 1, image.height() - 1)), QColor(Qt::black));
    // The reference line is blue at x = 256 (where no label stands over it).
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        blue += QColor(image.pixel(256, y)) == QColor(0, 0, 255);
    QVERIFY2(blue >= image.height() / 4, qPrintable(QString::number(blue)));

    // Choosing a channel puts its name into the group caption.
    auto *list = r.named<QComboBox>(QStringLiteral("ComboBoxOscyloskopParametry"));
    list->setCurrentIndex(5);
    QCOMPARE(r.named<QGroupBox>(QStringLiteral("GroupBox3"))->title(), QStringLiteral("Obroty/min."));
}

namespace {

// Pixels of the axes' type (dark gray, darker than the grid) in `area` of `image`.
int axisTextPixels(const QImage &image, const QRect &area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() == c.green() && c.green() == c.blue() && c.red() > 0 && c.red() < 120;
        }
    return n;
}

} // namespace

// The axes are drawn into the cached background: the first picture of a size and the later ones
// copied over the cache show the same axes, and a new range or unit brings new ones.
void LiveDisplayTest::oscilloscopeAxesFollowTheChannel() {
    using namespace orventa::live;
    TTraceHistory history;
    TracePicture picture;
    DrawTrace(history, 1.0f, 0.0f, 4.0f, TraceColour::Green, kTraceAreaWidth, kTraceAreaHeight, ',', picture);
    const QRect topRight(kTraceAreaWidth - 70, 1, 66, 12);      // "4,0 bar"
    const QRect firstSecond(82, kTraceAreaHeight - 14, 30, 12); // "-2 s"

    QImage first(kTraceAreaWidth, kTraceAreaHeight, QImage::Format_RGB32);
    first.setDotsPerMeterX(3780);
    first.setDotsPerMeterY(3780);
    QImage cached = first;
    orventa::live::ui::PaintTracePicture(picture, first, {QStringLiteral("bar")});
    QVERIFY(axisTextPixels(first, topRight) > 0);
    QVERIFY(axisTextPixels(first, firstSecond) > 0);
    cached.fill(Qt::white);
    orventa::live::ui::PaintTracePicture(picture, cached, {QStringLiteral("bar")});
    QVERIFY(cached == first);

    // Another channel of the same size: the cached background must not keep the old axes.
    DrawTrace(history, 1.0f, 0.0f, 8000.0f, TraceColour::Black, kTraceAreaWidth, kTraceAreaHeight, ',',
              picture);
    orventa::live::ui::PaintTracePicture(picture, cached, {QStringLiteral("obr/min")});
    QVERIFY(cached.copy(topRight) != first.copy(topRight));
    QVERIFY(axisTextPixels(cached, topRight) > axisTextPixels(first, topRight)); // "8000 obr/min"
}

// Pause freezes the pictures while the histories go on; the cursor on the frozen traces reads each
// trace's value at its time, and the release shows the traces as they are then.
void LiveDisplayTest::oscilloscopePauseFreezesAndTheCursorReads() {
    using orventa::live::TraceKind;
    WindowRig r;
    r.connectCom1();
    r.poll(12);
    auto *page = r.named(QStringLiteral("TabSheet2"));
    QVERIFY(page);
    r.window.MainPage()->setCurrentWidget(page);
    auto *petrol = r.named<orventa::live::ui::TraceView>(QStringLiteral("PaintBoxOscyloskopInjBenz"));
    auto *other = r.named<orventa::live::ui::TraceView>(QStringLiteral("PaintBoxOscylKombo"));
    QPushButton *pause = orventa::uitest::Captioned(page, QStringLiteral("Pauza"));
    QVERIFY(pause);
    QCOMPARE(pause->shortcut(), QKeySequence(Qt::Key_Space));
    QCOMPARE(r.textLabelled(QStringLiteral("Kursor:")), QString());

    QTest::mouseClick(petrol, Qt::LeftButton, {}, QPoint(10, 20)); // running: no cursor
    QCOMPARE(r.textLabelled(QStringLiteral("Kursor:")), QString());

    pause->click();
    QVERIFY(pause->isChecked());
    const int shown = petrol->picturesShown();
    const QImage frozen = petrol->picture();
    const auto &traces = r.window.Traces();
    const float newestBefore = traces.Histories[0].Sample(0);
    r.poll(5);
    QCOMPARE(petrol->picturesShown(), shown);
    QVERIFY(petrol->picture() == frozen);
    QVERIFY(!r.named<QComboBox>(QStringLiteral("ComboBoxOscyloskopParametry"))->isEnabled());
    // The history kept recording: the newest sample of the frozen picture is now five frames old.
    QCOMPARE(traces.Histories[0].Sample(5), newestBefore);

    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(10, 20));
    const QString readout = r.textLabelled(QStringLiteral("Kursor:"));
    const char separator = traces.Pictures[0].Separator;
    const auto value = [&](TraceKind kind) {
        return QString::fromStdString(
            orventa::text::FormatFixed(*traces.FrozenValue(kind, 10), 4, 2, separator));
    };
    QVERIFY2(readout.startsWith(QStringLiteral("-0") + QLatin1Char(separator) + QStringLiteral("250 s")),
             qPrintable(readout));
    QVERIFY2(readout.contains(QStringLiteral("Wtrysk Benz1: %1 ms").arg(value(TraceKind::Petrol))),
             qPrintable(readout));
    QVERIFY2(readout.contains(QStringLiteral("Cisnienie: %1 bar").arg(value(TraceKind::Other))),
             qPrintable(readout));
    QCOMPARE(petrol->CursorAt(), 10);
    QCOMPARE(other->CursorAt(), 10);

    pause->click();
    QVERIFY(!pause->isChecked());
    QCOMPARE(petrol->picturesShown(), shown + 1); // the traces as they are now, without a frame
    QCOMPARE(petrol->CursorAt(), -1);
    QCOMPARE(r.textLabelled(QStringLiteral("Kursor:")), QString());
    QVERIFY(r.named<QComboBox>(QStringLiteral("ComboBoxOscyloskopParametry"))->isEnabled());
    r.poll(1);
    QCOMPARE(petrol->picturesShown(), shown + 2);
}

void LiveDisplayTest::fuelButtonsAndMenuSendTheirCommands() {
    WindowRig r;
    r.connectCom1();
    r.poll(2);
    auto *petrol = r.named<ColourButton>(QStringLiteral("ButtonBenzyna"));
    auto *automat = r.named<ColourButton>(QStringLiteral("ButtonAutomat"));
    auto *gas = r.named<ColourButton>(QStringLiteral("ButtonLPG"));
    QCOMPARE(petrol->text(), QStringLiteral("benzyna"));
    QCOMPARE(automat->text(), QStringLiteral("automat"));
    QCOMPARE(gas->text(), QStringLiteral("gaz"));

    std::size_t mark = r.frameCount();
    QTest::mouseClick(petrol, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(r.lettersSince(mark)), QStringLiteral("B"));
    r.poll(1);
    QCOMPARE(petrol->faceColour(), QColor(255, 0, 0));
    QCOMPARE(r.textLabelled(QStringLiteral("Status:")), QStringLiteral("BENZYNA"));

    mark = r.frameCount();
    QTest::mouseClick(automat, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(r.lettersSince(mark)), QStringLiteral("A"));
    QCOMPARE(automat->faceColour(), QColor(255, 128, 0));
    QCOMPARE(petrol->faceColour(), gas->faceColour());

    mark = r.frameCount();
    QTest::mouseClick(gas, Qt::LeftButton);
    r.poll(1);
    QCOMPARE(QString::fromStdString(r.lettersSince(mark)), QStringLiteral("GV"));
    QVERIFY(r.window.Session().Live().OnGas());
    QCOMPARE(gas->faceColour(), QColor(0, 128, 0));
    QCOMPARE(automat->faceColour(), petrol->faceColour());
    QCOMPARE(r.textLabelled(QStringLiteral("Status:")), QStringLiteral("LPG"));
    QVERIFY(QRegularExpression(QStringLiteral("^[+-]\\d+[.,]\\d%$"))
                .match(r.textLabelled(QStringLiteral("Korekta")))
                .hasMatch());

    // The menu items send the same letters and touch no face.
    mark = r.frameCount();
    r.window.MenuItem("PrzecznaBenzyn1")->trigger();
    r.window.MenuItem("PrzecznaAutomat1")->trigger();
    r.window.MenuItem("PrzecznaLPG1")->trigger();
    QCOMPARE(QString::fromStdString(r.lettersSince(mark)), QStringLiteral("BAG"));
    QCOMPARE(gas->faceColour(), QColor(0, 128, 0));
}

void LiveDisplayTest::errorLedReportAndClear() {
    WindowRig r;
    auto *led = r.named<LedIndicator>(QStringLiteral("AbLEDError"));
    // Before any frame: the report says there are no errors.
    r.window.MenuItem("OdczytajKodyBdw1")->trigger();
    QCOMPARE(r.messages.back(), QStringLiteral("Status\nBrak Błędów\n"));

    r.connectCom1();
    r.rig.ctl.setCurrentErrors(0x0001);
    r.poll(1);
    QVERIFY(led->status());
    QVERIFY(led->flashing());
    QCOMPARE(led->text(), QStringLiteral("Błąd"));
    QTest::mouseClick(led, Qt::LeftButton);
    QVERIFY2(r.messages.back().startsWith(QStringLiteral("Status\nWystąpiły Błędy ! :1: Za niskie")),
             qPrintable(r.messages.back()));

    // Ctrl+E sends 'X'; the LED keeps its state until a frame says otherwise.
    r.rig.ctl.setCurrentErrors(0);
    const std::size_t mark = r.frameCount();
    r.window.MenuItem("KasujKodyBdw1")->trigger();
    QCOMPARE(QString::fromStdString(r.lettersSince(mark)), QStringLiteral("X"));
    QVERIFY(led->status());
    r.poll(1);
    QCOMPARE(r.window.Session().Live().StoredErrors(), 0u);
    QVERIFY(!led->status());
    QVERIFY(!led->flashing());
    QCOMPARE(led->text(), QStringLiteral("Sprawny"));
}

void LiveDisplayTest::barLengthFollowsTheValue() {
    // The bar is cut from a picture of the full bar: its length along the track, in rows (vertical)
    // or columns (horizontal) that show the bar's colour, follows the value in both orientations.
    using orventa::live::ui::BarGauge;
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        BarGauge bar(orientation);
        bar.setBarColour(QColor(230, 20, 20));
        bar.setRange(0, 1);
        const bool vertical = orientation == Qt::Vertical;
        bar.resize(vertical ? QSize(60, 216) : QSize(206, 16));
        const int track = vertical ? 216 - 16 : 206 - 6;
        for (const double value : {0.02, 0.25, 0.5, 0.9, 1.0}) {
            bar.setValue(value);
            const QImage image = bar.grab().toImage();
            int length = 0;
            for (int along = 0; along < (vertical ? image.height() : image.width()); ++along) {
                bool red = false;
                for (int across = 0; across < (vertical ? image.width() : image.height()) && !red; ++across) {
                    const QColor c =
                        vertical ? image.pixelColor(across, along) : image.pixelColor(along, across);
                    red = c.red() > c.green() + 80 && c.red() > c.blue() + 80;
                }
                length += red;
            }
            QVERIFY2(std::abs(length - value * track) <= 2,
                     qPrintable(QStringLiteral("orientation %1 value %2: %3 of %4")
                                    .arg(vertical)
                                    .arg(value)
                                    .arg(length)
                                    .arg(track)));
        }
    }
}

namespace {

// Paint events of every widget while it lives.
struct PaintCounter : QObject {
    int count = 0;
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// Minimised or hidden, the window lays out and paints nothing live; back, it shows the latest frame
// at once, before the next tick.
void LiveDisplayTest::windowAwayLeavesDisplaysUntilBack() {
    WindowRig r;
    auto *petrol = r.named<orventa::live::ui::TraceView>(QStringLiteral("PaintBoxOscyloskopInjBenz"));
    auto *rpm = qobject_cast<QLineEdit *>(r.fieldLabelled(QStringLiteral("RPM")));
    QVERIFY(rpm);
    r.window.show();
    r.connectCom1();
    r.poll(2);
    const auto latest = [&r] { return QString::fromStdString(r.window.Dashboard().EditRPM); };
    QCOMPARE(rpm->text(), latest());
    for (const bool minimise : {true, false}) {
        QCoreApplication::processEvents(); // what was in view is painted
        const int pictures = petrol->picturesShown();
        const QString shown = rpm->text();
        if (minimise)
            r.window.showMinimized();
        else
            r.window.hide();
        QSignalSpy changes(rpm, &QLineEdit::textChanged);
        PaintCounter paints;
        r.poll(8);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(rpm->text(), shown);
        QCOMPARE(petrol->picturesShown(), pictures);
        r.window.showNormal();
        QCOMPARE(rpm->text(), latest());
        QCOMPARE(petrol->picturesShown(), pictures + 1);
        r.poll(1);
        QCOMPARE(petrol->picturesShown(), pictures + 2);
    }
}

QTEST_MAIN(LiveDisplayTest)

#include "live_display_test.moc"
