#include "live/ui/readout_field.h"

#include "live/ui/palette_contrast.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>

namespace orventa::live::ui {

void fillLikeParent(QWidget *widget, const QWidget *parent) {
    // The interior shade the Fusion style gives a group box on the default palette.
    static const QColor groupInterior(248, 248, 248);
    QPalette pal = widget->palette();
    // On a dark palette the group's interior is the window colour itself.
    if (qobject_cast<const QGroupBox *>(parent) && !isDark(pal.color(QPalette::Window)))
        pal.setColor(QPalette::Window, groupInterior);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

namespace {

// A read-only line edit that keeps its styled frame in a pixmap and paints only the text over it.
// The live fields change up to 40 times a second, and the style's frame is most of what a line
// edit paints. A field with a selection or the focus paints the ordinary way.
class ReadoutEdit final : public QLineEdit {
public:
    ReadoutEdit(QString widest, QWidget *parent) : QLineEdit(parent), widest_(std::move(widest)) {}

    // Room for the widest value in the font the field has now: a page scaled to a small window
    // gives its fields a smaller font, and their least width follows.
    QSize minimumSizeHint() const override {
        QSize hint = QLineEdit::minimumSizeHint();
        hint.setWidth(QFontMetrics(font()).horizontalAdvance(widest_) + 12);
        return hint;
    }
    QSize sizeHint() const override {
        QSize hint = QLineEdit::sizeHint();
        hint.setWidth(std::max(hint.width(), minimumSizeHint().width()));
        return hint;
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        if (hasSelectedText() || hasFocus()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QStyleOptionFrame option;
        initStyleOption(&option);
        const qreal dpr = devicePixelRatioF();
        const qint64 key = palette().cacheKey() ^ (static_cast<qint64>(isEnabled()) << 62);
        if (frame_.size() != size() * dpr || frameKey_ != key) {
            frame_ = QPixmap(size() * dpr);
            frame_.setDevicePixelRatio(dpr);
            frame_.fill(Qt::transparent);
            QPainter framePainter(&frame_);
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &framePainter, this);
            frameKey_ = key;
        }
        QPainter p(this);
        p.drawPixmap(0, 0, frame_);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        p.drawText(contents, static_cast<int>(alignment()) | Qt::TextSingleLine, text());
    }

private:
    QString widest_;
    QPixmap frame_;
    qint64 frameKey_ = 0;
};

} // namespace

QLineEdit *makeReadout(const QString &objectName, const QString &widest, QWidget *parent) {
    auto *field = new ReadoutEdit(widest, parent);
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->setFocusPolicy(Qt::NoFocus); // a readout never takes the keys
    QFont f = field->font();
    f.setBold(true);
    // Numbers and short words need no complex shaping: laying out a value that changes 40 times a
    // second then costs a fraction (scripts that need shaping still get it).
    f.setStyleStrategy(QFont::PreferNoShaping);
    field->setFont(f);
    field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A light palette's fields get a cooler white; a dark palette keeps its own base under its text.
    QPalette pal = field->palette();
    if (!isDark(pal.color(QPalette::Base)))
        pal.setColor(QPalette::Base, QColor(0xfb, 0xfc, 0xfd));
    field->setPalette(pal);
    fillLikeParent(field, parent);
    return field;
}

QLabel *makeFieldLabel(const QString &text, QWidget *field, QWidget *parent, const QString &labelName) {
    auto *label = new QLabel(text, parent);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    label->setBuddy(field);
    return label;
}

} // namespace orventa::live::ui
