#include "report/ui/report_source_collector.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace orventa::report::ui {

namespace {

std::string text(const QString &s) {
    return s.toStdString();
}

class Screens {
public:
    explicit Screens(const QWidget &window) : window_(window) {}

    // A page or dialog by its name (the window itself when it has that name).
    const QObject *scope(const char *name) const {
        const QString n = QString::fromLatin1(name);
        if (window_.objectName() == n)
            return &window_;
        return window_.findChild<QWidget *>(n);
    }

    // The text a value control shows: a field's text, a list's chosen entry (or its typed text).
    void value(const char *scopeName, const char *control, std::string &out) const {
        const QObject *page = scope(scopeName);
        const QObject *w = page ? page->findChild<QWidget *>(QString::fromLatin1(control)) : nullptr;
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            out = text(edit->text());
        else if (const auto *list = qobject_cast<const QComboBox *>(w))
            out = text(list->currentText());
    }

    // The label's caption: by name in its page, else the label whose buddy is `control`, else `out`
    // keeps the default.
    const QLabel *caption(const char *scopeName, const char *label, const char *control,
                          std::string &out) const {
        const QObject *page = scope(scopeName);
        if (!page)
            return nullptr;
        const QLabel *found = page->findChild<QLabel *>(QString::fromLatin1(label));
        if (!found && control) {
            const QWidget *buddy = page->findChild<QWidget *>(QString::fromLatin1(control));
            if (buddy) {
                for (const QLabel *l : page->findChildren<QLabel *>())
                    if (l->buddy() == buddy) {
                        found = l;
                        break;
                    }
            }
        }
        if (found)
            out = text(found->text());
        return found;
    }

    void labelled(const char *scopeName, const char *label, const char *control, TLabelled &out) const {
        caption(scopeName, label, control, out.Caption);
        value(scopeName, control, out.Value);
    }

private:
    const QWidget &window_;
};

} // namespace

TReportSource CollectReportSource(const QWidget &window, const text::TMessageTable &messages,
                                  char separator) {
    TReportSource s = DefaultReportSource(messages, separator);
    const Screens screens(window);

    // Factory page: the controller's identity.
    const char *factory = "TabSheet8";
    screens.labelled(factory, "Label5", "EditUrzadzenie", s.Device);
    screens.labelled(factory, "Label7", "EditLiczbaCyl", s.CylinderRange);
    screens.labelled(factory, "Label6", "EditOprogramowanie", s.Software);
    screens.labelled(factory, "Label8", "EditSerialNumber", s.Serial);

    // Car data dialog.
    const char *car = "TForm5";
    screens.caption(car, "Label3", "DataRokEdit", s.InstallDateCaption);
    screens.value(car, "DataRokEdit", s.InstallYear);
    screens.value(car, "DataMiesEdit", s.InstallMonth);
    screens.value(car, "DataDzienEdit", s.InstallDay);
    screens.labelled(car, "Label1", "NrRejEdit", s.Registration);
    screens.labelled(car, "Label10", "ComboBox2", s.CylinderLayout);
    screens.labelled(car, "Label11", "ComboBox3", s.CylinderCount);
    screens.labelled(car, "Label6", "ComboBox1", s.EngineCapacity);
    screens.labelled(car, "Label18", "ComboBox4", s.NozzleDiameter);
    screens.labelled(car, "Label7", "MarkaEdit", s.Make);
    screens.labelled(car, "Label9", "ModelEdit", s.Model);
    screens.labelled(car, "Label2", "OpisEdit", s.Description);

    // The menu item that heads the parameter lines; the parameter pages fill those lines themselves.
    if (const QAction *item = window.findChild<QAction *>(QStringLiteral("ParametryF41")))
        s.ParametersCaption = text(item->text());
    // The extra idle correction lives on the factory page between openings of its dialog.
    screens.caption(factory, "LabelDodPrzesuniecie", "EditPrzesuniecie2", s.ExtraCorrection.Caption);
    screens.value(factory, "EditPrzesuniecie2", s.ExtraCorrection.Value);
    screens.caption(factory, "LabelPrzesuniecie2", nullptr, s.ExtraCorrectionUnit);
    return s;
}

} // namespace orventa::report::ui
