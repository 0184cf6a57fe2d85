#pragma once
// The program's message boxes. A box sizes itself to its text; a short text under a longer
// title would leave the title cut by the window frame, so the box is made wide enough for both.

#include <QString>

class QMessageBox;
class QWidget;

namespace orventa::shell::ui {

// Widens `box` (before it is shown) so that its whole title fits in the frame's title bar.
void MakeRoomForTitle(QMessageBox &box);

} // namespace orventa::shell::ui
