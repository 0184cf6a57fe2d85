#pragma once
// The two parameter pages, the hidden factory page and the installation dialogs, wired to the
// session: each control's setter (run when an item is picked, when a control is left, or when
// Enter is released, as the control's row says), the key filters, Enter and Page movement, the
// description boxes, and ShowParameters from the image back to the controls. Every rule is a core
// function; this class reads controls, calls the rule, writes the words and shows the result.

#include "params/key_filter.h"
#include "params/parameter_fields.h"
#include "params/setters.h"
#include "params/ui/field_binder.h"
#include "service/identity.h"
#include "text/message_table.h"
#include "text/page_table.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace orventa::session {
class ControllerSession;
}
namespace orventa::session::ui {
class SessionNotifier;
}
namespace orventa::report {
struct TReportSource;
}

namespace orventa::params::ui {

class ParameterPageBasic;
class ParameterPageAdvanced;
class FactoryPage;
class CustomInjectorDialog;
class ExtraIdleCorrectionDialog;
class ReserveLevelsDialog;
class TurboBoostDialog;

// What the pages reach beyond themselves; the main window fills these in. Unset hooks do nothing,
// except ShowError and ShowInformation, which default to message boxes.
struct ParameterPageHooks {
    // The toolkit's conversion error for a text that is no number.
    std::function<void(const QString &message)> ShowError;
    std::function<void(const QString &text, const QString &title)> ShowInformation;
    // Makes a page of the main page control current.
    std::function<void(locale::PageId page)> ShowPage;
    // The map kind dialog: 1 or 2, nullopt on cancel.
    std::function<std::optional<int>()> ChooseMapKind;
};

class ParameterPages : public QObject {
    Q_OBJECT
public:
    // The pages and dialogs are created here; `window` is the dialogs' owner. The pages have no
    // parent until they are put into the main page control. The map kind, the lambda probe types
    // and re-encoded maps are announced through `notifier`, whose language switches reset the
    // description boxes.
    ParameterPages(session::ControllerSession &session, session::ui::SessionNotifier &notifier,
                   QWidget *window);
    ~ParameterPages() override;

    ParameterPageBasic *Basic = nullptr;                      // TabSheet3
    ParameterPageAdvanced *Advanced = nullptr;                // TabSheet4
    FactoryPage *Factory = nullptr;                           // TabSheet8
    CustomInjectorDialog *CustomInjector = nullptr;           // TForm10
    TurboBoostDialog *TurboBoost = nullptr;                   // TForm15
    ReserveLevelsDialog *ReserveLevels = nullptr;             // TForm12
    ExtraIdleCorrectionDialog *ExtraIdleCorrection = nullptr; // TForm11
    ParameterPageHooks Hooks;

    // ShowParameters in its three portions, and the controller data of the factory page.
    void ShowParametersFirst(const TParameterImage &image);
    void ShowParametersSecond(const TParameterImage &image);
    void ShowParametersThird(const TParameterImage &image);
    void ShowFactoryData(const service::TControllerDataTexts &texts);

    // MapKind into word 47 with the page state that follows it.
    void SetMapKind(int kind);
    // The factory page's saves (also run by the reserve and extra correction dialogs). False when a
    // field holds no number: then nothing is changed or written.
    bool ReserveSave();
    bool ExtraCorrectionSave();

    // The setter a control runs when it is left (for the dialogs and the auto-adaptation, which run
    // the page setters directly). False when the control holds no number.
    bool RunLeaveSetter(QWidget *control);

    // Shows in a field of the basic or advanced page a value its word already holds (written by the
    // auto-adaptation): the field's setter does not run again.
    void ShowWrittenText(params::FieldId field, const QString &text);
    void ShowWrittenItem(params::FieldId field, int item);

    // The parameter lines of the report: each field's label caption and what its control holds now
    // (typed but not yet written included), and whether the temperature-sensor line shows; and the
    // factory page's identity and extra correction lines.
    void FillReport(report::TReportSource &source) const;

