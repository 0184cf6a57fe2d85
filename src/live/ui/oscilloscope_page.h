#pragma once
// The oscilloscope page (TabSheet2, "Oscyloskopy[F3]"): three traces, each a drawing area with a
// channel list at its side. Choosing a channel puts its name into the trace's group caption.
// Below them, "Pauza" (Space) freezes the pictures while the histories keep recording; on the
// frozen traces the mouse shows a cursor and the cursor field reads the time and every trace's
// value with its unit there. Releasing the pause shows the traces as they are then.

#include "live/trace_channels.h"
#include "session/ui/page.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orventa::live {
class TTraceSet;
}

namespace orventa::live::ui {

class TraceView;

class OscilloscopePage : public QWidget, public session::ui::Page {
    Q_OBJECT
public:
    locale::PageId pageId() const override { return locale::PageId::Oscilloscope; }
    explicit OscilloscopePage(QWidget *parent = nullptr);

    // Draws from `traces`: the channel lists choose its channels, the drawing areas give its sizes.
    void attach(TTraceSet &traces);
    // Before a frame is fed: the traces take the present sizes of the drawing areas.
    void measureAreas();
    // Shows the pictures of the traces that changed.
    void showTraces(const std::array<bool, kTraceCount> &changed);
    // Freezes or releases the pictures, as the pause button does.
    void setPaused(bool paused);
    // The cursor on the frozen traces at sample `x` (0 the newest): the line on every trace and
    // the readout.
    void pointAt(int x);
    // The texts composed here in the language chosen: the pause button's tip, the cursor field's
    // hint and the units of the axes.
    void retranslate() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A trace area changed size: its picture is laid out again for it at once.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *GroupBoxOscyloskopInjBenz = nullptr;
    QGroupBox *GroupBoxOscyloskopInjLPG = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    TraceView *PaintBoxOscyloskopInjBenz = nullptr;
    TraceView *PaintBoxInjLPG = nullptr;
    TraceView *PaintBoxOscylKombo = nullptr;
    QComboBox *ComboBoxOscyloskopWtryskBenzynowy = nullptr;
    QComboBox *ComboBoxOscyloskopWtryskGazowy = nullptr;
    QComboBox *ComboBoxOscyloskopParametry = nullptr;
    QPushButton *ButtonOscyloskopPauza = nullptr;
    QLabel *LabelOscyloskopKursor = nullptr;
    QLineEdit *EditOscyloskopKursor = nullptr;

    // The channel list beside its trace where the page is wide enough, above it where not (the
    // trace keeps its full width in an 800-pixel window).
    void arrangeTraces();
    TraceView *view(int trace) const;
    void chooseChannel(int trace, int item);
    QString unitOf(int trace) const;

    TTraceSet *traces_ = nullptr;
};

} // namespace orventa::live::ui
