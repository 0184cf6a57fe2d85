// The shared library in the desktop program: the server's address kept without a password, the
// status in the Workshop window and the status bar, no sync while a controller answers, and the
// notice at a full read that another PC wrote to this controller.

#include "window_rig.h"

#include "library/server_uri.h"
#include "library/ui/sharing_driver.h"
#include "library/ui/workshop_window.h"
#include "library/workshop_recorder.h"
#include "text/product_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace orventa;
using locale::ProductMessage;

namespace {

QString caption(ProductMessage m) {
    return QString::fromStdString(locale::ProductMessageText(m));
}

// A library and a server setting of the test's own.
class OwnPlace {
public:
    OwnPlace() {
        qputenv("ORVENTA_LIBRARY", dir_.filePath(QStringLiteral("workshop.sqlite")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
        qunsetenv("ORVENTA_LIBRARY_SERVER");
    }
    ~OwnPlace() {
        qunsetenv("ORVENTA_LIBRARY");
        qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QTemporaryDir dir_;
};

library::NewEvent eventOf(library::EventKind kind, std::uint16_t serial) {
    library::NewEvent e;
    e.Kind = kind;
    e.Controller = library::ControllerFacts{serial, 0x43, 17};
    e.TimeMs = library::NowMs() - 60000;
    e.Summary = "injection map: 3 cells changed";
    return e;
}

} // namespace

class WorkshopSharingTest : public QObject {
    Q_OBJECT

private slots:
    void serverIsKeptWithoutPasswordAndTheStatusFollows() {
        OwnPlace place;
        uitest::WindowRig r;
        auto *driver = r.window.findChild<library::ui::SharingDriver *>(QStringLiteral("WorkshopSharing"));
        QVERIFY(driver);
        auto *bar = r.window.findChild<QLabel *>(QStringLiteral("LabelBibliotekaWspolna"));
        QVERIFY(bar);
        r.window.ShowWorkshop();
        auto *w = r.window.WorkshopWindow();
        QStringList messages;
        w->ShowMessage = [&](const QString &m, const QString &) { messages << m; };
        auto *status = w->findChild<QLabel *>(QStringLiteral("LabelWorkshopSharing"));
        QVERIFY(status);
        const QString sharing = caption(ProductMessage::WorkshopSharing);
        QCOMPARE(status->text(), sharing.arg(caption(ProductMessage::WorkshopSharingLocal)));
        QVERIFY(bar->isHidden()); // only on this PC: the status bar stays as it was

        auto *field =
            qobject_cast<QLineEdit *>(r.fieldLabelled(caption(ProductMessage::WorkshopServerLabel), w));
        QVERIFY(field);
        auto *set = uitest::Captioned(w, caption(ProductMessage::WorkshopServerSet));
        QVERIFY(set);
        field->setText(QStringLiteral("postgresql://bay1:s3cret@127.0.0.1:1/shop"));
        set->click();
        QCOMPARE(messages, QStringList{caption(ProductMessage::WorkshopServerPassword)});
        QCOMPARE(field->text(), QStringLiteral("postgresql://bay1@127.0.0.1:1/shop")); // not left on screen
        QVERIFY(!library::LibraryServerUri());

        set->click();
        QCOMPARE(library::LibraryServerUri(), std::string("postgresql://bay1@127.0.0.1:1/shop"));
        QCOMPARE(status->text(), sharing.arg(caption(ProductMessage::WorkshopSharingAllSent)));
        QVERIFY(!bar->isHidden());

        // An event waits; the idle step finds no server and says so in both places.
        QVERIFY(r.window.Workshop().Library().Record(eventOf(library::EventKind::Read, 5)));
        QVERIFY(driver->Step());
        const QString away = sharing.arg(caption(ProductMessage::WorkshopSharingUnreachable).arg(1));
        QCOMPARE(status->text(), away);
        QCOMPARE(bar->toolTip(), away);
    }

    void noSyncWhileAControllerAnswersAndAnotherPcsWriteIsTold() {
        OwnPlace place;
        std::string error;
        QVERIFY(library::SaveLibraryServerUri("postgresql://bay1@127.0.0.1:1/shop", error));
        uitest::WindowRig r;
        auto *driver = r.window.findChild<library::ui::SharingDriver *>(QStringLiteral("WorkshopSharing"));
        QVERIFY(driver);
        // BAY-2's map edit of the simulated controller (serial number 266), taken from the server.
        library::SharedEvent other;
        other.Origin = {"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b", "BAY-2"};
        other.Position = 1;
        other.Event = eventOf(library::EventKind::MapEdit, 266);
        QCOMPARE(r.window.Workshop().Library().TakeShared({other}, "test", 1), std::optional<int>(1));

        r.connectCom1();
        QVERIFY(r.window.Session().Connection().ControllerAnswered);
        QTRY_VERIFY2(r.window.statusBar()->currentMessage().contains(QStringLiteral("BAY-2")),
                     qPrintable(r.window.statusBar()->currentMessage()));
        QVERIFY(r.window.statusBar()->currentMessage().contains(QStringLiteral("3 cells")));
        QVERIFY(!driver->Step()); // the link is in use
    }
};

QTEST_MAIN(WorkshopSharingTest)
#include "workshop_sharing_test.moc"
