#pragma once
// Keeping the window alive during a long transfer on the one thread: between two exchanges (never
// inside one) the transfer's progress steps let the window repaint and hear Escape. While the
// events are taken, nothing may start another exchange: no timer fires (the live poll, the search,
// the wizard timers stay due until the transfer is over), and the fitter's input other than Escape
// and the closing of a window by the window system are dropped; a dialog the transfer opens gets
// its input.

#include <QElapsedTimer>
#include <QObject>

namespace orventa::shell::ui {

class TransferPump final : public QObject {
public:
    explicit TransferPump(QObject *parent = nullptr);
    ~TransferPump() override;

    // Between two exchanges: repaints and takes the pending events, at most every 40 ms.
    void Pump();
    // Escape came during a pump since the last Reset.
    bool StopRequested() const { return stopRequested_; }
    void Reset() { stopRequested_ = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QElapsedTimer sincePump_;
    bool pumping_ = false;
    bool stopRequested_ = false;
};

} // namespace orventa::shell::ui
