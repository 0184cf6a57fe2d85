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
#include "session/controller_session.h"
#include "text/decimal_separator.h"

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

bool isEnter(const QKeyEvent *e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Focus moves that count as leaving a control: not a drop-down opening, a message box or a menu.
bool leavesControl(const QFocusEvent *e) {
    const Qt::FocusReason r = e->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && r != Qt::MenuBarFocusReason;
}

} // namespace

ParameterPages::ParameterPages(session::ControllerSession &session, QWidget *window)
    : QObject(window), session_(session), window_(window) {
    setObjectName(QStringLiteral("ParameterPages"));
    Basic = new ParameterPageBasic(session_.Separators());
    Advanced = new ParameterPageAdvanced(session_.Separators());
    Factory = new FactoryPage;
    ownedPages_[0] = Basic;
    ownedPages_[1] = Advanced;
    ownedPages_[2] = Factory;
    Form10 = new CustomInjectorDialog({Advanced->EditParametryMaxInj, Advanced->EditMinimalnyCzasWtrysku,
                                       Advanced->EditPelneOtwarcie, Advanced->EditProcentowePodtrzymanie,
                                       Advanced->EditOpoznienieWtryskiwaczy},
                                      window);
    Form15 = new TurboBoostDialog(window);
    Form12 = new ReserveLevelsDialog(
        *Factory, [this] { return ReserveSave(); }, window);
    Form11 = new ExtraIdleCorrectionDialog(
        *Factory, [this] { return ExtraCorrectionSave(); }, window);
    buildControls();
    wireButtons();
}

ParameterPages::~ParameterPages() {
    // Pages that were never put into a window are ours to delete.
    for (const QPointer<QWidget> &page : ownedPages_)
        if (page && !page->parentWidget())
            delete page.data();
}

void ParameterPages::ShowWrittenText(const QString &control, const QString &text) {
    for (QWidget *page : {static_cast<QWidget *>(Basic), static_cast<QWidget *>(Advanced)})
        if (auto *field = page->findChild<QLineEdit *>(control))
            field->setText(text);
}

void ParameterPages::ShowWrittenItem(const QString &control, int item) {
    for (QWidget *page : {static_cast<QWidget *>(Basic), static_cast<QWidget *>(Advanced)})
        if (auto *list = page->findChild<QComboBox *>(control)) {
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(item);
        }
}

void ParameterPages::Detach() {
    detached_ = true;
    for (auto &[object, control] : controls_)
        object->removeEventFilter(this);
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
    const std::string text = field->text().toStdString();
    const std::optional<float> x = text::ParseUserFloat(text, session_.Separators());
    if (!x)
        showError(maps::NotANumberMessage(text));
    return x;
}

std::optional<int> ParameterPages::integer(QLineEdit *field) {
    const std::string text = field->text().toStdString();
    const std::optional<std::int32_t> x = text::ParseUserInt(text);
    if (!x)
        showError(maps::NotAnIntegerMessage(text));
    return x;
}

void ParameterPages::apply(const TWordWrites &writes) {
    session_.ApplyWordWrites(writes);
}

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
        const TFieldChange change = rule(*x, session_.Separators());
        if (change.Text)
            showsIn->setText(qs(*change.Text));
        apply(change.Writes);
        return true;
    };
}

ParameterPages::Control &ParameterPages::add(QWidget *widget, Page page,
                                             std::optional<MessageKey> description) {
    Control &c = controls_[widget];
    c.page = page;
    c.description = description;
    widget->installEventFilter(this);
    return c;
}

void ParameterPages::addField(const FieldControl &row) {
    Control &c = add(row.field, row.page, row.description);
    c.filter = row.filter;
    c.enter = row.enter;
    c.pageKeys = row.pageKeys;
    const std::function<bool()> run = numberSetter(row.field, row.setter);
    c.onLeave = row.leave ? leaveSetter(row.field, row.leave, row.leaveShowsIn) : run;
    if (row.writeOn == WriteOn::LeaveAndEnterRelease)
        c.onRelease = run;
}

