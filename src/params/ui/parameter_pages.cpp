#include "params/ui/parameter_pages.h"

#include "maps/axis_encoding.h"
#include "maps/axis_presets.h"
#include "maps/map_steps.h"
#include "maps/ui/map_kind_dialog.h"
#include "params/installation_settings.h"
#include "params/parameter_display.h"
#include "params/ui/factory_page.h"
#include "params/ui/installation_dialogs.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "report/report_source.h"
#include "session/controller_session.h"
#include "session/ui/session_notifier.h"
#include "text/decimal_separator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace orventa::params::ui {

using text::MessageKey;

namespace {

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// Qt gives the main Enter key and the keypad one separate codes; both count.
bool isEnter(const QKeyEvent *e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Focus moves that count as leaving a control: not a drop-down opening, a message box or a menu.
// A list's own drop-down takes the focus when it opens (the first time with no popup reason); the
// list is not left then, the fitter is choosing in it.
bool leavesControl(const QFocusEvent *e, QWidget *control) {
    const Qt::FocusReason r = e->reason();
    if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason || r == Qt::MenuBarFocusReason)
        return false;
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        const QWidget *popup = list->view() ? list->view()->window() : nullptr;
        if (popup && popup != list->window() && popup->isVisible())
            return false;
        const QWidget *to = QApplication::focusWidget();
        if (to && popup && popup != list->window() && popup->isAncestorOf(to))
            return false;
    }
    return true;
}

} // namespace

ParameterPages::ParameterPages(session::ControllerSession &session, session::ui::SessionNotifier &notifier,
                               QWidget *window)
    : QObject(window), session_(session), notifier_(notifier), window_(window) {
    setObjectName(QStringLiteral("ParameterPages"));
    // The pages come before the dialogs, because the dialogs below are built on the Advanced
    // page's fields and on the factory page.
    Basic = new ParameterPageBasic(session_.Separators());
    Advanced = new ParameterPageAdvanced(session_.Separators());
    Factory = new FactoryPage;
    // Held as QPointer, so an entry turns null by itself when a parent window deletes the page
    // first.
    ownedPages_[0] = Basic;
    ownedPages_[1] = Advanced;
    ownedPages_[2] = Factory;
    CustomInjector = new CustomInjectorDialog(Advanced->customInjectorFields(), window);
    TurboBoost = new TurboBoostDialog(window);
    // The dialog's save runs the same method as the factory page's button, and the returned bool
    // tells it whether the fields could be read.
    ReserveLevels = new ReserveLevelsDialog(
        *Factory, [this] { return ReserveSave(); }, window);
    ExtraIdleCorrection = new ExtraIdleCorrectionDialog(
        *Factory, [this] { return ExtraCorrectionSave(); }, window);
    // Binding must precede bindControls, which asks fields_ for the widget of each row.
    fields_.Bind(Basic, Advanced);
    fields_.SetDescriptions(session_.Messages());
    bindControls();
    wireButtons();
    connect(&notifier_, &session::ui::SessionNotifier::descriptionsReset, this,
            &ParameterPages::ResetDescriptions);
}

ParameterPages::~ParameterPages() {
    // Pages that were never put into a window are ours to delete.
    for (const QPointer<QWidget> &page : ownedPages_)
        if (page && !page->parentWidget())
            delete page.data();
}

void ParameterPages::ShowWrittenText(FieldId field, const QString &text) {
    fields_.ShowText(field, text);
}

void ParameterPages::ShowWrittenItem(FieldId field, int item) {
    fields_.ShowItem(field, item);
}

void ParameterPages::Detach() {
    // Set before the filters are removed, so an event that still arrives is let through without
    // touching the session.
    detached_ = true;
    for (auto &[object, control] : controls_)
        object->removeEventFilter(this);
    // Without arguments this cuts only what this object emits. Connections into it need their
    // sender named, which the loop below does for the children of each page, such as the lists
    // connected in bindList.
    disconnect();
    for (QObject *o :
         {static_cast<QObject *>(Basic), static_cast<QObject *>(Advanced), static_cast<QObject *>(Factory)})
        for (QObject *child : o->findChildren<QObject *>())
            disconnect(child, nullptr, this, nullptr);
}

