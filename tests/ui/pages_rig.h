#pragma once
// The parameter pages against the virtual controller: a session on the simulated port, the pages
// in a tab control of a shown window, and a full read already done. Conversion errors and page
// switches are recorded instead of shown.

#include "params/ui/factory_page.h"
#include "params/ui/installation_dialogs.h"
#include "params/ui/parameter_display_adapter.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"
#include "session/controller_session.h"
#include "session/ui/session_notifier.h"
#include "support/session_connect.h"
#include "support/sim_port.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace orventa::uitest {

// How the rig's session meets the controller before a test: the port menu's connection and its full
// read, or the connection alone (the identification, nothing read).
enum class RigStart { ConnectAndRead, ConnectOnly };

struct PagesRig {
    explicit PagesRig(char separator = ',', const sim::ControllerOptions &options = {},
                      RigStart start = RigStart::ConnectAndRead)
        : rig(options), separators(text::DecimalSeparatorsFor(separator)),
          session(rig.port, rig.clock, text::ProgramMessages(), separators),
          pages(session, notifier, &window), display(pages) {
        tabs = new QTabWidget(&window);
        tabs->setObjectName(QStringLiteral("MainPage"));
        tabs->addTab(pages.Basic, QStringLiteral("Parametry [F4]"));
        tabs->addTab(pages.Advanced, QStringLiteral("Zaawansowane[F5]"));
        auto *column = new QVBoxLayout(&window);
        column->addWidget(tabs);
        pages.Hooks.ShowError = [this](const QString &m) { errors << m; };
        pages.Hooks.ShowInformation = [this](const QString &t, const QString &) { information << t; };
        pages.Hooks.ShowPage = [this](orventa::locale::PageId id) {
            const std::string_view name = orventa::locale::PageName(id);
            if (QWidget *page = tabs->findChild<QWidget *>(
                    QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))))
                tabs->setCurrentWidget(page);
        };
        session.SetDisplay(&display);
        display.Unconfirmed = &session.Unconfirmed();
        window.resize(1009, 620);
        window.show();
        QApplication::setActiveWindow(&window);
        connected = start == RigStart::ConnectAndRead ? orventa::testing::ConnectAndRead(session).Connected
                                                      : session.ChoosePort(0).Connected;
        active = QTest::qWaitForWindowActive(&window);
    }

    // A control of the pages by name (the dialogs have fields of the same names).
    template <class T> T *find(const char *name) const {
        for (QWidget *page : {static_cast<QWidget *>(pages.Basic), static_cast<QWidget *>(pages.Advanced),
                              static_cast<QWidget *>(pages.Factory)})
            if (T *w = page->findChild<T *>(QString::fromLatin1(name)))
                return w;
        return nullptr;
    }
    QLineEdit *field(const char *name) const { return find<QLineEdit>(name); }
    QComboBox *list(const char *name) const { return find<QComboBox>(name); }

    // The user picks an item of a list.
    static void pick(QComboBox *list, int item) {
        list->setCurrentIndex(item);
        emit list->activated(item);
    }
    // The user types a text into a field and leaves it for another control.
    void typeAndLeave(QLineEdit *f, const QString &text) {
        f->setFocus(Qt::TabFocusReason);
        f->setText(text);
        f->setModified(true); // as typing does
        leave();
    }
    // Focus to a control that runs no setter.
    void leave() {
        pages.Basic->findChild<QPushButton *>(QStringLiteral("ButtonDyszki"))->setFocus(Qt::TabFocusReason);
    }

    std::uint16_t word(int i) const { return rig.ctl.memory.params[static_cast<std::size_t>(i)]; }

    sim::SimRig rig;
    text::TDecimalSeparators separators;
    session::ControllerSession session;
    session::ui::SessionNotifier notifier;
    QWidget window;
    QTabWidget *tabs = nullptr;
    params::ui::ParameterPages pages;
    params::ui::ParameterDisplayAdapter display;
    QStringList errors;
    QStringList information;
    bool connected = false;
    bool active = false; // focus tests need it (a bare X server without a window manager may not give it)
};

} // namespace orventa::uitest