void ParameterPages::addList(const ListControl &row) {
    Control &c = add(row.list, row.page, row.description);
    c.enter = row.enter;
    if (row.writeOn != WriteOn::PickOnly)
        c.onLeave = [list = row.list, setter = row.setter] {
            setter(list->currentIndex());
            return true;
        };
    if (row.writeOn == WriteOn::LeaveAndEnterRelease)
        c.onRelease = c.onLeave;
    connect(row.list, &QComboBox::activated, this, [setter = row.setter](int item) { setter(item); });
}

bool ParameterPages::RunLeaveSetter(QWidget *control) {
    const auto it = controls_.find(control);
    if (it == controls_.end() || !it->second.onLeave)
        return true;
    return it->second.onLeave();
}

void ParameterPages::moveFocus(QWidget *from, bool forward) {
    // As Tab and Shift+Tab do: the next control in the focus chain that can take the focus.
    QWidget *w = from;
    for (int guard = 0; guard < 1024; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void ParameterPages::goToPage(const char *pageName, QWidget *focus) {
    if (Hooks.ShowPage)
        Hooks.ShowPage(QString::fromLatin1(pageName));
    focus->setFocus(Qt::TabFocusReason);
}

void ParameterPages::ResetDescriptions(const QString &prompt) {
    // A box that shows a description shows it again in the table's current language.
    auto text = [&](int page) {
        return descriptionShown_[page] ? qs(session_.Messages().MessageText(shownDescription_[page]))
                                       : prompt;
    };
    Basic->MemoOpisParametru->setPlainText(text(0));
    Advanced->MemoOpisZaawansowanych->setPlainText(text(1));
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
            QPlainTextEdit *memo = basic ? Basic->MemoOpisParametru : Advanced->MemoOpisZaawansowanych;
            memo->setPlainText(qs(session_.Messages().MessageText(*c.description)));
            descriptionShown_[basic ? 0 : 1] = true;
            shownDescription_[basic ? 0 : 1] = *c.description;
        }
        break;
    case QEvent::FocusOut:
        if (c.onLeave && leavesControl(static_cast<QFocusEvent *>(event)))
            c.onLeave();
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            if (auto *list = qobject_cast<QComboBox *>(widget))
                list->hidePopup();
            enterPressedOn_ = watched;
            switch (c.enter) {
            case EnterPress::Next:
                moveFocus(widget, true);
                return true;
            case EnterPress::ToAdvanced:
                goToPage("TabSheet4", Advanced->ComboBoxPodcisnienieReduktora);
                return true;
            case EnterPress::ToBasic:
                goToPage("TabSheet3", Basic->ComboBoxRodzajWtrysku);
                return true;
            case EnterPress::None:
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
            if (pressedHere && c.onRelease)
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

void ParameterPages::buildControls() {
    ParameterPageBasic &b = *Basic;
    ParameterPageAdvanced &a = *Advanced;
    const TParameterImage &image = session_.Image();
    using enum MessageKey;

    const FieldControl fields[] = {
        // Number fields of TabSheet3.
        {.field = b.EditMinTempPrzel,
         .page = Page::Basic,
         .description = MsgDescMinReducerTemp,
         .filter = KeyFilter::Digits,
         .setter = SetMinReducerTemp},
        {.field = b.EditRPMprzelNaLPG,
         .page = Page::Basic,
         .description = MsgDescSwitchRpm,
         .filter = KeyFilter::Digits,
         .setter = [&image](float x) { return SetSwitchRpm(image, x); }},
        {.field = b.EditWspolneCykle,
         .page = Page::Basic,
         .description = MsgDescCommonCycles,
         .filter = KeyFilter::Digits,
         .setter = SetCommonCycles},
        {.field = b.EditWzbogacanieMieszanki,
         .page = Page::Basic,
         .description = MsgDescCorrection,
         .filter = KeyFilter::SignedInteger,
         .setter = SetGasEnrichment},
        {.field = b.EditPrzesuniecie,
         .page = Page::Basic,
         .description = MsgDescIdleCorrection,
         .filter = KeyFilter::SignedDecimal,
         .setter = [&image](float x) { return SetIdleCorrection(image, x); }},
        {.field = b.EditMaxRpm,
         .page = Page::Basic,
         .description = MsgDescMaxRpmThreshold,
         .filter = KeyFilter::Digits,
         .setter = [&image](float x) { return SetMaxRpm(image, x); }},
        {.field = b.EditOdswiezanieOczka,
         .page = Page::Basic,
         .description = MsgDescLevelRefresh,
         .filter = KeyFilter::Decimal,
         .setter = SetLevelRefresh},

        // Number fields of TabSheet4.
        {.field = a.EditParametryMaxInj,
         .page = Page::Advanced,
         .description = MsgDescMaxGasInjection,
         .filter = KeyFilter::Digits,
         .setter = [&image](float x) { return SetMaxGasInjection(image, x); }},
        {.field = a.EditMinimalnyCzasWtrysku,
         .page = Page::Advanced,
         .description = MsgDescMinInjectorOpening,
         .filter = KeyFilter::Decimal,
         .setter = [&image](float x) { return SetMinInjectorOpening(image, x); }},
        {.field = a.EditOnTimeToInjTime,
         .page = Page::Advanced,
         .description = MsgDescGasOnDelay,
         .filter = KeyFilter::Decimal,
         .enter = EnterPress::None,
         .pageKeys = false,
         .writeOn = WriteOn::Leave,
         .setter = SetGasOnDelay},
        {.field = a.EditPelneOtwarcie,
         .page = Page::Advanced,
         .description = MsgDescFullOpening,
         .filter = KeyFilter::Decimal,
         .enter = EnterPress::None,
         .pageKeys = false,
         .setter = [&image](float x) { return SetFullOpening(image, x); }},
        {.field = a.EditOpoznienieWtryskiwaczy,
         .page = Page::Advanced,
         .description = MsgDescInjectorDelay,
         .filter = KeyFilter::Decimal,
         .enter = EnterPress::None,
         .pageKeys = false,
         .setter = [&image](float x) { return SetInjectorDelay(image, x); }},
        {.field = a.EditProcentowePodtrzymanie,
         .page = Page::Advanced,
         .description = MsgDescHoldCurrent,
         .filter = KeyFilter::Digits,
         .enter = EnterPress::None,
         .pageKeys = false,
         .setter = SetHoldCurrent},
        {.field = a.EditMultiRpmPower,
         .page = Page::Advanced,
         .description = MsgDescRpmSignalFilter,
         .filter = KeyFilter::Digits,
         .writeOn = WriteOn::Leave,
         .setter = SetRpmSignalPower},
        {.field = a.EditSignalInj,
         .page = Page::Advanced,
         .description = MsgDescPetrolSignalFilter,
         .filter = KeyFilter::Digits,
         .enter = EnterPress::ToBasic,
         .pageKeys = false,
         .writeOn = WriteOn::Leave,
         .setter = SetInjSignalPower},

        // The pressure pair and the return delay: leaving does more than Enter.
        {.field = a.EditCisnienieWylaczenia,
         .page = Page::Advanced,
         .description = MsgDescPressureOff,
         .filter = KeyFilter::Decimal,
         .setter = SetPressureOff,
         .leave = LeavePressureOff,
         .leaveShowsIn = a.EditCisnienieBeep},
        {.field = a.EditCisnienieBeep,
         .page = Page::Advanced,
         .description = MsgDescPressureBeep,
         .filter = KeyFilter::Decimal,
         .setter = SetPressureBeep,
         .leave = LeavePressureBeep,
         .leaveShowsIn = a.EditCisnienieWylaczenia},
        {.field = a.EditCzasPowrotuNaBenz,
         .page = Page::Advanced,
         .description = MsgDescPetrolReturnDelay,
         .filter = KeyFilter::Decimal,
         .setter = SetPetrolReturnDelay,
         .leave = LeavePetrolReturnDelay,
         .leaveShowsIn = a.EditCzasPowrotuNaBenz},
    };
    for (const FieldControl &row : fields)
        addField(row);

    const ListControl lists[] = {
        // Lists of TabSheet3.
        {.list = b.ComboBoxRodzajWtrysku,
         .page = Page::Basic,
         .description = MsgDescInjectorType,
         .writeOn = WriteOn::PickOnly,
         .setter = [this](int i) { injectorPicked(i); }},
        {.list = b.ComboBoxCewka,
         .page = Page::Basic,
         .description = MsgDescIgnition,
         .setter = [this](int i) { ignitionChanged(i); }},
        {.list = b.EditCzasWtryskuPrzyObciazeniu,
         .page = Page::Basic,
         .description = MsgDescPetrolInjection,
         .writeOn = WriteOn::LeaveAndEnterRelease,
         .setter = [this, &image](int i) { apply(SetPetrolInjectionKind(image, i)); }},
        {.list = b.ComboBoxDeltaObrotow,
         .page = Page::Basic,
         .description = MsgDescSwitchMode,
         .writeOn = WriteOn::PickOnly,
         .setter = [this](int i) { switchModePicked(i); }},
        {.list = b.ComboBoxMaxRpm,
         .page = Page::Basic,
         .description = MsgDescMaxRpmSwitch,
         .setter = [this, &image](int i) { apply(SetMaxRpmEnabled(image, i)); }},
        {.list = b.ComboBoxTURBO,
         .page = Page::Basic,
         .description = MsgDescTurbo,
         .enter = EnterPress::None,
         .setter = [this](int i) { turboChanged(i); }},
        {.list = b.ComboBoxMapa,
         .page = Page::Basic,
         .description = MsgDescInjectionMap,
         .setter = [this](int i) { showMapPageFor(i); }},
        {.list = b.ComboBoxSzkielkoRezerwy,
         .page = Page::Basic,
         .description = MsgDescReserveSensor,
         .setter = [this](int i) { reserveTypeChanged(i); }},
        {.list = b.ComboBoxSondaLambda1,
         .page = Page::Basic,
         .description = MsgDescLambda1,
         .setter = [this](int i) { lambdaChanged(1, i); }},
        {.list = b.ComboBoxSondaLambda2,
         .page = Page::Basic,
         .description = MsgDescLambda2,
         .enter = EnterPress::ToAdvanced,
         .setter = [this](int i) { lambdaChanged(2, i); }},
        {.list = b.ComboBoxRodzajCzTemp,
         .page = Page::Basic,
         .enter = EnterPress::None,
         .writeOn = WriteOn::PickOnly,
         .setter = [this, &image](int i) { apply(SetSensorTypeK(image, i)); }},
        {.list = b.ComboBoxCNGLPG,
         .page = Page::Basic,
         .enter = EnterPress::None,
         .writeOn = WriteOn::PickOnly,
         .setter = [this, &image](int i) { apply(SetCngFuel(image, i)); }},

        // Lists of TabSheet4.
        {.list = a.ComboBoxPodcisnienieReduktora,
         .page = Page::Advanced,
         .description = MsgDescVacuum,
         .setter = [this, &image](int i) { apply(SetReducerVacuum(image, i)); }},
        {.list = a.ComboBoxRozgrzewanieWtryskiwacza,
         .page = Page::Advanced,
         .description = MsgDescInjectorWarmUp,
         .setter = [this](int i) { heatingChanged(i); }},
        {.list = a.ComboBoxSilaRozgrzewaniaWtrysku,
         .page = Page::Advanced,
         .description = MsgDescWarmUpStrength,
         .setter = [this](int i) { apply(SetHeatingStrength(i)); }},
        {.list = a.ComboBoxMrozGaz,
         .page = Page::Advanced,
         .description = MsgDescGasTempCutoff,
         .setter = [this, &image](int i) { apply(SetGasFrostCutoff(image, i)); }},
        {.list = a.ComboBoxMrozRed,
         .page = Page::Advanced,
         .description = MsgDescReducerTempCutoff,
         .setter = [this, &image](int i) { apply(SetReducerFrostCutoff(image, i)); }},
        {.list = a.ComboBoxFiltrowanieCisnienia,
         .page = Page::Advanced,
         .description = MsgDescPressureFilter,
         .setter = [this](int i) { apply(SetPressureFilter(i)); }},
        {.list = a.ComboBoxBuzzer,
         .page = Page::Advanced,
         .description = MsgDescBuzzer,
         .setter = [this, &image](int i) { apply(SetBuzzerOff(image, i)); }},
        {.list = a.ComboBoxDeltaRpm,
         .page = Page::Advanced,
         .description = MsgDescRpmDelta,
         .writeOn = WriteOn::PickOnly,
         .setter = [this](int i) { rpmDeltaPicked(i); }},
        {.list = a.ComboBoxMocnoZaawansowane,
         .page = Page::Advanced,
         .description = MsgDescGasInjectorControl,
         .setter = [this](int i) { apply(SetInjectorControl(i)); }},
        {.list = a.ComboBoxAlgorytm,
         .page = Page::Advanced,
         .description = MsgDescAlgorithm,
         .setter = [this](int i) { apply(SetControlAlgorithm(i)); }},
    };
    for (const ListControl &row : lists)
        addList(row);
}

void ParameterPages::wireButtons() {
    connect(Basic->ButtonRodzajWtryskiwaczy, &QPushButton::clicked, this,
            &ParameterPages::CustomInjectorClick);
    connect(Basic->ButtonDyszki, &QPushButton::clicked, this, [this] {
        const QString text = qs(RecommendedNozzlesText(session_.Messages()));
        if (Hooks.ShowInformation)
            Hooks.ShowInformation(text, QString());
        else
            QMessageBox::information(window_, QString(), text, QMessageBox::Ok);
    });
    connect(Basic->ButtonTURBO, &QPushButton::clicked, this, &ParameterPages::TurboClick);
    connect(Basic->ButtonSzkielkoDefiniuj, &QPushButton::clicked, this, [this] { Form12->Open(); });
    connect(Advanced->PoprawkiButton, &QPushButton::clicked, this, [this] { Form11->Open(); });
    connect(Advanced->MapyButton, &QPushButton::clicked, this, &ParameterPages::MapyButtonClick);
    connect(Factory->ButtonSzkielko, &QPushButton::clicked, this, [this] { ReserveSave(); });
    connect(Factory->ButtonPrzesuniecie2, &QPushButton::clicked, this, [this] { ExtraCorrectionSave(); });
}

// ---- Setters with more than one word or with page state ----

void ParameterPages::injectorPicked(int item) {
    const TInjectorChange change = ChangeInjectorType(session_.Image(), item, session_.Separators());
    if (change.PresetTexts) {
        const auto &t = *change.PresetTexts;
        Advanced->EditMinimalnyCzasWtrysku->setText(qs(t[0]));
        Advanced->EditPelneOtwarcie->setText(qs(t[1]));
        Advanced->EditProcentowePodtrzymanie->setText(qs(t[2]));
        Advanced->EditOpoznienieWtryskiwaczy->setText(qs(t[3]));
    }
    apply(change.Writes);
    Basic->ButtonRodzajWtryskiwaczy->setVisible(change.CustomButtonVisible);
}

void ParameterPages::ignitionChanged(int item) {
    // Word 21, then the RPM axis in the new encoding, then the two speeds the fields show.
    apply(ChangeIgnitionType(session_.Image(), item, 0.0f, 0.0f).TypeWrite);
    const maps::TAxisEditResult axis =
        maps::ReencodeRpmAxis(session_.Link(), session_.MutableMaps(), maps::AxisEncodingOf(session_.Image()),
                              session_.Separators());
    if (Hooks.MapsChanged)
        Hooks.MapsChanged();
    if (!axis.Error.empty()) {
        showError(axis.Error);
        return;
    }
    const TParameterImage &image = session_.Image();
    if (!numberSetter(Basic->EditRPMprzelNaLPG, [&image](float x) { return SetSwitchRpm(image, x); })())
        return;
    numberSetter(Basic->EditMaxRpm, [&image](float x) { return SetMaxRpm(image, x); })();
}

void ParameterPages::switchModePicked(int item) {
    const TSwitchModeChange state = ChangeSwitchMode(session_.Image(), item, 0);
    Advanced->ComboBoxDeltaRpm->setEnabled(state.DeltaEnabled);
    Advanced->LabelDeltaRpm->setEnabled(state.DeltaEnabled);
    Advanced->ComboBoxDeltaRpm->setCurrentIndex(state.DeltaItem);
    if (const std::optional<int> rpm = integer(Basic->EditRPMprzelNaLPG))
        apply(ChangeSwitchMode(session_.Image(), item, *rpm).Writes);
}

void ParameterPages::rpmDeltaPicked(int item) {
    if (const std::optional<int> rpm = integer(Basic->EditRPMprzelNaLPG))
        apply(SetRpmDelta(session_.Image(), item, *rpm));
}

void ParameterPages::showReserveFromImage() {
    const TParameterImage &image = session_.Image();
    Factory->ShowReserve(
        QString::number(image[word::ReserveLevel1]), QString::number(image[word::ReserveLevel2]),
        QString::number(image[word::ReserveLevel3]), QString::number(image[word::ReserveLevel4]),
        static_cast<int>(FieldOf(image[word::ConfigFlags], ConfigFlags::ReserveRising)));
}

void ParameterPages::reserveTypeChanged(int item) {
    Basic->ButtonSzkielkoDefiniuj->setVisible(item == 3);
    apply(SetReserveSensorType(session_.Image(), item));
    showReserveFromImage();
}

void ParameterPages::turboChanged(int item) {
    apply(SetTurboEngine(session_.Image(), item));
    session_.MutableMaps().BandMax = BandMaxFor(item == 1);
    Basic->ButtonTURBO->setVisible(item == 1);
}

void ParameterPages::heatingChanged(int item) {
    Advanced->ComboBoxSilaRozgrzewaniaWtrysku->setEnabled(item == 1);
    Advanced->LabelSilaRozgrzewaniaWtrysku->setEnabled(item == 1);
    apply(SetInjectorHeating(session_.Image(), item));
}

void ParameterPages::lambdaChanged(int probe, int item) {
    apply(SetLambdaType(probe, item));
    if (Hooks.LambdaTypeChanged)
        Hooks.LambdaTypeChanged(probe, item, true);
}

void ParameterPages::showMapPageFor(int kind) {
    if (!Hooks.ShowPage)
        return;
    if (kind == 1)
        Hooks.ShowPage(QStringLiteral("TabSheet6"));
    else if (kind == 2)
        Hooks.ShowPage(QStringLiteral("TabSheet7"));
}

void ParameterPages::SetMapKind(int kind) {
    const TMapKindState state = MapKindState(kind);
    Basic->EditWzbogacanieMieszanki->setEnabled(state.EnrichmentEnabled);
    if (Hooks.MapKindChanged)
        Hooks.MapKindChanged(state);
    apply(params::SetMapKind(session_.Image(), kind));
}

void ParameterPages::MapyButtonClick() {
    std::optional<int> kind;
    if (Hooks.ChooseMapKind) {
        kind = Hooks.ChooseMapKind();
    } else {
        maps::ui::MapKindDialog dialog(window_);
        kind = dialog.Choose();
    }
    if (!kind)
        return;
    SetMapKind(*kind);
    showMapPageFor(*kind);
}

void ParameterPages::CustomInjectorClick() {
    if (!Form10->Open())
        return;
    ParameterPageAdvanced &a = *Advanced;
    for (QWidget *f :
         {static_cast<QWidget *>(a.EditParametryMaxInj), static_cast<QWidget *>(a.EditMinimalnyCzasWtrysku),
          static_cast<QWidget *>(a.EditPelneOtwarcie), static_cast<QWidget *>(a.EditProcentowePodtrzymanie),
          static_cast<QWidget *>(a.EditOpoznienieWtryskiwaczy)})
        if (!RunLeaveSetter(f))
            return;
}

void ParameterPages::TurboClick() {
    if (Form15->Open())
        apply(SetTurboBoost(Form15->ScrollBarTurbo->value()));
}

bool ParameterPages::ReserveSave() {
    // Every level is read before anything changes, so a field that holds no number leaves the image
    // as it was.
    std::array<std::int32_t, 4> levels{};
    QLineEdit *fields[] = {Factory->EditSzkloR, Factory->EditRez14, Factory->EditRez12, Factory->EditRez34};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<int> level = integer(fields[i]);
        if (!level)
            return false;
        levels[i] = *level;
    }
    apply(SaveReserveLevels(session_.Image(), levels, Factory->ComboBoxSzkloRosMal->currentIndex()));
    return true;
}

bool ParameterPages::ExtraCorrectionSave() {
    const std::optional<float> x = number(Factory->EditPrzesuniecie2);
    if (!x)
        return false;
    std::array<bool, 8> injectors{};
    for (std::size_t k = 0; k < 8; ++k)
        injectors[k] = Factory->CheckBoxes[k]->isChecked();
    apply(SaveExtraCorrection(session_.Image(), *x, injectors));
    return true;
}

// ---- ShowParameters ----

void ParameterPages::ShowParametersFirst(const TParameterImage &image) {
    const TShownFirst s = params::ShowParametersFirst(image, session_.Separators().UiDecimalSeparator);
    ParameterPageBasic &b = *Basic;
    ParameterPageAdvanced &a = *Advanced;
    a.ComboBoxAlgorytm->setCurrentIndex(s.Algorithm);
    b.ComboBoxRodzajWtrysku->setCurrentIndex(s.InjectorType);
    b.ButtonRodzajWtryskiwaczy->setVisible(s.CustomInjectorButton);
    b.ComboBoxCewka->setCurrentIndex(s.IgnitionType);
    a.ComboBoxFiltrowanieCisnienia->setCurrentIndex(s.PressureFilter);
    b.ComboBoxMaxRpm->setCurrentIndex(s.MaxRpmEnabled);
    a.ComboBoxPodcisnienieReduktora->setCurrentIndex(s.ReducerVacuum);
    a.ComboBoxRozgrzewanieWtryskiwacza->setCurrentIndex(s.InjectorHeating);
    a.ComboBoxSilaRozgrzewaniaWtrysku->setCurrentIndex(s.HeatingStrength);
    a.EditParametryMaxInj->setText(qs(s.MaxGasInjection));
    a.EditMinimalnyCzasWtrysku->setText(qs(s.MinInjectorOpening));
    b.EditMinTempPrzel->setText(qs(s.MinReducerTemp));
    b.EditRPMprzelNaLPG->setText(qs(s.SwitchRpm));
    b.EditWspolneCykle->setText(qs(s.CommonCycles));
    a.EditCisnienieWylaczenia->setText(qs(s.PressureOff));
    a.EditCisnienieBeep->setText(qs(s.PressureBeep));
    b.EditWzbogacanieMieszanki->setText(qs(s.Enrichment));
    b.EditPrzesuniecie->setText(qs(s.IdleCorrection));
    Factory->EditPrzesuniecie2->setText(qs(s.ExtraCorrection));
    for (std::size_t k = 0; k < 8; ++k)
        Factory->CheckBoxes[k]->setChecked(s.ExtraCorrectionInjectors[k]);
    b.EditMaxRpm->setText(qs(s.MaxRpm));
    if (s.PetrolInjection)
        b.EditCzasWtryskuPrzyObciazeniu->setCurrentIndex(*s.PetrolInjection);
    b.EditOdswiezanieOczka->setText(qs(s.LevelRefresh));
    b.ComboBoxSzkielkoRezerwy->setCurrentIndex(s.ReserveSensorType);
    b.ButtonSzkielkoDefiniuj->setVisible(s.ReserveDefineButton);
    a.EditOpoznienieWtryskiwaczy->setText(qs(s.InjectorDelay));
    a.EditOnTimeToInjTime->setText(qs(s.GasOnDelay));
    a.EditCzasPowrotuNaBenz->setText(qs(s.PetrolReturnDelay));
    b.ComboBoxSondaLambda1->setCurrentIndex(s.Lambda1);
    b.ComboBoxSondaLambda2->setCurrentIndex(s.Lambda2);
    if (Hooks.LambdaTypeChanged) {
        Hooks.LambdaTypeChanged(1, s.Lambda1, false);
        Hooks.LambdaTypeChanged(2, s.Lambda2, false);
    }
    a.EditPelneOtwarcie->setText(qs(s.FullOpening));
    a.EditProcentowePodtrzymanie->setText(qs(s.HoldCurrent));
    a.ComboBoxMrozGaz->setCurrentIndex(s.GasFrost);
    a.ComboBoxMrozRed->setCurrentIndex(s.ReducerFrost);
    b.ComboBoxMapa->setCurrentIndex(s.MapKind);
    b.EditWzbogacanieMieszanki->setEnabled(s.MapKindPages.EnrichmentEnabled);
    if (Hooks.MapKindChanged)
        Hooks.MapKindChanged(s.MapKindPages);
    a.ComboBoxBuzzer->setCurrentIndex(s.BuzzerOff);
}

void ParameterPages::ShowParametersSecond(const TParameterImage &image) {
    const link::TConnectionState &state = session_.Connection();
    const TShownSecond s = params::ShowParametersSecond(image, state.HardwareVersion, state.SoftwareVersion);
    Advanced->EditSignalInj->setText(qs(s.InjSignalPower));
    Basic->ComboBoxRodzajCzTemp->setCurrentIndex(s.SensorTypeK);
    Basic->ComboBoxRodzajCzTemp->setVisible(s.SensorTypeVisible);
    Basic->LambaRodzajCzTemp->setVisible(s.SensorTypeVisible);
    Basic->ComboBoxTURBO->setCurrentIndex(s.TurboEngine);
    Basic->ButtonTURBO->setVisible(s.TurboButton);
    session_.MutableMaps().BandMax = s.BandMax;
    Form15->ScrollBarTurbo->setValue(TurboScrollPosition(image));
}

void ParameterPages::ShowParametersThird(const TParameterImage &image) {
    const int shownRpm = text::ParseUserInt(Basic->EditRPMprzelNaLPG->text().toStdString()).value_or(0);
    const TShownThird s = params::ShowParametersThird(
        image, shownRpm, Advanced->ComboBoxRozgrzewanieWtryskiwacza->currentIndex());
    Basic->ComboBoxDeltaObrotow->setCurrentIndex(s.SwitchMode);
    Advanced->ComboBoxDeltaRpm->setEnabled(s.DeltaEnabled);
    Advanced->LabelDeltaRpm->setEnabled(s.DeltaEnabled);
    Advanced->ComboBoxDeltaRpm->setCurrentIndex(s.RpmDelta);
    Advanced->ComboBoxSilaRozgrzewaniaWtrysku->setEnabled(s.HeatingStrengthEnabled);
    Advanced->LabelSilaRozgrzewaniaWtrysku->setEnabled(s.HeatingStrengthEnabled);
}

void ParameterPages::ShowFactoryData(const service::TControllerDataTexts &texts) {
    Factory->ShowControllerData(texts);
    Advanced->EditMultiRpmPower->setText(qs(texts.EditMultiRpmPower));
}

} // namespace orventa::params::ui