// ---- Plumbing ----

void ParameterPages::showError(const std::string &message) {
    if (Hooks.ShowError)
        Hooks.ShowError(qs(message));
    else
        QMessageBox::critical(window_, qs(session_.Messages().MessageText(MessageKey::MsgProgramTitle)),
                              qs(message));
}

std::optional<float> ParameterPages::number(QLineEdit *field) {
    return number(field->text());
}

// An empty result means the user has already been told, so callers just stop and show nothing
// more.
std::optional<float> ParameterPages::number(const QString &fieldText) {
    const std::string text = fieldText.toStdString();
    const std::optional<float> x = text::ParseUserFloat(text, session_.Separators());
    if (!x)
        showError(maps::NotANumberMessage(text));
    return x;
}

std::optional<int> ParameterPages::integer(QLineEdit *field) {
    return integer(field->text());
}

// Works as number() does, but the separators play no part in reading an integer.
std::optional<int> ParameterPages::integer(const QString &fieldText) {
    const std::string text = fieldText.toStdString();
    const std::optional<std::int32_t> x = text::ParseUserInt(text);
    if (!x)
        showError(maps::NotAnIntegerMessage(text));
    return x;
}

void ParameterPages::apply(const TWordWrites &writes) {
    session_.ApplyWordWrites(writes);
}

// The returned closure reads the field when it runs, not when it is made, so one closure serves
// every later edit. It keeps the bare pointer, so the field must outlive it.
std::function<bool()> ParameterPages::numberSetter(QLineEdit *field,
                                                   std::function<TWordWrites(float)> setter) {
    return [this, field, setter = std::move(setter)] {
        const std::optional<float> x = number(field);
        if (!x)
            return false;
        apply(setter(*x));
        return true;
    };
}

std::function<bool()> ParameterPages::leaveSetter(QLineEdit *field, LeaveRule rule, QLineEdit *showsIn) {
    return [this, field, rule, showsIn] {
        const std::optional<float> x = number(field);
        if (!x)
            return false;
        // The rule sees only the number just typed. Its new text may go to a different field
        // (showsIn), whose own setter doesn't run for it: only change.Writes reaches the session.
        const TFieldChange change = rule(*x, session_.Separators());
        if (change.Text)
            showsIn->setText(qs(*change.Text));
        apply(change.Writes);
        return true;
    };
}

// A control that isn't bound, or has nothing to run on leaving, counts as success, so a caller
// looping over several fields isn't stopped by it.
bool ParameterPages::RunLeaveSetter(QWidget *control) {
    const auto it = controls_.find(control);
    if (it == controls_.end() || !it->second.onLeave)
        return true;
    return it->second.onLeave();
}

