#include "shell/ui/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace orventa::shell::ui {

namespace {

// Room a window frame takes beside the title text: icon, close button and margins.
constexpr int kTitleBarExtra = 140;

} // namespace

void MakeRoomForTitle(QMessageBox &box) {
    const QString title =
        box.windowTitle().isEmpty() ? QApplication::applicationDisplayName() : box.windowTitle();
    // Title bars use a bold face a little larger than the dialog's text in most desktops.
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const int width = QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtra;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                  0, 1, grid->columnCount());
}

} // namespace orventa::shell::ui
