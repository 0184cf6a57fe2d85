#pragma once
// The main window over the in-memory port and the virtual controller. Timers are stopped: each
// test drives the ticks itself, so nothing depends on real time. Questions and messages are
// recorded and answered by `answer`.

#include "params/ui/parameter_file_commands.h"
#include "shell/ui/main_window.h"
#include "support/sim_port.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

namespace orventa::uitest {

// The button under `root` that a fitter finds by its caption.
inline QPushButton *Captioned(QWidget *root, const QString &caption) {
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// The remembered settings of every window a test makes go to a folder of the test run's own, never
// to the user's configuration; `fresh` empties it.
inline QString IsolatedSettingsFolder(bool fresh = false) {
    static const QString folder = [] {
        const QString f = QDir::temp().filePath(
            QStringLiteral("orventa-uitest-settings-%1").arg(QCoreApplication::applicationPid()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, f);
        return f;
    }();
    if (fresh)
        QDir(folder).removeRecursively();
    return folder;
}

class WindowRig {
public:
    // `freshSettings` false: the window finds what the windows before it remembered (a restart).
    explicit WindowRig(const sim::ControllerOptions &options = {}, bool freshSettings = true)
        : settingsFolder(IsolatedSettingsFolder(freshSettings)), rig(options),
          window(rig.port, rig.clock, nullptr) {
        window.TimerVizualizacja.stop();
        window.AskYesNo = [this](const QString &text, const QString &title) {
            questions << text;
            questionTitles << title;
            return answer;
        };
        window.AskFactoryReset = [this](const QString &text, const QString &title) {
            questions << text;
            questionTitles << title;
            return answer ? resetAnswer : shell::ui::MainWindow::ResetAnswer::No;
        };
        window.ShowInformation = [this](const QString &text, const QString &) { messages << text; };
        window.ParameterFiles()->AskSaveUnconfirmed = [this](const QString &text, const QString &title) {
            questions << text;
            questionTitles << title;
            return answer;
        };
    }

    QString settingsFolder;
    sim::SimRig rig;
    shell::ui::MainWindow window;
    bool answer = false;
    // What the factory reset question gets when `answer` is true.
    shell::ui::MainWindow::ResetAnswer resetAnswer = shell::ui::MainWindow::ResetAnswer::Yes;
    QStringList questions;
    QStringList questionTitles;
    QStringList messages;

    // A manual connection on COM1 (port menu item COM1CTRL11), with the full read.
    void connectCom1() { window.MenuItem("COM1CTRL11")->trigger(); }

    void poll(int ticks) {
        for (int i = 0; i < ticks; ++i)
            window.LivePollTick();
    }

    // Letters of the frames the controller received from entry `from` on.
    std::string lettersSince(std::size_t from) const {
        std::string letters;
        for (std::size_t i = from; i < rig.ctl.frameLog.size(); ++i)
            letters += rig.ctl.frameLog[i].letter;
        return letters;
    }
    std::size_t frameCount() const { return rig.ctl.frameLog.size(); }

    template <typename T = QWidget> T *named(const QString &name) const {
        T *w = window.findChild<T *>(name);
        return w;
    }

    // The field a label with exactly `labelText` names, as a user finds it on screen.
    QWidget *fieldLabelled(const QString &labelText, QWidget *within = nullptr) const {
        const QWidget *root = within ? within : static_cast<const QWidget *>(&window);
        for (QLabel *label : root->findChildren<QLabel *>())
            if (label->text() == labelText && label->buddy())
                return label->buddy();
        return nullptr;
    }
    QString textLabelled(const QString &labelText, QWidget *within = nullptr) const {
        auto *edit = qobject_cast<QLineEdit *>(fieldLabelled(labelText, within));
        return edit ? edit->text() : QStringLiteral("<no field>");
    }
};

} // namespace orventa::uitest
