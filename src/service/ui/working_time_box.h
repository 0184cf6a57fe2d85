#pragma once
// "Odczytaj Czas Pracy Sterownika" (Ctrl+T): reads the working-time counters into the image and
// shows them, split and with each fuel's share, in an information box.

#include <QString>
#include <functional>

class QWidget;

namespace orventa::session {
class ControllerSession;
}

namespace orventa::service::ui {

// Reads the four counters (a failed read keeps the image's word) and returns the box's text.
QString ReadWorkingTimeText(session::ControllerSession &session);

// The menu command: reads and shows the text with `show`, or in a message box when `show` is empty.
void OdczytajCzasPracy1Click(session::ControllerSession &session, QWidget *parent,
                             const std::function<void(const QString &text)> &show = {});

} // namespace orventa::service::ui
