// The parameter pages and the dialogs of the parameter and car data work laid out at the two
// smaller window sizes: every visible caption fits its control. With ORVENTA_SCREENSHOT_DIR set the
// screens are also written there as PNG pictures for review.

#include "pages_rig.h"

#include "service/ui/car_data_dialog.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace orventa;
using orventa::uitest::PagesRig;

namespace {

// Captions that would be cut: labels, buttons and lists narrower than their text needs.
QStringList clipped(QWidget *root) {
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        const bool caption =
            qobject_cast<QLabel *>(w) || qobject_cast<QPushButton *>(w) || qobject_cast<QComboBox *>(w);
        const auto *label = qobject_cast<QLabel *>(w);
        if (caption && !(label && label->wordWrap()) && w->width() < w->minimumSizeHint().width())
            out << w->objectName();
    }
    return out;
}

void shoot(QWidget *w, const QString &name) {
    const QString dir = qEnvironmentVariable("ORVENTA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

} // namespace

class ParameterScreensTest : public QObject {
    Q_OBJECT
private slots:
    void pagesAndDialogsFit_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("800x600") << 800 << 600;
    }
    void pagesAndDialogsFit() {
        QFETCH(int, width);
        QFETCH(int, height);
        PagesRig r;
        QVERIFY(r.connected);
        // Show the buttons and lists that appear only with some settings.
        PagesRig::pick(r.list("ComboBoxRodzajWtrysku"), 8);
        PagesRig::pick(r.list("ComboBoxTURBO"), 1);
        PagesRig::pick(r.list("ComboBoxSzkielkoRezerwy"), 3);
        PagesRig::pick(r.list("ComboBoxDeltaObrotow"), 1);
        r.pages.Basic->findChild<QComboBox *>(QStringLiteral("ComboBoxRodzajCzTemp"))->show();
        r.pages.Basic->findChild<QLabel *>(QStringLiteral("LambaRodzajCzTemp"))->show();
        // The page area of the main window at this screen size: the window less menu, tabs and
        // status panel.
        r.window.resize(width - 16, height - 190);
        const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
        for (QWidget *page :
             {static_cast<QWidget *>(r.pages.Basic), static_cast<QWidget *>(r.pages.Advanced)}) {
            r.tabs->setCurrentWidget(page);
            QTest::qWait(20);
            QCOMPARE(clipped(page), QStringList());
            // The page fits the window's width without scrolling sideways.
            auto *area = page->findChild<QScrollArea *>();
            QVERIFY(area);
            const bool sideways = area->horizontalScrollBar()->isVisible();
            shoot(&r.window, page->objectName() + QStringLiteral("-") + size);
            QVERIFY2(!sideways, qPrintable(page->objectName() + QStringLiteral(" needs ") +
                                           QString::number(area->widget()->minimumSizeHint().width())));
            QVERIFY(r.window.width() <= width);
            shoot(&r.window, page->objectName() + QStringLiteral("-") + size);
        }
        r.tabs->addTab(r.pages.Factory, QStringLiteral("Fabr.[F12]"));
        r.tabs->setCurrentWidget(r.pages.Factory);
        QTest::qWait(20);
        QCOMPARE(clipped(r.pages.Factory), QStringList());
        shoot(&r.window, QStringLiteral("TabSheet8-") + size);

        service::ui::CarDataDialog carData(r.session, &r.window);
        carData.ShowCarData(r.session.CarData());
        const QList<QDialog *> dialogs = {r.pages.CustomInjector, r.pages.TurboBoost, r.pages.ReserveLevels,
                                          r.pages.ExtraIdleCorrection, &carData};
        for (QDialog *d : dialogs) {
            d->show();
            QTest::qWait(20);
            QCOMPARE(clipped(d), QStringList());
            QVERIFY(d->width() <= width && d->height() <= height);
            shoot(d, d->objectName() + QStringLiteral("-") + size);
            d->hide();
        }
    }
};

QTEST_MAIN(ParameterScreensTest)
#include "parameter_screens_test.moc"
