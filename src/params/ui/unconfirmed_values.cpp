#include "params/ui/unconfirmed_values.h"

#include "session/unconfirmed_items.h"

#include <QComboBox>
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
                const QSignalBlocker quiet(control);
                if (auto *field = qobject_cast<QLineEdit *>(control))
                    field->setText(blank);
                else if (auto *list = qobject_cast<QComboBox *>(control))
                    list->setCurrentIndex(-1);
            }
        }
}

} // namespace orventa::params::ui
