/*
 * Joins the session's working-time read to the display: the totals become one text in the
 * session's language table and decimal separator, which goes to a callback or a message box.
 */
#include "service/ui/working_time_box.h"

#include "service/working_time.h"
#include "session/controller_session.h"

#include <QMessageBox>

namespace orventa::service::ui {

QString ReadWorkingTimeText(session::ControllerSession &session) {
    const TWorkingTime time = session.ReadWorkingTime();
    return QString::fromStdString(
        WorkingTimeText(time, session.Messages(), session.Separators().UiDecimalSeparator));
}

void OdczytajCzasPracy1Click(session::ControllerSession &session, QWidget *parent,
                             const std::function<void(const QString &text)> &show) {
    const QString text = ReadWorkingTimeText(session);
    // A given `show` replaces the box entirely, and `parent` is then unused.
    if (show)
        show(text);
    else
        QMessageBox::information(parent, QString(), text, QMessageBox::Ok);
}

} // namespace orventa::service::ui