    // The fields of the two pages bound to their rows.
    FieldBinder &Fields() { return fields_; }
    const FieldBinder &Fields() const { return fields_; }

    // Stops every handler (the session may be gone while the widgets are being destroyed).
    void Detach();

    // The description boxes: whether a control of each page has shown its description yet, and the
    // language loader's refresh: the prompt where none has, the shown description in the new language.
    bool BasicDescriptionShown() const { return descriptionShown_[0]; }
    bool AdvancedDescriptionShown() const { return descriptionShown_[1]; }
    void ResetDescriptions(const QString &prompt);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page a control sits on; its description shows in that page's box.
    enum class Page { Basic, Advanced }; // TabSheet3, TabSheet4

    // A field's rule for leaving it: the words to write and the new text of a field.
    using LeaveRule = TFieldChange (*)(float x, const text::TDecimalSeparators &separators);

    struct Control {
        Page page = Page::Basic;
        std::optional<text::MessageKey> description;
        KeyFilter filter = KeyFilter::None;
        FieldEnter enter = FieldEnter::None;
        bool pageKeys = false;           // Page Down / Page Up move to the next / previous control
        std::function<bool()> onLeave;   // runs when the control loses the focus
        std::function<bool()> onRelease; // runs when Enter is released on it
        const TParameterField *row = nullptr;
        bool picked = false; // a list: the fitter picked its item since the pages last showed one
    };

    // Whether leaving the control, or releasing Enter on it, may write: the fitter typed or picked
    // its value, or it shows what the controller holds or was sent. A control that shows "—", no
    // entry, or a value never read from this controller writes nothing until the fitter chooses.
    bool holdsChoice(const Control &c, QWidget *widget) const;
    // The pages show values anew: no list holds a pick of the fitter any more.
    void forgetPicks();

    // Every field's control as its row says: description, keys, and when its setter runs.
    void bindControls();
    void wireButtons();
    void bindField(const TParameterField &row, QLineEdit *field, Control &c);
    void bindList(const TParameterField &row, QComboBox *list, Control &c);
    // The setter of a list's item: the row's own, or the named rule it points to.
    void listPicked(const TParameterField &row, int item);

    std::optional<float> number(QLineEdit *field);
    std::optional<int> integer(QLineEdit *field);
    std::optional<float> number(const QString &fieldText);
    std::optional<int> integer(const QString &fieldText);
    std::function<bool()> numberSetter(QLineEdit *field, std::function<TWordWrites(float)> setter);
    std::function<bool()> leaveSetter(QLineEdit *field, LeaveRule rule, QLineEdit *showsIn);
    void apply(const TWordWrites &writes);
    void showError(const std::string &message);
    QLineEdit *edit(FieldId id) const { return fields_.Edit(id); }
    void moveFocus(QWidget *from, bool forward);
    void goToPage(locale::PageId page, QWidget *focus);

    void injectorPicked(int item);
    void ignitionChanged(int item);
    void switchModePicked(int item);
    void rpmDeltaPicked(int item);
    void reserveTypeChanged(int item);
    void turboChanged(int item);
    void heatingChanged(int item);
    void lambdaChanged(int probe, int item);
    void showMapPageFor(int kind);
    void showReserveFromImage();
    void openCustomInjector();
    void openTurboBoost();
    void chooseMapKind();

    session::ControllerSession &session_;
    session::ui::SessionNotifier &notifier_;
    QWidget *window_;
    FieldBinder fields_;
    std::map<QObject *, Control> controls_;
    QPointer<QWidget> ownedPages_[3];
    QObject *enterPressedOn_ = nullptr;
    bool detached_ = false;
    bool descriptionShown_[2] = {false, false};
    text::MessageKey shownDescription_[2] = {}; // the description on show, once one is
};

} // namespace orventa::params::ui
