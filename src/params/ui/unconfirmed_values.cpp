/*
 * Blanks the controls whose values are still unconfirmed, and looks up the label caption that
 * belongs to a control. Both functions keep no state and search the given root widgets by object
 * name, skipping null roots.
 */
#include "params/ui/unconfirmed_values.h"

#include "session/unconfirmed_items.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace orventa::params::ui {

void ShowUnconfirmedValues(const QList<QWidget *> &roots, const session::TUnconfirmedItems &items) {
    if (items.Empty())
        return;
    const QString blank = QString::fromUtf8(session::kUnconfirmedText);
    for (const std::string &name : session::UnconfirmedControls(items))
        for (QWidget *root : roots) {
            if (!root)
                continue;
            for (QWidget *control : root->findChildren<QWidget *>(QString::fromStdString(name))) {
                // Signals stay blocked while the control is blanked, so handlers on it don't take
                // the placeholder for an edit.
                const QSignalBlocker quiet(control);
                if (auto *field = qobject_cast<QLineEdit *>(control))
                    field->setText(blank);
                else if (auto *list = qobject_cast<QComboBox *>(control))
                    list->setCurrentIndex(-1);
            }
        }
}

std::string ControlCaption(const QList<QWidget *> &roots, std::string_view name) {
    if (name.empty())
        return {};
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const QWidget *root : roots) {
        const QWidget *control = root ? root->findChild<QWidget *>(wanted) : nullptr;
        if (!control)
            continue;
        for (const QLabel *label : root->findChildren<QLabel *>())
            if (label->buddy() == control) {
                // Example: "&Delay :" loses the mnemonic sign, then the colon, and the last trim
                // removes the space left before it, giving "Delay".
                QString caption = label->text().remove(QLatin1Char('&')).trimmed();
                while (caption.endsWith(QLatin1Char(':')))
                    caption.chop(1);
                return caption.trimmed().toStdString();
            }
        // The first root holding the control decides: if no label there has it as buddy, the
        // caption is empty and later roots aren't searched.
        return {};
    }
    return {};
}

} // namespace orventa::params::ui
