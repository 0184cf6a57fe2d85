// Every page in every language at each window size: no label, button or group title whose text is
// cut by its widget, no two neighbouring controls on top of each other; and with a dark palette the
// readouts, the report and the status texts keep their text readable.

#include "live/ui/gauge_widget.h"
#include "live/ui/palette_contrast.h"
#include "live/ui/status_panel.h"
#include "locale/language_file.h"
#include "locale/ui/language_switcher.h"
#include "screen_checks.h"
#include "text/message_table.h"
#include "text/product_texts.h"
#include "window_rig.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using orventa::uitest::faults;
using orventa::uitest::settle;
using orventa::uitest::WindowRig;
namespace loc = orventa::locale;

namespace {

QPalette darkPalette() {
    QPalette dark = QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    return dark;
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        orventa::text::ProgramMessages().RestoreDefaults();
        loc::RestoreProductMessages();
    }
    void everyPageFitsInEveryLanguageAndSize_data();
    void everyPageFitsInEveryLanguageAndSize();
    void darkPaletteKeepsTheTextsReadable();
    void statusPanelKeepsItsCaptionsOnASmallScreen();
    void darkPaletteAndALargerFontKeepEveryPageWhole();
};

void ScreenFitTest::everyPageFitsInEveryLanguageAndSize_data() {
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 8; ++n)
        QTest::newRow(loc::LanguageByNumber(n)->file.data()) << n;
}

void ScreenFitTest::everyPageFitsInEveryLanguageAndSize() {
    QFETCH(int, number);
    // ORVENTA_SCREENSHOTS names a folder that receives a picture of every page looked at (with
    // ORVENTA_SCREENSHOTS_DARK set, on the dark palette).
    const QString shots = qEnvironmentVariable("ORVENTA_SCREENSHOTS");
    const QPalette light = QApplication::palette();
    if (qEnvironmentVariableIsSet("ORVENTA_SCREENSHOTS_DARK"))
        QApplication::setPalette(darkPalette());
    QTemporaryDir dir;
    WindowRig rig;
    rig.answer = true; // leaving the calibration page asks first
    auto *switcher = rig.window.Languages();
    switcher->StartDirectory = dir.path().toStdString();
    switcher->SwitchLanguage(number);
    QVERIFY2(rig.messages.isEmpty(), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QTabWidget *pages = rig.window.MainPage();
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabVisible(i, true);
    auto *replayBar = rig.window.findChild<QToolBar *>(QStringLiteral("ReplayBar"));
    QVERIFY(replayBar);
    // The offscreen screen is 800 pixels wide, where the window starts maximised: sized by hand here.
    rig.window.setWindowState(Qt::WindowNoState);
    rig.window.show();
    QStringList all;
    // Each size as the window opens, then the smallest once more with the replay bar a datalog
    // brings (the window may then grow by the bar's height).
    const QSize sizes[] = {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(800, 600)};
    for (int s = 0; s < 4; ++s) {
        const QSize size = sizes[s];
        const bool replaying = s == 3;
        replayBar->setVisible(replaying);
        rig.window.resize(size);
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            settle(&rig.window);
            if (pages->currentIndex() != i)
                continue; // a page that is left at once (the map pages hand over to each other)
            // The pages' least sizes never push the window past the size chosen.
            if (!replaying && rig.window.size() != size)
                all << QStringLiteral("%1x%2 %3: the window grew to %4x%5")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(pages->widget(i)->objectName())
                           .arg(rig.window.width())
                           .arg(rig.window.height());
            if (!shots.isEmpty())
                rig.window.grab().save(
                    QStringLiteral("%1/%2_%3x%4%5_%6.png")
                        .arg(shots, QString::fromLatin1(loc::LanguageByNumber(number)->file))
                        .arg(size.width())
                        .arg(size.height())
                        .arg(replaying ? QStringLiteral("_replay") : QString(),
                             pages->widget(i)->objectName()));
            for (const QString &f : faults(&rig.window))
                all << QStringLiteral("%1x%2%3 %4: %5")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(replaying ? QStringLiteral(" replaying") : QString(),
                                pages->widget(i)->objectName(), f);
        }
    }
    QApplication::setPalette(light);
    all.removeDuplicates();
    for (const QString &f : all)
        qInfo("%s", qPrintable(f));
    QVERIFY2(all.isEmpty(),
             qPrintable(QStringLiteral("%1 cut or overlapping, listed above").arg(all.size())));
}

