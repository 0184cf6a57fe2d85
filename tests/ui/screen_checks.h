#pragma once
// What a fitter would see wrong on a window as it stands: texts cut by their widgets, neighbouring
// controls on top of each other, and texts still in Polish on a window switched to another
// language.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>

namespace orventa::uitest {

inline bool isControl(const QWidget *w) {
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QProgressBar *>(w) || qobject_cast<const QSlider *>(w) ||
           qobject_cast<const QGroupBox *>(w);
}

inline QString nameOf(const QWidget *w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What of a control's text the control cannot show; empty when it all fits.
inline QString cutText(const QWidget *w) {
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        const QFontMetrics fm(label->font());
        QString plain = label->text();
        plain.remove(QLatin1Char('&'));
        if (label->wordWrap()) {
            // Each word within the width, and the wrapped lines within the height.
            for (const QString &word :
                 plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (fm.horizontalAdvance(word) > room.width())
                    return word;
            const QRect need = fm.boundingRect(room, Qt::TextWordWrap | label->alignment(), plain);
            return need.height() > room.height() + 1 ? plain : QString();
        }
        return fm.horizontalAdvance(plain) > room.width() ? plain : QString();
    }
    if (auto *button = qobject_cast<const QPushButton *>(w)) {
        if (button->text().isEmpty())
            return {};
        QString plain = button->text();
        plain.remove(QLatin1Char('&'));
        // The style's padding around a push button's label is about 4 pixels a side; its frame
        // needs a little height around the text.
        const QFontMetrics fm(button->font());
        const int need = fm.horizontalAdvance(plain) + 8;
        return need > button->width() || fm.height() + 4 > button->height() ? plain : QString();
    }
    if (auto *combo = qobject_cast<const QComboBox *>(w)) {
        // The chosen entry beside the drop-down arrow.
        const QString shown = combo->currentText();
        if (shown.isEmpty() || combo->isEditable())
            return {};
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.rect = combo->rect();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int need = QFontMetrics(combo->font()).horizontalAdvance(shown);
        return need > field.width() ? shown : QString();
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        auto *b = static_cast<const QAbstractButton *>(w);
        return !b->text().isEmpty() && b->sizeHint().width() > b->width() ? b->text() : QString();
    }
    if (auto *box = qobject_cast<const QGroupBox *>(w)) {
        const int need = QFontMetrics(box->font()).horizontalAdvance(box->title()) + 12;
        return !box->title().isEmpty() && need > box->width() ? box->title() : QString();
    }
    return {};
}

// The faults of one window as it stands: cut texts and overlapping sibling controls.
inline QStringList faults(QWidget *window) {
    QStringList found;
    QList<QWidget *> parents{window};
    parents += window->findChildren<QWidget *>();
    for (QWidget *parent : parents) {
        if (!parent->isVisibleTo(window) && parent != window)
            continue;
        // Qt's own parts (the tab bar's scroll arrows) are laid out by Qt.
        if (parent->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<QTabBar *>(parent))
            continue;
        QList<QWidget *> controls;
        for (QObject *child : parent->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && !w->isWindow() && w->isVisibleTo(window) && isControl(w) && w->width() > 0)
                controls << w;
        }
        for (QWidget *w : controls)
            if (const QString cut = cutText(w); !cut.isEmpty())
                found << QStringLiteral("cut: %1 '%2' in %3x%4")
                             .arg(nameOf(w), cut)
                             .arg(w->width())
                             .arg(w->height());
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    found << QStringLiteral("overlap: %1 and %2 in %3")
                                 .arg(nameOf(controls[i]), nameOf(controls[j]), nameOf(parent));
    }
    return found;
}

inline void settle(QWidget *window) {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    if (window->layout())
        window->layout()->activate();
    QCoreApplication::processEvents();
}

} // namespace orventa::uitest