void ParameterPages::moveFocus(QWidget *from, bool forward) {
    // As Tab and Shift+Tab do: the next control in the focus chain that can take the focus.
    QWidget *w = from;
    // The focus chain is a ring, so arriving back at the start means nothing else can take the
    // focus. The count bounds the walk should the ring never lead back to it.
    for (int guard = 0; guard < 1024; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        // The mask tests the Tab bit: StrongFocus (11) & TabFocus (1) is 1 and passes, ClickFocus
        // (2) gives 0 and is skipped. Controls on a page that isn't current are not visible, so
        // the walk passes over them.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            // The reason also reaches the control being left: its FocusOut carries a Tab reason,
            // which leavesControl accepts, so moving on with Enter or Page Down writes the value
            // too.
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void ParameterPages::goToPage(locale::PageId page, QWidget *focus) {
    // The page is made current before the focus is set, since a widget on a hidden page can't take
    // the focus right away.
    if (Hooks.ShowPage)
        Hooks.ShowPage(page);
    focus->setFocus(Qt::TabFocusReason);
}

void ParameterPages::ResetDescriptions(const QString &prompt) {
    fields_.SetDescriptions(session_.Messages());
    // A box that shows a description shows it again in the table's current language.
    auto text = [&](int page) {
        // The message key is stored rather than the text, which is what allows a second lookup
        // after the language has changed.
        return descriptionShown_[page] ? qs(session_.Messages().MessageText(shownDescription_[page]))
                                       : prompt;
    };
    Basic->showDescription(text(0));
    Advanced->showDescription(text(1));
}

bool ParameterPages::eventFilter(QObject *watched, QEvent *event) {
    if (detached_)
        return false;
    const auto it = controls_.find(watched);
    if (it == controls_.end())
        return QObject::eventFilter(watched, event);
    Control &c = it->second;
    auto *widget = static_cast<QWidget *>(watched);

    switch (event->type()) {
    case QEvent::FocusIn:
        if (c.description) {
            const bool basic = c.page == Page::Basic;
            const QString text = qs(session_.Messages().MessageText(*c.description));
            if (basic)
                Basic->showDescription(text);
            else
                Advanced->showDescription(text);
            descriptionShown_[basic ? 0 : 1] = true;
            shownDescription_[basic ? 0 : 1] = *c.description;
        }
        break;
    case QEvent::FocusOut:
        if (c.onLeave && leavesControl(static_cast<QFocusEvent *>(event), widget) && holdsChoice(c, widget))
            c.onLeave();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            if (auto *list = qobject_cast<QComboBox *>(widget))
                list->hidePopup();
            enterPressedOn_ = watched;
            switch (c.enter) {
            case FieldEnter::Next:
                moveFocus(widget, true);
                return true;
            case FieldEnter::ToAdvanced:
                goToPage(locale::PageId::AdvancedParameters, fields_.Control(FieldId::ReducerVacuum));
                return true;
            case FieldEnter::ToBasic:
                goToPage(locale::PageId::Parameters, fields_.Control(FieldId::InjectorType));
                return true;
            case FieldEnter::None:
                return qobject_cast<QLineEdit *>(widget) != nullptr; // a field does nothing else with it
            }
        }
        if (c.pageKeys && (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp)) {
            moveFocus(widget, key->key() == Qt::Key_PageDown);
            return true;
        }
        auto *field = qobject_cast<QLineEdit *>(widget);
        const QString text = key->text();
        if (field && c.filter != KeyFilter::None && text.size() == 1 && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar typed = text.at(0);
            const std::optional<char> passed =
                typed.unicode() < 128
                    ? FilterKey(c.filter, static_cast<char>(typed.unicode()), session_.Separators())
                    : std::nullopt;
            if (!passed)
                return true;
            if (*passed != typed.toLatin1()) {
                field->insert(QString(QChar::fromLatin1(*passed)));
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key) && !key->isAutoRepeat()) {
            // The setter runs for the control the Enter key went down on; after a move the release
            // reaches the next control, which has not been edited.
            const bool pressedHere = enterPressedOn_ == watched;
            enterPressedOn_ = nullptr;
            if (pressedHere && c.onRelease && holdsChoice(c, widget))
                c.onRelease();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- Controls ----

void ParameterPages::bindControls() {
    for (const TParameterField &row : ParameterFields()) {
        QWidget *widget = fields_.Control(row.Id);
        if (!widget)
            continue;
        Control &c = controls_[widget];
        c.row = &row;
        c.page = row.Page == FieldPage::Basic ? Page::Basic : Page::Advanced;
        c.description = row.Description;
        c.enter = row.Enter;
        widget->installEventFilter(this);
        if (QLineEdit *field = fields_.Edit(row.Id))
            bindField(row, field, c);
        else if (QComboBox *list = fields_.List(row.Id))
            bindList(row, list, c);
    }
}

// The closures made here hold a reference to row, so the table behind ParameterFields has to
// outlive them.
void ParameterPages::bindField(const TParameterField &row, QLineEdit *field, Control &c) {
    c.filter = row.Filter;
    c.pageKeys = row.PageKeys;
    // The image is fetched inside the closure, so the words are built on what the session holds
    // when the field is left, not on its state at binding.
    const std::function<bool()> run =
        numberSetter(field, [this, &row](float x) { return NumberWrites(row, session_.Image(), x); });
    // Where leaving does more than Enter: the rule run on leaving in place of the setter, and the
    // field whose text the change shows in.
    switch (row.Rule) {
    // The two pressures depend on each other: leaving PressureOff can change the text of
    // PressureBeep, and the next case does the reverse.
    case FieldRule::PressurePairOff:
        c.onLeave = leaveSetter(field, LeavePressureOff, edit(FieldId::PressureBeep));
        break;
    case FieldRule::PressurePairBeep:
        c.onLeave = leaveSetter(field, LeavePressureBeep, edit(FieldId::PressureOff));
        break;
    case FieldRule::ReturnDelayFloor:
        // The same field is passed twice, so a text returned by the rule replaces what was typed.
        c.onLeave = leaveSetter(field, LeavePetrolReturnDelay, field);
        break;
    default:
        c.onLeave = run;
        break;
    }
    // Enter release takes the plain setter even where a rule is set above, so the typed number is
    // written as it stands until the field is left.
    if (row.WriteOn == FieldWrite::LeaveAndEnterRelease)
        c.onRelease = run;
}

void ParameterPages::bindList(const TParameterField &row, QComboBox *list, Control &c) {
    const std::function<void(int)> setter = [this, &row](int item) { listPicked(row, item); };
    if (row.WriteOn != FieldWrite::PickOnly)
        c.onLeave = [list, setter] {
            setter(list->currentIndex());
            return true;
        };
    if (row.WriteOn == FieldWrite::LeaveAndEnterRelease)
        c.onRelease = c.onLeave;
    connect(list, &QComboBox::activated, this, [this, list, setter](int item) {
        controls_[list].picked = true;
        setter(item);
    });
}

bool ParameterPages::holdsChoice(const Control &c, QWidget *widget) const {
    if (!c.row)
        return true;
    const session::TItemStates &items = session_.Items();
    const bool known = items.WordKnown(c.row->Word) && items.WordsKnown(c.row->ShownFrom);
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return field->isModified() ||
               (known && field->text() != QString::fromUtf8(session::kUnconfirmedText));
    if (auto *list = qobject_cast<QComboBox *>(widget)) {
        const int item = list->currentIndex();
        if (item < 0)
            return false;
        // A word the list has no entry for (word 45 = 1613) leaves it showing an earlier entry.
        return c.picked || (known && ShownItem(*c.row, session_.Image()) == item);
    }
    return true;
}

void ParameterPages::forgetPicks() {
    for (auto &[object, control] : controls_)
        control.picked = false;
}

void ParameterPages::listPicked(const TParameterField &row, int item) {
    if (item < 0)
        return; // no entry: nothing was picked
    switch (row.Rule) {
    case FieldRule::InjectorPresets:
        injectorPicked(item);
        return;
    case FieldRule::IgnitionReencode:
        ignitionChanged(item);
        return;
    case FieldRule::SwitchMode:
        switchModePicked(item);
        return;
    case FieldRule::RpmDelta:
        rpmDeltaPicked(item);
        return;
    case FieldRule::ReservePresets:
        reserveTypeChanged(item);
        return;
    case FieldRule::TurboButton:
        turboChanged(item);
        return;
    case FieldRule::HeatingEnables:
        heatingChanged(item);
        return;
    case FieldRule::LambdaGauges:
        lambdaChanged(row.Id == FieldId::Lambda1Type ? 1 : 2, item);
        return;
    case FieldRule::MapPage:
        showMapPageFor(item);
        return;
    default:
        if (row.SetItem)
            apply(row.SetItem(session_.Image(), item));
        return;
    }
}

void ParameterPages::wireButtons() {
    connect(Basic, &ParameterPageBasic::customInjectorClicked, this, &ParameterPages::openCustomInjector);
    connect(Basic, &ParameterPageBasic::nozzlesClicked, this, [this] {
        const QString text = qs(RecommendedNozzlesText(session_.Messages()));
        if (Hooks.ShowInformation)
            Hooks.ShowInformation(text, QString());
        else
            QMessageBox::information(window_, QString(), text, QMessageBox::Ok);
    });
    connect(Basic, &ParameterPageBasic::turboClicked, this, &ParameterPages::openTurboBoost);
    connect(Basic, &ParameterPageBasic::reserveDefineClicked, this, [this] { ReserveLevels->Open(); });
    connect(Advanced, &ParameterPageAdvanced::idleCorrectionClicked, this,
            [this] { ExtraIdleCorrection->Open(); });
    connect(Advanced, &ParameterPageAdvanced::mapKindClicked, this, &ParameterPages::chooseMapKind);
    // The result isn't needed here: a failed save has already shown its message, and no dialog is
    // waiting to close.
    connect(Factory, &FactoryPage::reserveSaveClicked, this, [this] { ReserveSave(); });
    connect(Factory, &FactoryPage::extraCorrectionSaveClicked, this, [this] { ExtraCorrectionSave(); });
}

// ---- Setters with more than one word or with page state ----

void ParameterPages::injectorPicked(int item) {
    const TInjectorChange change = ChangeInjectorType(session_.Image(), item, session_.Separators());
    // Not every pick brings preset texts; without them the four fields keep what they show.
    // Filling them runs no setter, so any words that go with them must be in change.Writes.
    if (change.PresetTexts) {
        const auto &t = *change.PresetTexts;
        edit(FieldId::MinInjectorOpening)->setText(qs(t[0]));
        edit(FieldId::FullOpening)->setText(qs(t[1]));
        edit(FieldId::HoldCurrent)->setText(qs(t[2]));
        edit(FieldId::InjectorDelay)->setText(qs(t[3]));
    }
    apply(change.Writes);
    Basic->showCustomInjectorButton(change.CustomButtonVisible);
}

void ParameterPages::ignitionChanged(int item) {
    // Word 21, then the RPM axis in the new encoding, then the two speeds the fields show.
    apply(ChangeIgnitionType(session_.Image(), item, 0.0f, 0.0f).TypeWrite);
    const maps::TAxisEditResult axis = session_.ReencodeRpmAxis();
    emit notifier_.mapsChanged();
    if (!axis.Error.empty()) {
        showError(axis.Error);
        return;
    }
    const TParameterImage &image = session_.Image();
    if (!numberSetter(edit(FieldId::SwitchRpm), [&image](float x) { return SetSwitchRpm(image, x); })())
        return;
    numberSetter(edit(FieldId::MaxRpm), [&image](float x) { return SetMaxRpm(image, x); })();
}

void ParameterPages::switchModePicked(int item) {
    // This first call serves the display alone, hence the speed of 0 and the unused Writes. The
    // delta list therefore follows the picked mode even when the speed field holds no integer; the
    // second call, with the real speed, supplies the words.
    const TSwitchModeChange state = ChangeSwitchMode(session_.Image(), item, 0);
    Advanced->showRpmDelta(state.DeltaEnabled, state.DeltaItem);
    if (const std::optional<int> rpm = integer(edit(FieldId::SwitchRpm)))
        apply(ChangeSwitchMode(session_.Image(), item, *rpm).Writes);
}

void ParameterPages::rpmDeltaPicked(int item) {
    // The delta is stored in relation to the switch speed, so both are needed: without a readable
    // speed the pick writes nothing.
    if (const std::optional<int> rpm = integer(edit(FieldId::SwitchRpm)))
        apply(SetRpmDelta(session_.Image(), item, *rpm));
}

// Fills the factory page's level fields and direction, the same ones ReserveSave reads.
void ParameterPages::showReserveFromImage() {
    const TParameterImage &image = session_.Image();
    Factory->ShowReserve(
        QString::number(image[word::ReserveLevel1]), QString::number(image[word::ReserveLevel2]),
        QString::number(image[word::ReserveLevel3]), QString::number(image[word::ReserveLevel4]),
        static_cast<int>(FieldOf(image[word::ConfigFlags], ConfigFlags::ReserveRising)));
}

void ParameterPages::reserveTypeChanged(int item) {
    // Item 3 alone offers the button that opens the levels dialog.
    Basic->showReserveDefineButton(item == 3);
    apply(SetReserveSensorType(session_.Image(), item));
    // Has to follow apply, so that the levels of the new sensor type are shown. Otherwise
    // ReserveSave would later write the old type's levels back from the fields.
    showReserveFromImage();
}

void ParameterPages::turboChanged(int item) {
    apply(SetTurboEngine(session_.Image(), item));
    Basic->showTurboButton(item == 1);
}

void ParameterPages::heatingChanged(int item) {
    // The strength control is usable for item 1 only.
    Advanced->setHeatingStrengthEnabled(item == 1);
    apply(SetInjectorHeating(session_.Image(), item));
}

void ParameterPages::lambdaChanged(int probe, int item) {
    apply(SetLambdaType(probe, item));
    // The final true marks a change made by the user; ShowParametersFirst sends false when it
    // merely shows the image.
    emit notifier_.lambdaTypeChanged(probe, item, true);
}

void ParameterPages::showMapPageFor(int kind) {
    if (!Hooks.ShowPage)
        return;
    // Any other value, such as item 0 of a list, leaves the current page as it is.
    if (kind == 1)
        Hooks.ShowPage(locale::PageId::RpmLoadMap);
    else if (kind == 2)
        Hooks.ShowPage(locale::PageId::InjectionMap);
}

void ParameterPages::SetMapKind(int kind) {
    const TMapKindState state = MapKindState(kind);
    Basic->setEnrichmentEnabled(state.EnrichmentEnabled);
    emit notifier_.mapKindChanged(state);
    // The params:: prefix selects the free function; unqualified, the name would find this member
    // instead. The Show methods below need it for the same reason.
    apply(params::SetMapKind(session_.Image(), kind));
}

void ParameterPages::chooseMapKind() {
    std::optional<int> kind;
    if (Hooks.ChooseMapKind) {
        kind = Hooks.ChooseMapKind();
    } else {
        maps::ui::MapKindDialog dialog(window_);
        kind = dialog.Choose();
    }
    // Cancelling leaves the words, the page state and the current page alone.
    if (!kind)
        return;
    SetMapKind(*kind);
    showMapPageFor(*kind);
}

void ParameterPages::openCustomInjector() {
    if (!CustomInjector->Open())
        return;
    for (QLineEdit *f : Advanced->customInjectorFields()) {
        const auto it = controls_.find(f);
        if (it != controls_.end() && !holdsChoice(it->second, f))
            continue; // not changed, and not a value of the controller's
        if (!RunLeaveSetter(f))
            return;
    }
}

void ParameterPages::openTurboBoost() {
    // A dialog that returns false writes nothing, whatever position it shows.
    if (TurboBoost->Open())
        apply(SetTurboBoost(TurboBoost->Position()));
}

bool ParameterPages::ReserveSave() {
    // Every level is read before anything changes, so a field that holds no number leaves the image
    // as it was.
    std::array<std::int32_t, 4> levels{};
    const FactoryPage::TReserveTexts reserve = Factory->Reserve();
    // The order fixes which level each text becomes: SzkloR goes to levels[0], Rez14 to levels[1],
    // Rez12 to levels[2] and Rez34 to levels[3]. It must agree with the order SaveReserveLevels
    // takes.
    const QString texts[] = {reserve.SzkloR, reserve.Rez14, reserve.Rez12, reserve.Rez34};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<int> level = integer(texts[i]);
        if (!level)
            return false;
        levels[i] = *level;
    }
    apply(SaveReserveLevels(session_.Image(), levels, reserve.Rising));
    return true;
}

bool ParameterPages::ExtraCorrectionSave() {
    const FactoryPage::TExtraCorrectionTexts extra = Factory->ExtraCorrection();
    // Shift is the one value here that can fail to parse; the injector choice is passed on as it
    // stands.
    const std::optional<float> x = number(extra.Shift);
    if (!x)
        return false;
    apply(SaveExtraCorrection(session_.Image(), *x, extra.Injectors));
    return true;
}

// ---- ShowParameters ----

void ParameterPages::ShowParametersFirst(const TParameterImage &image) {
    forgetPicks();
    const char separator = session_.Separators().UiDecimalSeparator;
    fields_.ShowPortion(1, image, separator);
    // The page state that follows the words shown.
    const TShownFirst s = params::ShowParametersFirst(image, separator);
    Basic->showCustomInjectorButton(s.CustomInjectorButton);
    Factory->ShowExtraCorrection(qs(s.ExtraCorrection), s.ExtraCorrectionInjectors);
    Basic->showReserveDefineButton(s.ReserveDefineButton);
    emit notifier_.lambdaTypeChanged(1, s.Lambda1, false);
    emit notifier_.lambdaTypeChanged(2, s.Lambda2, false);
    Basic->setEnrichmentEnabled(s.MapKindPages.EnrichmentEnabled);
    emit notifier_.mapKindChanged(s.MapKindPages);
}

void ParameterPages::ShowParametersSecond(const TParameterImage &image) {
    forgetPicks();
    fields_.ShowPortion(2, image, session_.Separators().UiDecimalSeparator);
    const link::TConnectionState &state = session_.Connection();
    const TShownSecond s = params::ShowParametersSecond(image, state.HardwareVersion, state.SoftwareVersion);
    Basic->showSensorType(s.SensorTypeVisible);
    Basic->showTurboButton(s.TurboButton);
    TurboBoost->ShowPosition(TurboScrollPosition(image));
}

void ParameterPages::ShowParametersThird(const TParameterImage &image) {
    forgetPicks();
    const int shownRpm = text::ParseUserInt(fields_.Text(FieldId::SwitchRpm).toStdString()).value_or(0);
    const TShownThird s =
        params::ShowParametersThird(image, shownRpm, fields_.Item(FieldId::InjectorHeating));
    Basic->showSwitchMode(s.SwitchMode);
    Advanced->showRpmDelta(s.DeltaEnabled, s.RpmDelta);
    Advanced->setHeatingStrengthEnabled(s.HeatingStrengthEnabled);
}

void ParameterPages::FillReport(report::TReportSource &source) const {
    Factory->FillReport(source);
    for (const TParameterField &row : ParameterFields()) {
        if (row.Report.Line == 0 || !fields_.Control(row.Id))
            continue;
        report::TReportField &field = source.Parameter(row.Id);
        field.Value = fields_.Text(row.Id).toStdString();
        const QLabel *label = fields_.Label(row.Id);
        if (label)
            field.Caption = label->text().toStdString();
        // A line that follows its label follows the label's own visibility, not the page's.
        if (row.Report.WhileLabelShown)
            field.Shown = label && !label->isHidden();
    }
}

void ParameterPages::ShowFactoryData(const service::TControllerDataTexts &texts) {
    Factory->ShowControllerData(texts);
    // This one text belongs to a field outside the factory page. Setting it runs no setter, so the
    // word isn't written.
    edit(FieldId::RpmSignalPower)->setText(qs(texts.EditMultiRpmPower));
}

} // namespace orventa::params::ui
