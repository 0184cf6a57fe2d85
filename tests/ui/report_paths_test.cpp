// The configuration report has two makers: the desktop program's report page after a parameter file
// was opened without a controller, and `orventa-cli report FILE`. For the factory image, images at
// the edges of every word and an image per list entry both must give the same lines, so neither can
// drift from the other. Only the time stamp of the first line differs (it is taken apart).

#include "params/parameter_display.h"
#include "params/parameter_file.h"
#include "params/setters.h"
#include "params/ui/parameter_file_commands.h"
#include "report/ui/report_page.h"
#include "window_rig.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace orventa;
using params::TParameterImage;

namespace {

QStringList viewLines(QTextEdit *view) {
    QStringList lines;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// The first line without its date and time: "Konfiguracja sprzętowa:" and its tabs.
QStringList withoutStamp(QStringList lines) {
    if (!lines.isEmpty())
        lines[0] = lines[0].section(QLatin1Char('\t'), 0, 0);
    return lines;
}

TParameterImage factoryImage() {
    TParameterImage image;
    params::ApplyFactoryValues(image);
    return image;
}

// Every word the same 16 bits, widened as a file load widens them.
TParameterImage everyWord(std::uint16_t raw) {
    TParameterImage image;
    for (int i = 0; i < params::kParameterWordCount; ++i)
        image[i] = params::WidenWord(i, raw);
    return image;
}

// Words from a fixed pseudo-random sequence: values no page would write, lists beyond their ends.
TParameterImage scrambled(std::uint32_t seed) {
    TParameterImage image;
    std::uint32_t x = seed;
    for (int i = 0; i < params::kParameterWordCount; ++i) {
        x = x * 1664525u + 1013904223u;
        image[i] = params::WidenWord(i, static_cast<std::uint16_t>(x >> 16));
    }
    return image;
}

// The factory image with every list showing entry `k`, or its last entry where it has fewer.
TParameterImage listEntry(int k) {
    using namespace params;
    TParameterImage image = factoryImage();
    const auto at = [k](int count) { return std::min(k, count - 1); };
    image.SetField(ConfigFlags::InjectorType, static_cast<std::uint32_t>(at(11)));
    image.SetField(ConfigFlags::ReserveSensorType, static_cast<std::uint32_t>(at(4)));
    image.SetField(ConfigFlags::MaxRpmEnabled, static_cast<std::uint32_t>(at(2)));
    image.SetField(ConfigFlags::ReducerVacuum, static_cast<std::uint32_t>(at(2)));
    image.SetField(ConfigFlags::InjectorHeating, static_cast<std::uint32_t>(at(2)));
    image.SetField(OptionFlags::MapKind, static_cast<std::uint32_t>(at(3)));
    image.SetField(OptionFlags::BuzzerOff, static_cast<std::uint32_t>(at(2)));
    image.SetField(OptionFlags::SensorTypeK, static_cast<std::uint32_t>(at(2)));
    image.SetField(OptionFlags::TurboEngine, static_cast<std::uint32_t>(at(2)));
    image[word::IgnitionType] = at(7);
    image[word::ControlAlgorithm] = at(2);
    image[word::PressureFilter] = at(4);
    image[word::Lambda1Type] = at(5);
    image[word::Lambda2Type] = at(5);
    image[word::HeatingStrength] = at(4);
    image[word::InjectorControl] = at(2);
    image = WithWrites(image, SetPetrolInjectionKind(image, at(3)));
    image = WithWrites(image, SetGasFrostCutoff(image, at(22)));
    image = WithWrites(image, SetReducerFrostCutoff(image, at(22)));
    const int switchRpm = RpmOfWord(image, word::SwitchRpm);
    image[word::FallingSwitchDelta] = FallingSwitchDelta(image, switchRpm, 100 * at(10));
    return image;
}

} // namespace

class ReportPathsTest : public QObject {
    Q_OBJECT
private slots:
    void desktopAndTerminalGiveTheSameReport();
};

void ReportPathsTest::desktopAndTerminalGiveTheSameReport() {
    std::vector<std::pair<QString, TParameterImage>> cases = {
        {QStringLiteral("start (all zero)"), TParameterImage()},
        {QStringLiteral("factory"), factoryImage()},
        {QStringLiteral("every word 0xFFFF"), everyWord(0xFFFF)},
        {QStringLiteral("every word 0x8000"), everyWord(0x8000)},
        {QStringLiteral("every word 0x7FFF"), everyWord(0x7FFF)},
        {QStringLiteral("every word 1"), everyWord(1)},
    };
    for (std::uint32_t seed : {1u, 7u, 2024u, 65537u})
        cases.emplace_back(QStringLiteral("scrambled %1").arg(seed), scrambled(seed));
    for (int k = 0; k < 22; ++k)
        cases.emplace_back(QStringLiteral("list entry %1").arg(k), listEntry(k));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int compared = 0;
    for (const auto &[name, image] : cases) {
        const QString file = dir.filePath(QStringLiteral("case%1.secp").arg(compared));
        const auto bytes = params::EncodeParameterFile(image, params::TMapPayload{});
        QVERIFY(params::WriteWholeFile(file.toStdString(), bytes));

        // The desktop: a fresh window opens the file without a controller and shows the report.
        uitest::WindowRig r;
        r.window.ParameterFiles()->ChooseOpenFile = [&file](const QString &) { return file; };
        r.window.ParameterFiles()->Odczytajparametrybezwlstero1Click();
        auto *page = r.named<report::ui::ReportPage>(QStringLiteral("TabSheet9"));
        QVERIFY(page);
        page->ButtonKonfiguracjaClick();
        const QStringList desktop =
            withoutStamp(viewLines(page->findChild<QTextEdit *>(QStringLiteral("Konsola"))));

        // The terminal tool on the same file.
        QProcess cli;
        cli.start(QStringLiteral(ORVENTA_CLI_PATH), {QStringLiteral("report"), file});
        QVERIFY2(cli.waitForFinished(30000), qPrintable(name));
        QVERIFY2(cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0,
                 qPrintable(name + QStringLiteral(": ") + QString::fromUtf8(cli.readAllStandardError())));
        QString out = QString::fromUtf8(cli.readAllStandardOutput());
        if (out.endsWith(QLatin1Char('\n')))
            out.chop(1);
        const QStringList terminal = withoutStamp(out.split(QLatin1Char('\n')));

        // No controller, no versions: the temperature-sensor line is left out of both.
        QVERIFY2(desktop.size() == 46, qPrintable(name));
        for (qsizetype i = 0; i < std::max(desktop.size(), terminal.size()); ++i) {
            const QString d = desktop.value(i, QStringLiteral("<none>"));
            const QString t = terminal.value(i, QStringLiteral("<none>"));
            QVERIFY2(d == t, qPrintable(QStringLiteral("%1, line %2: desktop \"%3\", terminal \"%4\"")
                                            .arg(name)
                                            .arg(i + 1)
                                            .arg(d, t)));
        }
        ++compared;
    }
    QCOMPARE(compared, static_cast<int>(cases.size()));
}

QTEST_MAIN(ReportPathsTest)
#include "report_paths_test.moc"
