#pragma once
// The program's plain information box. A box sizes itself to its text; a short text under a longer
// title would leave the title cut by the window frame, so the box is made wide enough for both.

#include <QString>

class QMessageBox;
class QWidget;

namespace orventa::shell::ui {

// Widens `box` (before it is shown) so that its whole title fits in the frame's title bar.
void MakeRoomForTitle(QMessageBox &box);

// An information box with an OK button, modal over `parent`.
void ShowInformationBox(QWidget *parent, const QString &title, const QString &text);

} // namespace orventa::shell::ui
