#include "shell/ui/transfer_pump.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

namespace orventa::shell::ui {

namespace {
constexpr int kPumpIntervalMs = 40;

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NativeGesture:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    default:
        return false;
    }
}
} // namespace

TransferPump::TransferPump(QObject *parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

TransferPump::~TransferPump() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void TransferPump::Pump() {
    if (pumping_ || (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs))
        return;
    pumping_ = true;
    // Timers stay due and fire once the transfer is over (none is lost, a single shot included).
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    pumping_ = false;
    sincePump_.start();
}

bool TransferPump::eventFilter(QObject *watched, QEvent *event) {
    // A dialog opened meanwhile (a question of the transfer itself) gets its input.
    if (!pumping_ || QApplication::activeModalWidget())
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        stopRequested_ = true;
        return true;
    }
    // The fitter's clicks, keys and window closing wait for the end of the transfer no more: they
    // are dropped. A window the program itself closes is closed.
    if (isUserInput(type) || (type == QEvent::Close && event->spontaneous()))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace orventa::shell::ui
