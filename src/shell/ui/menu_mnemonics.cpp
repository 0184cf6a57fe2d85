#include "shell/ui/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace orventa::shell::ui {

namespace {

// The position of the mnemonic mark in `caption`, or -1.
qsizetype markAt(const QString &caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i; // a literal "&"
            continue;
        }
        return i;
    }
    return -1;
}

// Where in the plain caption the letter for a mnemonic stands, given the letters taken; -1 if none.
qsizetype choose(const QString &plain, const QSet<QChar> &taken) {
    const auto free = [&](qsizetype i) {
        const QChar c = plain[i];
        return c.isLetterOrNumber() && !taken.contains(c.toLower());
    };
    for (qsizetype i = 0; i < plain.size(); ++i)
        if ((i == 0 || !plain[i - 1].isLetterOrNumber()) && free(i))
            return i;
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (free(i))
            return i;
    return -1;
}

// The plain caption with its "&" doubled where it is a literal one again, and the mark before `at`.
QString marked(const QString &plain, qsizetype at) {
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i == at)
            out += QLatin1Char('&');
        out += plain[i];
        if (plain[i] == QLatin1Char('&'))
            out += QLatin1Char('&');
    }
    return out;
}

void assign(const QList<QAction *> &actions) {
    QList<QAction *> items;
    QStringList captions;
    for (QAction *a : actions)
        if (!a->isSeparator() && a->isVisible() && !a->text().isEmpty()) {
            items << a;
            captions << a->text();
        }
    const QStringList withMarks = WithMnemonics(captions);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->text() != withMarks[i])
            items[i]->setText(withMarks[i]);
        if (QMenu *sub = items[i]->menu())
            AssignMnemonics(*sub);
    }
}

} // namespace

QString WithoutMnemonic(const QString &caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            out += caption[i]; // "&x" gives x, "&&" gives "&"
            continue;
        }
        out += caption[i];
    }
    return out;
}

QStringList WithMnemonics(const QStringList &captions) {
    QStringList out = captions;
    QSet<QChar> taken;
    QList<qsizetype> pending;
    // Marks already given keep their letter, first come first served.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const qsizetype mark = markAt(captions[i]);
        if (mark >= 0 && !taken.contains(captions[i][mark + 1].toLower()))
            taken.insert(captions[i][mark + 1].toLower());
        else
            pending << i;
    }
    for (const qsizetype i : pending) {
        const QString plain = WithoutMnemonic(captions[i]);
        const qsizetype at = choose(plain, taken);
        if (at < 0) {
            out[i] = marked(plain, -1);
            continue;
        }
        taken.insert(plain[at].toLower());
        out[i] = marked(plain, at);
    }
    return out;
}

void AssignMnemonics(QMenuBar &bar) {
    assign(bar.actions());
}

void AssignMnemonics(QMenu &menu) {
    assign(menu.actions());
}

} // namespace orventa::shell::ui
