/*
 * Maps the keys of the language files to the captions, list entries, messages and other texts they
 * set. A compile-time table covers the fixed objects, and the parameter field rows add their
 * labels, entries and descriptions at run time. The first query unrolls the key runs, joins both
 * sources and sorts the result by key; that list then stays unchanged for the rest of the program.
 * The lookup of one key and the list of distinct keys both read it and depend on its order, so a
 * new source of targets has to be added before the sort.
 */
#include "locale/language_keys.h"

#include "params/parameter_fields.h"
#include "text/message_table.h"
#include "text/page_table.h"

#include <algorithm>

namespace orventa::locale {

namespace {

using enum TargetKind;

// One row names a run of keys: `first` to `last` set entries `entry`, `entry` + 1, .. of one
// drop-down; every other row has first == last.
struct Row {
    // Both ends belong to the run, so a run of n keys has last = first + n - 1. The row for 10203
    // to 10209 stands for seven keys. A row with `last` below `first` would yield no target at
    // all, and no error either.
    int first;
    int last;
    // One kind holds for the whole run and goes unchanged into each target made from it. It also
    // separates targets that share form and name: ManometrPsys has a GaugeTitle row under 10102
    // and a GaugeUnit row under 10103.
    TargetKind kind;
    // Object names repeat between forms, so form and name have to be read together: Label1 occurs
    // in TForm5, TForm6, TForm7 and others. Both are views that own nothing. The literals used
    // below live as long as the program, which the characters of a temporary string would not.
    std::string_view form;
    std::string_view name;
    // Zero-based list index that belongs to the key `first`; expand adds the distance of each
    // further key. Rows that name no list entry leave it at 0, so 0 means the top of a list only
    // when the kind is Entry.
    int entry = 0;
};

// The helpers without a form parameter fill this in. An object of a dialog must therefore use the
// overload that takes a form, or its text would be aimed at an object of the main form.
constexpr std::string_view M = kMainForm;

// Caption of an object on the main form. C(10109, "LabelRPM") is the main form's label, while
// C(10871, "TForm8", "LabelRPM") goes through the overload below and names a different object that
// happens to have the same name.
constexpr Row C(int key, std::string_view name) {
    return {key, key, Caption, M, name};
}
// The form comes before the object name. Both are string views, so the compiler accepts them in
// either order and the writer of a row has to keep them straight.
constexpr Row C(int key, std::string_view form, std::string_view name) {
    return {key, key, Caption, form, name};
}
// A run of list entries on the main form. With `entry` left at 0 the first key sets the top of the
// list: E(10211, 10218, ..) gives 10211 to entry 0 and 10218 to entry 7. A run that starts further
// down its list passes the index for its first key. Keys and entries advance together, so a list
// whose keys have a gap needs one row for each unbroken part.
constexpr Row E(int first, int last, std::string_view name, int entry = 0) {
    return {first, last, Entry, M, name, entry};
}
// The type of the fourth argument picks the overload: text makes the third argument a form, while
// a number or nothing leaves it the object's name on the main form. E(10806, 10809, "TForm5",
// "ComboBox2") therefore sets entries 0 to 3 of a list in TForm5.
constexpr Row E(int first, int last, std::string_view form, std::string_view name, int entry = 0) {
    return {first, last, Entry, form, name, entry};
}
// The form is filled with M, as in the message targets that fieldTargets adds, so messages from
// both sources look alike. The name is plain text here, and the compiler does not compare it with
// the message table.
constexpr Row Msg(int key, std::string_view name) {
    return {key, key, Message, M, name};
}
// Differs from Msg only in the kind, which lets a reader of the list tell the two groups of
// messages apart. The key range does not decide it: captions, titles and list entries with keys
// from 14000 up are written with C, Title and E and keep those kinds.
constexpr Row Own(int key, std::string_view name) {
    return {key, key, TargetKind::Product, M, name};
}
// The form is its own target object, so its name fills both fields. A text inside the same form
// takes a C row instead, as with 10850 for TForm6 itself and 10851 for its Label1.
constexpr Row Title(int key, std::string_view form) {
    return {key, key, FormCaption, form, form};
}
// A page's tab text: its key and object name come from the page table.
constexpr Row Tab(PageId id) {
    // kRows is constexpr, so this lookup runs during compilation and has to be possible in a
    // constant expression. The row follows the page table: a key changed there moves the target
    // with no edit here. Since the number does not appear in the rows below, look in the page
    // table as well before giving a new row its key.
    const PageRow &page = Page(id);
    // A tab is an ordinary caption on the main form with a run of one key, so the later steps need
    // no special case for pages.
    return {page.captionKey, page.captionKey, Caption, M, page.name};
}

// Rows may stand in any order, because expand sorts the targets: 14221 comes after 14906 here. A
// key may also appear more than once, and then it has several targets: 10114 is the caption of
// LabelStatus and the message MsgErrorReportHeading, and 10203 is the caption of GroupBox3 and
// entry 0 of ComboBoxOscyloskopParametry. The compiler accepts overlapping runs for the same
// reason, so take care when lengthening one: two more keys on the run 10203 to 10209 would also
// claim 10211, which is entry 0 of the next list.
constexpr Row kRows[] = {
    // Menu items.
    C(10000, "Plik1"),
    C(10001, "OdczytajParametryCTRLO1"),
    C(10002, "ZapiszParametryCTRLS1"),
    C(10003, "Port1"),
    C(10004, "AutodetekcjaCTRLD1"),
    C(10015, "Opcje1"),
    C(10016, "OdczytyF21"),
    C(10017, "OscyloskopyF31"),
    C(10018, "ParametryF41"),
    C(10019, "ZaawansowaneF51"),
    C(10020, "AutoadaptacjaF61"),
    C(10021, "Mapa1"),
    C(10022, "MapaInj1"),
    C(10023, "Fabr1"),
    C(10024, "DiagnosytkaWtryskiwaczy1"),
    C(10025, "Odczytkonfiguracji1"),
    C(10030, "Komenda1"),
    C(10031, "PrzecznaBenzyn1"),
    C(10032, "PrzecznaAutomat1"),
    C(10033, "PrzecznaLPG1"),
    C(10034, "OdczytajKodyBdw1"),
    C(10035, "KasujKodyBdw1"),
    C(10040, "ResetSystemu1"),
    C(10041, "OdczytajCzasPracy1"),
    C(10042, "OdczytajDaneSamochodu1"),
    C(10043, "ZapiszDaneAuta1"),
    C(10044, "ResetSystemu2"),
    C(10050, "Rozdzielczo1"),
    C(10060, "Jzyk1"),
    C(10061, "Angielski1"),
    C(10062, "Niemiecki1"),
    C(10063, "Polski1"),
    C(10064, "Rosyjski1"),
    C(10065, "Litewski1"),
    C(10066, "Wloski1"),
    C(10067, "Serbski1"),
    C(10068, "Chorwacki1"),
    C(10070, "Pomoc1"),
    C(10071, "Help1"),
    C(10072, "OProgramie1"),
    C(10073, "SchematMontaowy1"),
    // Readings page and status panel.
    Tab(PageId::Readings),
    {10101, 10101, GaugeTitle, M, "Ab270MeterRPM"},
    {10102, 10102, GaugeTitle, M, "ManometrPsys"},
    {10103, 10103, GaugeUnit, M, "ManometrPsys"},
    C(10104, "LabelPoziomLPG"),
    C(10105, "LabelOdczytyTempRTemp"),
    C(10106, "LabelSonda1"),
    C(10107, "LabelSonda2"),
    C(10108, "LabelOdczytyTempLPGTemp"),
    C(10109, "LabelRPM"),
    C(10110, "LabelCisnienie"),
    C(10111, "LabelInBenz"),
    C(10112, "LabelTLpg"),
    C(10113, "LabelKorekta"),
    C(10114, "LabelStatus"),
    Msg(10114, "MsgErrorReportHeading"),
    C(10115, "EditStatus"),
    C(10116, "AbLEDError"),
    {10117, 10117, ButtonText, M, "ButtonBenzyna"},
    {10118, 10118, ButtonText, M, "ButtonAutomat"},
    {10119, 10119, ButtonText, M, "ButtonLPG"},
    C(10120, "GroupBoxInjBenz"),
    C(10121, "GroupBoxOdczytyLPGInj"),
    Msg(10122, "MsgFuelButtonPetrol"),
    Msg(10123, "MsgFuelButtonGas"),
    C(10124, "LabelTG"),
    C(10125, "LabelTR"),
    // Oscilloscope page.
    Tab(PageId::Oscilloscope),
    C(10201, "GroupBoxOscyloskopInjBenz"),
    C(10202, "GroupBoxOscyloskopInjLPG"),
    C(10203, "GroupBox3"),
    E(10203, 10209, "ComboBoxOscyloskopParametry"),
    E(10211, 10218, "ComboBoxOscyloskopWtryskBenzynowy"),
    E(10220, 10227, "ComboBoxOscyloskopWtryskGazowy"),
    // Parameter pages: the fields' labels and list entries come from their rows (fieldTargets).
    Tab(PageId::Parameters),
    C(10302, "ButtonRodzajWtryskiwaczy"),
    C(10372, "ButtonSzkielkoDefiniuj"),
    C(10388, "ButtonTURBO"),
    C(10470, "MapyButton"),
    C(10471, "PoprawkiButton"),
    Tab(PageId::AdvancedParameters),
    // Auto-adaptation page.
    Tab(PageId::Adaptation),
    Msg(10501, "MsgAdaptLoadHint"),
    Msg(10502, "MsgAdaptPedal"),
    Msg(10503, "MsgAdaptHoldRpm"),
    Msg(10504, "MsgAdaptDone"),
    Msg(10505, "MsgAdaptSwitchToPetrol"),
    Msg(10506, "MsgAdaptSwitchToGas"),
    {10510, 10510, GaugeTitle, M, "ObrotomierzAd"},
    C(10511, "LabelPostepAd"),
    Msg(10512, "MsgAdaptStart"),
    Msg(10513, "MsgAdaptAbort"),
    C(10515, "Label1AD"),
    C(10516, "Label2AD"),
    C(10517, "Label3AD"),
    C(10518, "Label4AD"),
    C(10519, "Label5AD"),
    C(10520, "Label6AD"),
    C(10521, "Label7AD"),
    C(10522, "Label8AD"),
    Msg(10523, "MsgAdaptTempReached"),
    Msg(10524, "MsgAdaptRaiseRpm"),
    Msg(10525, "MsgAdaptWaitReducer"),
    // Map pages.
    C(10550, "ButtonEditPoints"),
    C(10551, "ButtonExitMap2"),
    C(10570, "LabelObciazenieMAP"),
    C(10571, "ButtonEditPP"),
    C(10572, "LabelMoB1"),
    C(10573, "LabelMoB2"),
    C(10574, "LabelMoB3"),
    C(10575, "LabelMoMap"),
    C(10576, "LabelSoBMap"),
    C(10577, "LabelDoBMap"),
    C(10578, "LabelMXoBMap"),
    C(10579, "LabelInfoMAP"),
    C(10580, "ButtonEXITMap1"),
    // Injector diagnostics page.
    Tab(PageId::InjectorDiagnostics),
    Msg(10601, "MsgInjectorOn"),
    Msg(10602, "MsgInjectorOff"),
    C(10603, "GroupBoxInjBenz_Diag"),
    C(10604, "GroupBoxOdczytyLPGInj_Diag"),
    C(10605, "ButtonExitDiag"),
    Msg(10606, "MsgInjectorsOffWarning"),
    Msg(10607, "MsgInjectorsOffContinue"),
    // Configuration report page.
    Tab(PageId::Report),
    C(10701, "ButtonKonfiguracja"),
    C(10702, "ButtonKopiujDoSchowka"),
    C(10703, "ButtonDrukuj"),
    // Dialogs.
    C(10800, "TForm5", "Label1"),
    C(10801, "TForm5", "GroupBoxDaneMont"),
    C(10802, "TForm5", "Label10"),
    C(10803, "TForm5", "Label11"),
    C(10804, "TForm5", "Label6"),
    C(10805, "TForm5", "Label18"),
    E(10806, 10809, "TForm5", "ComboBox2"),
    C(10810, "TForm5", "LabelRok"),
    C(10811, "TForm5", "Label4"),
    C(10812, "TForm5", "Label5"),
    C(10813, "TForm5", "Label3"),
    C(10814, "TForm5", "Label7"),
    C(10815, "TForm5", "Label9"),
    C(10816, "TForm5", "Label2"),
    C(10817, "TForm5", "ButOK"),
    C(10818, "TForm5", "ButCancel"),
    Title(10820, "TForm5"),
    Title(10850, "TForm6"),
    C(10851, "TForm6", "Label1"),
    Title(10860, "TForm7"),
    C(10861, "TForm7", "Label1"),
    C(10870, "TForm8", "Label1"),
    C(10871, "TForm8", "LabelRPM"),
    C(10872, "TForm8", "Button1"),
    C(10873, "TForm8", "Button2"),
    C(10874, "TForm8", "Button3"),
    C(10875, "TForm8", "Button4"),
    C(10876, "TForm8", "BitBtnMapModZapis"),
    C(10877, "TForm8", "BitBtnMapMod"),
    Title(10890, "TForm9"),
    C(10891, "TForm9", "SpeedButton1"),
    C(10892, "TForm9", "SpeedButton2"),
    Title(10900, "TForm10"),
    C(10901, "TForm10", "LabelMaxInjTime"),
    C(10902, "TForm10", "LabelMinimalnyCzasWtrysku"),
    C(10903, "TForm10", "LabelPelneOtwarcie"),
    C(10904, "TForm10", "LabelProcentowePodtrzymanie"),
    C(10905, "TForm10", "LabelOpoznienieWtryskiwaczy"),
    C(10906, "TForm10", "BitBtn1"),
    C(10907, "TForm10", "BitBtn2"),
    C(10910, "TForm11", "Label1"),
    C(10911, "TForm11", "GroupBoxPoprawka2"),
    C(10912, "TForm11", "CheckBox1"),
    C(10913, "TForm11", "CheckBox2"),
    C(10914, "TForm11", "CheckBox3"),
    C(10915, "TForm11", "CheckBox4"),
    C(10916, "TForm11", "CheckBox5"),
    C(10917, "TForm11", "CheckBox6"),
    C(10918, "TForm11", "CheckBox7"),
    C(10919, "TForm11", "CheckBox8"),
    C(10920, "TForm11", "LabelDodPrzesuniecie"),
    C(10921, "TForm11", "ButtonPrzesuniecie2"),
    C(10922, "TForm11", "BitBtn1"),
    C(10930, "TForm12", "GroupBox4"),
    C(10931, "TForm12", "Label17"),
    C(10932, "TForm12", "Label12"),
    C(10933, "TForm12", "Label16"),
    E(10934, 10935, "TForm12", "ComboBoxSzkloRosMal"),
    C(10936, "TForm12", "Button10"),
    C(10937, "TForm12", "BitBtn1"),
    // Parameter descriptions: those of the fields come from their rows (fieldTargets).
    Msg(11043, "MsgDescHint"),
    // Messages and remaining captions.
    Msg(12000, "MsgFileError"),
    Msg(12001, "MsgResetQuestion"),
    Msg(12002, "MsgResetCaption"),
    Msg(12003, "MsgAutoconnectQuestion"),
    Msg(12050, "MsgErrorShort"),
    Msg(12051, "MsgNoErrorsShort"),
    Msg(12052, "MsgComError"),
    Msg(12053, "MsgEcuError"),
    Msg(12054, "MsgErrorsPresent"),
    Msg(12055, "MsgStoredErrorsHeading"),
    Msg(12056, "MsgNoErrors"),
    Msg(12057, "MsgError1"),
    Msg(12058, "MsgError2"),
    Msg(12059, "MsgError3"),
    Msg(12060, "MsgError4"),
    Msg(12061, "MsgError5"),
    Msg(12062, "MsgError6"),
    Msg(12063, "MsgError7"),
    Msg(12064, "MsgError8"),
    Msg(12065, "MsgError9"),
    Msg(12066, "MsgError10"),
    Msg(12080, "MsgWorkPetrolTime"),
    Msg(12081, "MsgWorkDays"),
    Msg(12082, "MsgWorkHours"),
    Msg(12083, "MsgWorkMinutes"),
    Msg(12084, "MsgWorkSeconds"),
    Msg(12085, "MsgWorkGasPercent"),
    Msg(12086, "MsgWorkPetrolPercent"),
    Msg(12100, "MsgReportHardware"),
    Msg(12101, "MsgReportVersion"),
    Msg(12102, "MsgReportCarData"),
    Msg(12103, "MsgReportExtra"),
    C(12104, "Label5"),
    C(12105, "Label7"),
    C(12106, "Label6"),
    C(12107, "Label8"),
    C(12300, "TForm13", "LabLaczenie"),
    C(12350, "TForm15", "LabelDoladowanieUstal"),
    C(12351, "TForm15", "ButtonTURBO"),
    C(12352, "TForm15", "ButAnuluj"),
    Msg(13000, "MsgNone"),
    Msg(13001, "MsgNoData"),
    Msg(13002, "MsgCarDataNotSavedQuestion"),
    Msg(13003, "MsgSaveCarDataCaption"),
    Msg(13004, "MsgFuelGas"),
    Msg(13005, "MsgFuelPetrol"),
    Msg(13006, "MsgSaveParamsQuestion"),
    Msg(13007, "MsgSaveParamsCaption"),
    Msg(13008, "MsgNotProgrammedQuestion"),
    Msg(13009, "MsgNotProgrammedCaption"),
    Msg(13010, "MsgAutodetectCaption"),
    C(13011, "ButtonDyszki"),
    Msg(13012, "MsgRecommendedNozzles"),
    Msg(13013, "MsgLeaveAdaptQuestion"),

    // The program's own captions: the datalog menu, tool bars and replay bar.
    C(14000, "Datalog1"),
    C(14001, "NagrywajDatalog1"),
    C(14002, "NagrywajDatalogDoPliku1"),
    C(14003, "OdtworzDatalog1"),
    C(14004, "ZamknijDatalog1"),
    C(14005, "ToolBarDatalog"),
    C(14006, "ReplayBar"),
    C(14007, "ButtonReplayPlay"),
    C(14008, "ButtonReplayPause"),
    C(14009, "ButtonReplayStep"),
    C(14010, "LabelReplayPosition"),
    C(14011, "LabelReplaySpeed"),
    C(14012, "ButtonReplayClose"),
    // Menus, page groups and labels.
    C(14020, "Dodatki1"),
    C(14021, "Odczytajparametrybezwlstero1"),
    C(14022, "Edycja1"),
    C(14023, "OstatniePliki1"),
    C(14024, "PrzywrocOdczyt1"),
    C(14030, "GroupBoxPar1"),
    C(14031, "GroupBoxPar2"),
    C(14032, "GroupBoxZPar1"),
    C(14033, "GroupBoxZPar2"),
    C(14040, "GroupBoxAd"),
    C(14041, "GroupObrotomierzAd"),
    C(14042, "LabelObrotomierzAd"),
    C(14050, "LabelKanal"),
    C(14060, "LabelMapAxes"),
    Title(14070, "TForm13"),
    C(14071, "TForm13", "ZamknijBtn"),
    C(14080, "GroupBoxWylaczenie"),
    // The factory page (its fields keep values for the installation dialogs and the report).
    C(14200, "GroupBoxDaneSterownika"),
    C(14201, "GroupBoxSzkielko"),
    E(14202, 14203, "ComboBoxSzkloRosMal"),
    C(14204, "ButtonSzkielko"),
    C(14205, "LabelRez34"),
    C(14206, "LabelSzkloR"),
    C(14207, "GroupBoxPoprawka"),
    C(14208, "LabelDodPrzesuniecie"),
    C(14209, "ButtonPrzesuniecie2"),
    C(14210, "CheckBox1"),
    C(14211, "CheckBox2"),
    C(14212, "CheckBox3"),
    C(14213, "CheckBox4"),
    C(14214, "CheckBox5"),
    C(14215, "CheckBox6"),
    C(14216, "CheckBox7"),
    C(14217, "CheckBox8"),
    C(14218, "ButtonMulti"),
    Tab(PageId::Factory),
    // The map pages and dialogs, the reserve levels dialog.
    C(14220, "CheckBoxMapaCieplna"),
    Tab(PageId::InjectionMap),
    C(14232, "TForm12", "LabelPoziomy"),
    C(14233, "TForm12", "LabelPoziom5"),
    Title(14234, "TForm8"),
    // The program's own messages.
    Own(14100, "MsgDatalogTitle"),
    Own(14101, "MsgDatalogRecordShort"),
    Own(14102, "MsgDatalogRecordTip"),
    Own(14103, "MsgDatalogSaveTitle"),
    Own(14104, "MsgDatalogReplayBlocks"),
    Own(14105, "MsgDatalogIdle"),
    Own(14106, "MsgDatalogSaved"),
    Own(14107, "MsgDatalogRecording"),
    Own(14108, "MsgDatalogCannotCreate"),
    Own(14109, "MsgDatalogRecordingFailed"),
    Own(14110, "MsgDatalogOpenTitle"),
    Own(14111, "MsgDatalogAllFiles"),
    Own(14112, "MsgDatalogCannotReplay"),
    Own(14120, "MsgIncompleteReadTitle"),
    Own(14121, "MsgIncompleteReadText"),
    Own(14122, "MsgIncompleteReadMore"),
    Own(14123, "MsgIncompleteReadAdvice"),
    Own(14130, "MsgPrintCannotStart"),
    Own(14140, "MsgConnectionPortClosed"),
    Own(14141, "MsgConnectionNoController"),
    Own(14142, "MsgConnectionAnswering"),
    Own(14143, "MsgConnectionNotAnswering"),
    Own(14144, "MsgConnectionTip"),
    Own(14150, "MsgUndo"),
    Own(14151, "MsgRedo"),
    Own(14152, "MsgUndone"),
    Own(14153, "MsgRedone"),
    Own(14154, "MsgUndoFailedTitle"),
    Own(14155, "MsgRedoFailedTitle"),
    Own(14156, "MsgEditNotConfirmed"),
    Own(14157, "MsgRevertToLastReadName"),
    Own(14160, "MsgAboutTitle"),
    Own(14161, "MsgParametersRead"),
    Own(14162, "MsgParametersReadIncomplete"),
    Own(14163, "MsgFactoryResetDone"),
    Own(14164, "MsgReplayStarted"),
    Own(14165, "MsgFactoryResetExplanation"),
    Own(14166, "MsgFactoryResetSaveFirst"),
    Own(14167, "MsgErrorCodesCleared"),
    Own(14168, "MsgErrorCodesNotCleared"),
    Own(14170, "MsgParametersSaved"),
    Own(14171, "MsgParametersWrittenFromFile"),
    Own(14172, "MsgParametersViewedFromFile"),
    Own(14173, "MsgSaveUnconfirmedQuestion"),
    Own(14270, "MsgAboutDescription"),
    Own(14271, "MsgAboutVersion"),
    Own(14272, "MsgAboutBuild"),
    Own(14273, "MsgAboutCopyright"),
    Own(14274, "MsgAboutWorkingFolder"),
    Own(14275, "MsgAboutDataFolders"),
    Own(14276, "MsgAboutSettings"),
    Own(14277, "MsgNoSuchFile"),
    Own(14278, "MsgUnknownFileKind"),
    Own(14279, "MsgPrintNotRegularFile"),
    Own(14280, "MsgUnknownError"),
    Own(14281, "MsgMenuPortNoDevice"),
    Own(14282, "MsgMenuRevertTip"),
    Own(14283, "MsgDatalogCannotRecord"),
    Own(14284, "MsgReadCheckStatus"),
    Own(14285, "MsgPortNotFound"),
    Own(14286, "MsgPortBusy"),
    Own(14287, "MsgPortPermissionDenied"),
    Own(14288, "MsgPortNotSerial"),
    Own(14289, "MsgPortCannotOpen"),
    Own(14900, "MsgConnectionCablePulled"),
    Own(14901, "MsgCableBackSameController"),
    Own(14902, "MsgCableBackOtherController"),
    Own(14903, "MsgAdapterPluggedIn"),
    Own(14904, "MsgPortHeldByModemManager"),
    Own(14905, "MsgPortHeldByBrltty"),
    Own(14906, "MsgPortHeldByProgram"),
    Own(14221, "MsgHeatMapTip"),
    Own(14222, "MsgPasteTitle"),
    Own(14223, "MsgPasteFailed"),
    Own(14224, "MsgPasteUnconfirmed"),
    Own(14225, "MsgPasteDone"),
    Own(14226, "MsgPasteLimited"),
    Own(14227, "MsgPasteClipped"),
    Own(14228, "MsgPasteNotWhole"),
    Own(14229, "MsgPasteRaggedRows"),
    Own(14230, "MsgPasteNoCells"),
    Own(14235, "MsgMapKindLoadTip"),
    Own(14236, "MsgMapKindLoadRpmTip"),
    Own(14240, "MsgTipEngineSpeed"),
    Own(14241, "MsgTipGasPressure"),
    Own(14242, "MsgTipGasTemperature"),
    Own(14243, "MsgTipReducerTemperature"),
    Own(14244, "MsgTipPetrolInjection"),
    Own(14245, "MsgTipGasInjection"),
    Own(14246, "MsgTipCorrection"),
    Own(14247, "MsgTipStatus"),
    Own(14248, "MsgTipLambda1"),
    Own(14249, "MsgTipLambda2"),
    Own(14250, "MsgTipTankLevel"),
    Own(14251, "MsgTipErrorLamp"),
    Own(14252, "MsgTipProgress"),
    Own(14253, "MsgTipPetrolTimes"),
    Own(14254, "MsgTipGasTimes"),
    Own(14300, "MsgAdaptNoPetrolLoad"),
    Own(14301, "MsgAdaptNoGasLoad"),
    Own(14302, "MsgAdaptUnprogrammed"),
    Own(14303, "MsgAdaptControllerSilent"),
    Own(14304, "MsgAdaptWriteFailed"),
    Own(14305, "MsgAdaptFuelUnknown"),
    Own(14306, "MsgAdaptOnGas"),
    Own(14307, "MsgAdaptOnPetrol"),
    Own(14320, "MsgItemWorkingTime"),
    Own(14321, "MsgItemProgrammedMarker"),
    Own(14322, "MsgItemParameterNumber"),
    Own(14323, "MsgItemParameter"),
    Own(14324, "MsgItemAxisRpm"),
    Own(14325, "MsgItemAxisTime"),
    Own(14326, "MsgItemMapCell"),
    Own(14327, "MsgItemBand"),
    Own(14328, "MsgItemSerialNumber"),
    Own(14329, "MsgItemCarData"),
    Own(14330, "MsgChangeWord"),
    Own(14331, "MsgChangeAxisPoint"),
    Own(14332, "MsgChangeMapCell"),
    Own(14333, "MsgChangeBand"),
    // The oscilloscope's pause and cursor.
    C(14500, "ButtonOscyloskopPauza"),
    C(14501, "LabelOscyloskopKursor"),
    Own(14510, "MsgTracePauseTip"),
    Own(14511, "MsgTraceCursorHint"),
    Own(14512, "MsgTraceRpmUnit"),
    Own(14520, "MsgCarRecordChangeName"),
    // The Workshop window: its menu item and texts.
    C(14600, "Warsztat1"),
    Own(14601, "MsgWorkshopTitle"),
    Own(14602, "MsgWorkshopSearchLabel"),
    Own(14603, "MsgWorkshopSearch"),
    Own(14604, "MsgWorkshopResultsLabel"),
    Own(14605, "MsgWorkshopTimelineLabel"),
    Own(14606, "MsgWorkshopDiffLabel"),
    Own(14607, "MsgWorkshopView"),
    Own(14608, "MsgWorkshopCompare"),
    Own(14609, "MsgWorkshopCompareController"),
    Own(14610, "MsgWorkshopRestore"),
    Own(14611, "MsgWorkshopExport"),
    Own(14612, "MsgWorkshopImport"),
    Own(14613, "MsgWorkshopClose"),
    Own(14614, "MsgWorkshopColumnTime"),
    Own(14615, "MsgWorkshopColumnEvent"),
    Own(14616, "MsgWorkshopColumnConfirmed"),
    Own(14617, "MsgWorkshopColumnChanged"),
    Own(14618, "MsgWorkshopYes"),
    Own(14619, "MsgWorkshopNo"),
    Own(14620, "MsgWorkshopCar"),
    Own(14621, "MsgWorkshopController"),
    Own(14622, "MsgWorkshopUnavailable"),
    Own(14623, "MsgWorkshopNothingFound"),
    Own(14624, "MsgWorkshopNoImage"),
    Own(14625, "MsgWorkshopSelectToCompare"),
    Own(14626, "MsgWorkshopNoDifferences"),
    Own(14627, "MsgWorkshopDifferenceCount"),
    Own(14628, "MsgWorkshopNoController"),
    Own(14629, "MsgWorkshopRestoreQuestion"),
    Own(14630, "MsgWorkshopRestoreTitle"),
    Own(14631, "MsgWorkshopRestoreConfirmed"),
    Own(14632, "MsgWorkshopRestoreNotConfirmed"),
    Own(14633, "MsgWorkshopRestoreFailed"),
    Own(14634, "MsgWorkshopExportTitle"),
    Own(14635, "MsgWorkshopExported"),
    Own(14636, "MsgWorkshopExportFailed"),
    Own(14637, "MsgWorkshopImportTitle"),
    Own(14638, "MsgWorkshopImporting"),
    Own(14639, "MsgWorkshopImported"),
    Own(14640, "MsgWorkshopViewed"),
    Own(14641, "MsgWorkshopCancel"),
    Own(14642, "MsgWorkshopNoFolder"),
    Own(14643, "MsgWorkshopAllEvents"),
    Own(14650, "MsgWorkshopKindRead"),
    Own(14651, "MsgWorkshopKindFileWrite"),
    Own(14652, "MsgWorkshopKindParameterEdit"),
    Own(14653, "MsgWorkshopKindMapEdit"),
    Own(14654, "MsgWorkshopKindFactoryReset"),
    Own(14655, "MsgWorkshopKindCalibration"),
    Own(14656, "MsgWorkshopKindRestore"),
    Own(14657, "MsgWorkshopKindReport"),
    Own(14658, "MsgWorkshopKindErrorsRead"),
    Own(14659, "MsgWorkshopKindErrorsCleared"),
    Own(14660, "MsgWorkshopKindDatalogRecorded"),
    Own(14661, "MsgWorkshopKindDatalogOpened"),
    Own(14662, "MsgWorkshopKindImport"),
    Own(14870, "MsgWorkshopProblemNoFolder"),
    Own(14871, "MsgWorkshopProblemNotRegular"),
    Own(14872, "MsgWorkshopProblemCannotOpen"),
    Own(14873, "MsgWorkshopProblemDamaged"),
    Own(14874, "MsgWorkshopProblemForeign"),
    Own(14875, "MsgWorkshopProblemNewer"),
    Own(14876, "MsgWorkshopProblemReadOnly"),
    Own(14877, "MsgWorkshopProblemBusy"),
    Own(14878, "MsgWorkshopProblemDiskFull"),
    Own(14879, "MsgWorkshopProblemFailed"),
    Own(14880, "MsgWorkshopWaitingRecorded"),
    Own(14881, "MsgUnitRpm"),
    Own(14882, "MsgChangesAndMore"),
    Own(14884, "MsgWorkshopReadBackOk"),
    Own(14885, "MsgWorkshopSavedNoReadBack"),
    Own(14886, "MsgWorkshopReadBackFailed"),
    Own(14887, "MsgWorkshopReadIncomplete"),
    Own(14888, "MsgWorkshopSummaryRead"),
    Own(14889, "MsgWorkshopSummaryReadUnanswered"),
    Own(14890, "MsgWorkshopSummaryNothingChanged"),
    Own(14891, "MsgWorkshopSummaryNothingReadBack"),
    Own(14892, "MsgWorkshopSummaryErrorsCleared"),
    Own(14893, "MsgWorkshopSummaryReport"),
    Own(14894, "MsgWorkshopBefore"),
    Own(14895, "MsgWorkshopAfter"),
    Own(14896, "MsgWorkshopControllerNow"),
    Own(14897, "MsgWorkshopRestoreUnconfirmed"),
    Own(14920, "MsgWorkshopServerLabel"),
    Own(14921, "MsgWorkshopServerSet"),
    Own(14922, "MsgWorkshopServerPassword"),
    Own(14923, "MsgWorkshopServerSaved"),
    Own(14924, "MsgWorkshopServerNotSaved"),
    Own(14925, "MsgWorkshopSharing"),
    Own(14926, "MsgWorkshopSharingLocal"),
    Own(14927, "MsgWorkshopSharingAllSent"),
    Own(14928, "MsgWorkshopSharingWaiting"),
    Own(14929, "MsgWorkshopSharingUnreachable"),
    Own(14930, "MsgWorkshopSharingRefused"),
    Own(14931, "MsgWorkshopSharingInsecure"),
    Own(14932, "MsgWorkshopSharingNotSetUp"),
    Own(14933, "MsgWorkshopSharingNoPermission"),
    Own(14934, "MsgWorkshopSharingFailed"),
    Own(14935, "MsgWorkshopOtherPcWrote"),
};

// What the language files set on the parameter fields: each label's caption, each list entry that
// has a key, and each description.
void fieldTargets(std::vector<LanguageTarget> &targets) {
    // Appends in field order and does not sort; expand does that afterwards and so places these
    // targets among the table's rows. A field without any key adds nothing.
    for (const params::TParameterField &field : params::ParameterFields()) {
        // Key 0 means that the label has no key. Without the test each such field would add a
        // target under key 0, and 0 would turn up in LanguageKeys as if it were a real key.
        if (field.LabelKey)
            targets.push_back({field.LabelKey, Caption, M, field.LabelName, 0});
        // The index counts all entries, with or without a key, because the target must name the
        // entry's real position. If a list had the keys 0, 10400 and 10401, entry 0 would be
        // skipped and the targets would name entries 1 and 2; counting only the keyed entries
        // would move both texts up by one. The entries are set on SystemName, whereas the label's
        // caption goes to LabelName.
        for (std::size_t i = 0; i < field.Entries.size(); ++i)
            if (const int key = field.Entries[i].LanguageKey)
                targets.push_back({key, Entry, M, field.SystemName, static_cast<int>(i)});
        // A field may have no description, so this is tested before it is dereferenced. The key is
        // not kept in the field: it comes from the message's default record, where 0 again means
        // none. The resulting target carries the name of the message, not that of an object of the
        // field.
        if (field.Description)
            if (const int key = text::MessageDefault(*field.Description).languageKey)
                targets.push_back({key, Message, M, text::MessageKeyName(*field.Description), 0});
    }
}

// Builds the whole list from the table first and the parameter fields second. That order still
// shows in the result for targets that share a key.
std::vector<LanguageTarget> expand() {
    std::vector<LanguageTarget> targets;
    // The inner loop gives each key of a run its own target. In the row 10211 to 10218, key 10213
    // becomes entry 0 + (10213 - 10211) = 2. A row with a single key passes once and keeps its
    // entry as written.
    for (const Row &r : kRows)
        for (int key = r.first; key <= r.last; ++key)
            targets.push_back({key, r.kind, r.form, r.name, r.entry + (key - r.first)});
    // Has to come before the sort. Targets appended later would stand out of order at the end,
    // where the binary search in TargetsOfKey could miss them and LanguageKeys could list their
    // keys a second time.
    fieldTargets(targets);
    // Stable, so targets with the same key stay in the order they were added: table rows by their
    // place, then parameter fields. For 10114, LabelStatus stays ahead of MsgErrorReportHeading;
    // std::sort would be free to swap them.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const LanguageTarget &a, const LanguageTarget &b) { return a.key < b.key; });
    return targets;
}

// The functions below all go through here, so the spans and copies they give out come from one
// vector. It is const and never resized, so references into it stay valid until static objects are
// destroyed at exit.
const std::vector<LanguageTarget> &allTargets() {
    // Initialised on the first call, and only once even if several threads arrive together. Later
    // calls just return the reference, so the cost of unrolling and sorting is paid a single time.
    static const std::vector<LanguageTarget> targets = expand();
    return targets;
}

} // namespace

// The span points into the shared vector and copies nothing. Targets come in ascending key order
// with those of one key side by side, so a caller can group them by key in one pass.
std::span<const LanguageTarget> LanguageTargets() {
    return allTargets();
}

// Gives the caller its own copy of the targets of one key, in the order the sort left them. An
// unknown key is no error: both ends of the range coincide and the result is empty.
std::vector<LanguageTarget> TargetsOfKey(int key) {
    const auto &all = allTargets();
    // A binary search, valid only because it compares by key exactly as the sort in expand does;
    // change one comparison and the other must follow. The probe needs nothing but its key, and
    // its kind, empty names and entry 0 are not looked at. For 10203 the range takes in both the
    // caption of GroupBox3 and the first entry of ComboBoxOscyloskopParametry.
    const auto range =
        std::equal_range(all.begin(), all.end(), LanguageTarget{key, Caption, {}, {}, 0},
                         [](const LanguageTarget &a, const LanguageTarget &b) { return a.key < b.key; });
    // The braces build the returned vector from the two iterators; range.second is one past the
    // last match and is not copied.
    return {range.first, range.second};
}

// Gives the distinct keys in ascending order, whether they come from the table or from a parameter
// field. It can be shorter than the target list, because a key with several targets counts once.
const std::vector<int> &LanguageKeys() {
    // The lambda is called on the spot, so the vector can be filled step by step and still be
    // const. It goes through allTargets, which means the sorted list is complete before the first
    // key is read, whichever public function is called first.
    static const std::vector<int> keys = [] {
        std::vector<int> k;
        // Comparing with the last key kept is enough to drop repeats, because equal keys are
        // neighbours in the sorted list: the targets of 10114 add it once. The test for an empty
        // vector comes first, since back() on an empty vector is undefined.
        for (const LanguageTarget &t : allTargets())
            if (k.empty() || k.back() != t.key)
                k.push_back(t.key);
        return k;
    }();
    // Returned by reference to the static vector, so repeated calls neither copy nor rebuild it.
    return keys;
}

} // namespace orventa::locale
