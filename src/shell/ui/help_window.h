#pragma once
// The help window (Dodatki > Pomoc, Ctrl+H): the help text in the language chosen, inside the
// program, whether or not the desktop has a viewer for plain text. Escape or "Zamknij" closes it.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace orventa::shell::ui {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the help for language `number` (1 Polish .. 8 Croatian) and brings the window up.
    void ShowHelp(int number);
    // The file shown last; empty when none was found.
    QString ShownFile() const { return shownFile_; }
    QString Text() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QPlainTextEdit *MemoPomoc = nullptr;
    QPushButton *ButtonZamknij = nullptr;
    QString shownFile_;
};

} // namespace orventa::shell::ui