void ScreenFitTest::darkPaletteKeepsTheTextsReadable() {
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkPalette());
    {
        WindowRig rig;
        rig.connectCom1();
        rig.poll(5);
        QStringList unreadable;
        // Every readout and field of the main window: its text on its base.
        for (QLineEdit *field : rig.window.findChildren<QLineEdit *>()) {
            const QPalette p = field->palette();
            const double ratio =
                orventa::live::ui::contrastRatio(p.color(QPalette::Text), p.color(QPalette::Base));
            if (ratio < 4.5)
                unreadable << QStringLiteral("%1 %2").arg(field->objectName()).arg(ratio, 0, 'f', 1);
        }
        // Every text of the report view on the view's background.
        auto *report = rig.window.findChild<QTextEdit *>(QStringLiteral("Konsola"));
        QVERIFY(report);
        auto *reportPage = rig.window.findChild<QWidget *>(QStringLiteral("TabSheet9"));
        QVERIFY(reportPage);
        QVERIFY(QMetaObject::invokeMethod(reportPage, "ButtonKonfiguracjaClick"));
        QVERIFY(!report->toPlainText().isEmpty());
        const QColor base = report->palette().color(QPalette::Base);
        for (QTextBlock b = report->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QColor ink = it.fragment().charFormat().foreground().color();
                if (orventa::live::ui::contrastRatio(ink, base) < 4.5)
                    unreadable << QStringLiteral("report '%1'").arg(it.fragment().text().left(20));
            }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }
    QApplication::setPalette(light);
}

void ScreenFitTest::statusPanelKeepsItsCaptionsOnASmallScreen() {
    // 1280 x 1024 at scale factor 2 leaves a 640 x 512 window: the panel under the pages is about
    // 624 pixels wide there.
    QTemporaryDir dir;
    WindowRig rig;
    rig.window.Languages()->StartDirectory = dir.path().toStdString();
    for (const int number : {2, 3}) {
        rig.window.Languages()->SwitchLanguage(number);
        orventa::live::ui::StatusPanel *panel = rig.window.Panel1();
        QWidget holder;
        const QPointer<QWidget> owner = panel->parentWidget();
        panel->setParent(&holder);
        panel->setGeometry(0, 0, 624, orventa::live::ui::StatusPanel::kHeight);
        holder.resize(624, orventa::live::ui::StatusPanel::kHeight);
        holder.show();
        settle(&holder);
        QVERIFY(panel->Compact());
        const QStringList found = faults(&holder);
        panel->setParent(owner);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
}

void ScreenFitTest::darkPaletteAndALargerFontKeepEveryPageWhole() {
    const QPalette light = QApplication::palette();
    const QFont normal = QApplication::font();
    QApplication::setPalette(darkPalette());
    QFont larger = normal;
    larger.setPointSizeF(normal.pointSizeF() * 1.25);
    QApplication::setFont(larger);
    QStringList all;
    {
        QTemporaryDir dir;
        WindowRig rig;
        rig.answer = true;
        rig.window.Languages()->StartDirectory = dir.path().toStdString();
        rig.connectCom1();
        rig.poll(3);
        QTabWidget *pages = rig.window.MainPage();
        rig.window.setWindowState(Qt::WindowNoState);
        rig.window.show();
        // The texts drawn on the gauges' own backgrounds and the injector captions read on the dark
        // palette.
        for (auto *gauge : rig.window.findChildren<orventa::live::ui::GaugeWidget *>()) {
            const double ratio =
                orventa::live::ui::contrastRatio(gauge->ScaleInk(), gauge->palette().color(QPalette::Window));
            if (ratio < 4.5)
                all << QStringLiteral("scale of %1: %2").arg(gauge->objectName()).arg(ratio, 0, 'f', 1);
        }
        for (int k = 1; k <= 8; ++k) {
            auto *button = rig.named<QPushButton>(QStringLiteral("ButtonW%1").arg(k));
            const QPalette p = button->palette();
            const double ratio =
                orventa::live::ui::contrastRatio(p.color(QPalette::ButtonText), p.color(QPalette::Button));
            if (ratio < 4.5)
                all << QStringLiteral("%1 caption: %2").arg(button->objectName()).arg(ratio, 0, 'f', 1);
        }
        for (const int number : {1, 2}) {
            rig.window.Languages()->SwitchLanguage(number);
            for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
                rig.window.resize(size);
                for (int i = 0; i < pages->count(); ++i) {
                    if (!pages->isTabVisible(i))
                        continue;
                    pages->setCurrentIndex(i);
                    settle(&rig.window);
                    for (const QString &f : faults(&rig.window))
                        all << QStringLiteral("%1 %2x%3 %4: %5")
                                   .arg(number)
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(pages->widget(i)->objectName(), f);
                }
            }
        }
    }
    QApplication::setFont(normal);
    QApplication::setPalette(light);
    all.removeDuplicates();
    for (const QString &f : all)
        qInfo("%s", qPrintable(f));
    QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(all.size())));
}

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
