/*
 * Keeps a fixed table of default messages and a changeable copy of their texts. Each row joins a
 * name, a text, a language key and a length limit, and the row's position is its MessageKey. A
 * name or language key can be turned into a MessageKey, ReplaceMessage stores a new text under it,
 * and MessageText then returns that text. ProgramMessages gives the one table shared by its
 * callers, and RestoreDefaults takes a table back to the fixed texts.
 */
#include "text/message_table.h"

namespace orventa::text {

namespace {

// The program title is composed once from "ORVENTA ® - " and the default version text.
constexpr std::array<TMessageDefault, MessageCount> kDefaults{{
    {"MsgVersion", "V 0.92 ", 0, 0},
    {"MsgResetQuestion", "Czy dokonać resetu ustawień?", 12001, 0},
    {"MsgResetCaption", "Reset Ustawień", 12002, 0},
    {"MsgParamFileExt", "secp", 0, 0},
    {"MsgProgramTitle", "ORVENTA ® - V 0.92 ", 0, 0},
    {"MsgAutoconnectQuestion", "ORVENTA ® - Połącz Automatycznie (Autodetekcja portu + łączenie) 'CTRL + D'",
     12003, 0},
    {"MsgNoConnection", "Brak połączenia", 0, 0},
    {"MsgDescHint", "Wybierz parametr aby zobaczyć jego opis.", 11043, 0},
    {"MsgDescInjectorType",
     "Wybór rodzaju wtryskiwacza gazowego. Możliwa jest własna definicja parametrów wtryskiwacza, jeśli nie "
     "występuje on w zestawieniu.",
     11000, 0},
    {"MsgDescIgnition",
     "Wybór układu zapłonowego. Należy tak dobrać układ zapłonowy, aby obrotomierz w programie pokazywał "
     "rzeczywiste obroty silnika.",
     11001, 0},
    {"MsgDescMaxGasInjection",
     "Maksymalny czas wtrysku gazowego. Maksymalny czas wtrysku gazu, jaki jest w stanie wygenerować "
     "sterownik, zazwyczaj wartość nie przekracza 35 ms.",
     11002, 0},
    {"MsgDescMinInjectorOpening",
     "Minimalne otwarcie wtryskiwacza gazowego. Najmniejszy czas, na który otwiera się wtryskiwacz gazowy - "
     "ma to znaczenie przy silnikach z przedwtryskiem. Wartosc zalezy od rodzaju zastosowanego wtryskiwacza.",
     11003, 0},
    {"MsgDescMinReducerTemp",
     "Minimalna Temperatura reduktora, przy której następuje przełączenie na gaz. Zalecana temperatura "
     "powyżej 30 stopni Celsjusza.",
     11004, 0},
    {"MsgDescSwitchRpm",
     "Próg obrotów silnika dla przejscia na zasilanie gazowe. Po przekroczeniu progu obrotów przełączenia "
     "załączona zostaje cewka na butli oraz reduktorze, a następnie wtryskiwacze gazowe. [obr/min]",
     11005, 0},
    {"MsgDescCommonCycles",
     "Wspólne cykle: Liczba wspólnych wtrysków benzyny + gazu w cyklach (nakładanie paliw). Ustaw taką "
     "wartość aby przejście z benzyny na gaz bylo nieodczuwalne (bez szarpnięcia) [cykle]",
     11006, 0},
    {"MsgDescCorrection",
     "Procentowa korekta czasu wtrysku gazu względem wtrysku benzyny. Optymalny zakres pracy od -10% do 40%. "
     "W przypadku korekty wykraczającej poza zalecany zakres należy zmienić średnicę dysz wtryskiwaczy. [%]",
     11007, 0},
    {"MsgDescIdleCorrection",
     "Bezpośrednia korekcja czasu wtrysku gazu na biegu jałowym oraz przy bardzo małym obciążeniu. Należy "
     "tak ustalić ten parametr aby czas wtrysku benzyny widoczny podczas zasilania gazem na wolnych obrotach "
     "był taki sam jak podczas zasilania benzyną. [ms]",
     11008, 0},
    {"MsgDescMaxRpmThreshold", "Próg obrotów dla funkcji maksymalne obroty silnika  [obr/min]", 11009, 0},
    {"MsgDescMaxRpmSwitch",
     "Włączenie/wyłączenie maksymalnych obrotów silnika dla pracy na gazie. Po przekroczeniu zadanego progu "
     "obrotów nastąpi przełączenie na zasilanie benzyną, a po spadku obrotów powrót na zasilanie gazem",
     11010, 0},
    {"MsgDescReserveSensor",
     "Wybierz z listy rodzaj sensora rezerwy lub dokonaj ręcznej konfiguracji zamiast po podłączeniu", 11011,
     0},
    {"MsgDescLevelRefresh",
     "Czas uaktualniania wskazania poziomu gazu na zbiorniku. W przypadku, gdy wskazanie poziomu ulega "
     "zmianie np. wchodzenia w zakręt należy zwiększyc czas [sek.]",
     11012, 0},
    {"MsgDescLambda1",
     "Rodzaj sondy lambda 1, jeśli jest podłączona - nie jest konieczne podłączanie sondy. Podłączenie sondy "
     "pozwala jednak na obserwacje prawidłości pracy instalacji",
     11013, 0},
    {"MsgDescLambda2",
     "Rodzaj sondy lambda 2, jeśli jest podłączona - nie jest konieczne podłączanie sondy. Podłączenie sondy "
     "pozwala jednak na obserwacje prawidłości pracy instalacji",
     11014, 0},
    {"MsgDescInjectionMap", "Umożliwia tworzenie mapy wtrysków", 11015, 0},
    {"MsgDescTurbo", "Ustawienie samochodu z turbiną.", 11016, 0},
    {"MsgDescVacuum",
     "System może pracować z podłączonym lub odłączonym podciśnieniem. Wybierz z listy czy podciśnienie jest "
     "podłączone czy odłączone.",
     11020, 0},
    {"MsgDescPetrolInjection", "Wybierz rodzaj wtrysku benzyny", 11021, 0},
    {"MsgDescPressureOff",
     "Ciśnienie gazu, poniżej którego następuje powrót do zasilania benzyną, jeśli jest podłączone "
     "podciśnienie z reduktora, należy ustawić je na lekkim obciążeniu. [bar]",
     11022, 0},
    {"MsgDescPetrolReturnDelay", "Opóźnienie powrotu do zasilania benzyną, po spadku ciśnienia gazu. [sek.]",
     11023, 0},
    {"MsgDescPressureBeep",
     "Ciśnienie gazu, poniżej którego włącza się sygnał dźwiękowy powiadamiający o kończącym się gazie w "
     "zbiorniku.",
     11024, 0},
    {"MsgDescInjectorWarmUp",
     "Włączenie rozgrzewania wtryskiwaczy powoduje załączenie wtryskiwaczy jeszcze przed załączeniem gazu "
     "(na sucho) i następuje jeśli temperatura reduktora jest niższa niż 5°C. [°C]",
     11025, 0},
    {"MsgDescWarmUpStrength",
     "Wybór natężenia i dlugości trwania impulsu rozgrzewającego. Małe: 20 sek. Duże - 40 sek. Bardzo duże - "
     "50 sek.",
     11026, 0},
    {"MsgDescGasOnDelay",
     "Czas od momentu załączenia wielozaworu na butli oraz Elektrozaworu na reduktorze do momentu załączenia "
     "wtrysków gazowych, może być użyty jako opóźnienie załączenia gazu. [sek.]",
     11027, 0},
    {"MsgDescInjectorDelay",
     "Czas opóźnienia załączenia wtrysku benzynowego do gazowego - typowo 2,00 ms. [ms]", 11030, 0},
    {"MsgDescGasInjectorControl", "Włączenie/wyłączenie parametrów sterowania wtryskami gazowymi.", 11031, 0},
    {"MsgDescPressureFilter",
     "Poziom filtrowania wizualizacji ciśnienia. Włącz jeśli wskazanie ciśnienia nie jest stabilne i ustaw "
     "taki poziom aby wskazanie ciśnienia było bez zakłóceń.",
     11032, 0},
    {"MsgDescAlgorithm",
     "Rodzaj algorytmu sterowania: 1. Przewidywanie sekwencji. 2. Sterowanie w czasie rzeczywistym.", 11033,
     0},
    {"MsgDescFullOpening", "Przez ten czas płynie maksymalny prąd przez wtryskiwacz gazowy, zazwyczaj 4ms.",
     11034, 0},
    {"MsgDescHoldCurrent", "Procentowy prąd podtrzymujący cewkę wtryskiwacza - typowo 35%.", 11035, 0},
    {"MsgDescSwitchMode",
     "Wybierz tryb przełączenia pomiędzy benzyną a gazem. Tryb rosnący - przełączenie nastąpi w momencie "
     "przekroczenia zadanego progu. Tryb Malejący - przełączenie nastąpi po przekroczeniu zadanego progu i "
     "spadku obrotów o zadaną deltę (domyślnie 200)",
     11036, 0},
    {"MsgDescGasTempCutoff",
     "Ustaw poziom temperatury gazu, poniżej którego nastąpi przełączenie na benzynę (zbyt zimny gaz).",
     11037, 0},
    {"MsgDescReducerTempCutoff",
     "Ustaw poziom temperatury reduktora, poniżej którego nastąpi przełączenie na benzynę (mrożenie "
     "reduktora)",
     11038, 0},
    {"MsgDescBuzzer", "Włącz/Wyłącz sygnał dźwiękowy (buzzer) dla zmiany zasilania benzyna-gaz", 11039, 0},
    {"MsgDescRpmSignalFilter",
     "Zwiększaj wartość jeśli wskazanie obrotów jest zakłócane aż do uzyskania stabilnego wskazania.", 11040,
     0},
    {"MsgDescPetrolSignalFilter",
     "Zwiększaj wartość jeśli wskazanie czasów pracy wtryskiwaczy benzynowych jest zakłócane aż do uzyskania "
     "stabilnego wskazania.",
     11041, 0},
    {"MsgDescRpmDelta", "Wielkość spadku obrotów dla przełączania benzynę-gaz w trybie malejącym.", 11042, 0},
    {"MsgAdaptLoadHint",
     "Włącz odbiorniki w aucie takie jak: nadmuch powietrza, światła - aby lekko obciążyć silnik. Następnie "
     "naciśnij przycisk START.",
     10501, 0},
    {"MsgAdaptSwitchToPetrol", "Przełącz na benzynę", 10505, 0},
    {"MsgAdaptWaitReducer", "Czekaj aż reduktor osiągnie 50 Stopni Celsjusza", 10525, 0},
    {"MsgAdaptSwitchToGas", "Przełącz na gaz", 10506, 0},
    {"MsgAdaptDone", "Autoadaptacja została zakończona", 10504, 0},
    {"MsgAdaptTempReached", "Osiągnięto temperaturę", 10523, 0},
    {"MsgAdaptPedal",
     "Wciskaj gwałtownie i puszczaj pedał gazu. Powtarzaj tą czynność aż do następnej komendy.", 10502, 0},
    {"MsgAdaptHoldRpm",
     "Ustaw obroty silnika pomiędzy 2500-2700 obr/min i nie zmieniaj obciążenia aż do zakończenia "
     "autoadaptacji",
     10503, 0},
    {"MsgAdaptRaiseRpm", "Proszę zwiększyć obroty powyżej 1500", 10524, 0},
    {"MsgAdaptStart", "START", 10512, 0},
    {"MsgAdaptAbort", "PRZERWIJ", 10513, 0},
    {"MsgInjectorOn", "Włączony", 10601, 0},
    {"MsgInjectorOff", "Wyłączony", 10602, 0},
    {"MsgInjectorsOffWarning", "Uwaga wtryskiwacz(e)", 10606, 0},
    {"MsgInjectorsOffContinue", "zostały wyłączone, kontynuować", 10607, 0},
    {"MsgWorkPetrolTime", "Czas pracy na benzynie:", 12080, 0},
    {"MsgWorkDays", "Doby:", 12081, 0},
    {"MsgWorkHours", "Godziny:", 12082, 0},
    {"MsgWorkMinutes", "Minuty:", 12083, 0},
    {"MsgWorkSeconds", "Sekundy:", 12084, 0},
    {"MsgWorkGasPercent", "Procentowy czas pracy na gazie:", 12085, 0},
    {"MsgWorkPetrolPercent", "Procentowy czas pracy na benzynie:", 12086, 0},
    {"MsgErrorShort", "Błąd", 12050, 49},
    {"MsgNoErrorsShort", "Sprawny", 12051, 49},
    {"MsgComError", "Com błąd", 12052, 49},
    {"MsgEcuError", "ECU błąd", 12053, 49},
    {"MsgErrorReportHeading", "Status", 10114, 0},
    {"MsgErrorsPresent", "Wystąpiły Błędy ! :", 12054, 99},
    {"MsgStoredErrorsHeading", "Stare Zapamiętane BŁĘDY:", 12055, 0},
    {"MsgNoErrors", "Brak Błędów", 12056, 49},
    {"MsgError1", "1: Za niskie cisnienie reduktora lub pusty zbiornik", 12057, 0},
    {"MsgError2", "2: Za wysokie cisnienie reduktora", 12058, 0},
    {"MsgError3", "3: Czujnik cisnienia zwarty do masy", 12059, 0},
    {"MsgError4", "4: Czujnik cisnienie odłączony lub wysokie cisnienie reduktora", 12060, 0},
    {"MsgError5", "5: Czujnik temp. reduktora zwarty", 12061, 0},
    {"MsgError6", "6: Czujnik temperatury reduktora rozwarty", 12062, 0},
    {"MsgError7", "7: Czujnik temperatury LPG zwarty", 12063, 0},
    {"MsgError8", "8: Czujnik temperatury LPG rozwarty", 12064, 0},
    {"MsgError9", "9: Zbyt niska temperatura gazu", 12065, 0},
    {"MsgError10", "10: Zbyt niska temperatura reduktora", 12066, 0},
    {"MsgNone", "Brak", 13000, 0},
    {"MsgNoData", "Brak Danej", 13001, 0},
    {"MsgCarDataNotSavedQuestion", "Nie Zapisano Danych Samochodu!!! Czy zrobić to teraz ??", 13002, 0},
    {"MsgSaveCarDataCaption", "Zapisz Dane Samochodu", 13003, 0},
    {"MsgFuelGas", "LPG", 13004, 0},
    {"MsgFuelPetrol", "BENZYNA", 13005, 0},
    {"MsgSaveParamsQuestion", "Czy zachować parametry w pliku??", 13006, 0},
    {"MsgSaveParamsCaption", "Zapis Parametrów", 13007, 0},
    {"MsgNotProgrammedQuestion", "Sterownik nie był wcześniej programowany, należy dokonać resetu!!", 13008,
     0},
    {"MsgNotProgrammedCaption", "Reset Pamięci sterownika", 13009, 0},
    {"MsgAutodetectCaption", "Autodetekcja", 13010, 0},
    {"MsgRecommendedNozzles", "Zalecane dysze wtryskiwaczy ", 13012, 0},
    {"MsgLeaveAdaptQuestion", "Wyjść z autoadaptacji ?", 13013, 0},
    {"MsgFuelButtonPetrol", "Benzyna", 10122, 0},
    {"MsgFuelButtonGas", "Gaz", 10123, 0},
    {"MsgReportHardware", "Konfiguracja sprzętowa:", 12100, 0},
    {"MsgReportVersion", "Wersja programu PC:", 12101, 0},
    {"MsgReportCarData", "Dane samochodu:", 12102, 0},
    {"MsgReportExtra", "Opis Dodatkowy:", 12103, 0},
    {"MsgFileError", "Nie można wykonać operacji na pliku", 12000, 0},
}};

// Rows are found by position alone, so their order has to match the enumeration. This check sits
// on the final row: a row added or dropped on one side only shifts it and stops the build. Two
// rows swapped further up leave it unmoved, so a new message goes at the same place in both lists.
static_assert(kDefaults[static_cast<std::size_t>(MessageKey::MsgFileError)].name == "MsgFileError");
// Pins the composed title. The version is written out in MsgVersion and again inside this text,
// each with a trailing space, so a new version means editing both rows and this line. The splash
// picture carries its own literal as well.
static_assert(kDefaults[static_cast<std::size_t>(MessageKey::MsgProgramTitle)].text == "ORVENTA ® - V 0.92 ");

// The lookups below index without a bounds check, so the key has to be one of the enumerated
// messages; check a number's range before casting it to MessageKey.
std::size_t indexOf(MessageKey key) {
    return static_cast<std::size_t>(key);
}

} // namespace

// Gives the built-in row, which ReplaceMessage does not touch, so the default wording stays
// available after a replacement. The reference holds for the whole run.
const TMessageDefault &MessageDefault(MessageKey key) {
    return kDefaults[indexOf(key)];
}

std::string_view MessageKeyName(MessageKey key) {
    return kDefaults[indexOf(key)].name;
}

// Searches for an exact, case-sensitive match: "MsgNone" is found, "msgnone" is not. Rows without
// a language key, such as MsgVersion, are found too, so a successful lookup does not mean that
// ReplaceMessage will accept the key.
std::optional<MessageKey> MessageKeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDefaults.size(); ++i) {
        if (kDefaults[i].name == name) {
            return static_cast<MessageKey>(i);
        }
    }
    return std::nullopt;
}

// The table is not sorted by language key, 12001 stands in the second row and 12000 in the last,
// hence the full search. 12050 gives MsgErrorShort; 13011 is carried by no row and gives nullopt.
std::optional<MessageKey> MessageKeyFromLanguageKey(int languageKey) {
    // Several rows carry 0 to mark a text with no language key. Without this test 0 would match
    // the first of them and return MsgVersion.
    if (languageKey == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kDefaults.size(); ++i) {
        if (kDefaults[i].languageKey == languageKey) {
            return static_cast<MessageKey>(i);
        }
    }
    return std::nullopt;
}

// Counts UTF-8 characters, not bytes, so that a limit does not split a Polish letter. "Błąd" has 4
// characters in 6 bytes: with a limit of 2 the loop counts 'B' and 'ł', meets the first byte of
// 'ą' at index 3 and returns the 3 bytes before it. With a limit of 4 the text comes back whole.
// The result is a view into the caller's buffer and lives no longer than that.
std::string_view CutToCharacters(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Later bytes of a UTF-8 sequence have the top bits 10. For 'ł', C5 82, the mask gives C0
        // and then 80, so just the first byte counts.
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!continuation) {
            // Tested before counting, so the cut falls in front of the first character too many
            // and the last kept one stays complete.
            if (chars == maxChars) {
                return text.substr(0, i);
            }
            ++chars;
        }
    }
    return text;
}

TMessageTable::TMessageTable() {
    RestoreDefaults();
}

// Returns a reference, not a copy. A later ReplaceMessage or RestoreDefaults changes the text
// behind it and can invalidate a pointer taken with c_str(), so copy the string if it has to
// outlast such a change.
const std::string &TMessageTable::MessageText(MessageKey key) const {
    return texts_[indexOf(key)];
}

// Cut is still a stored change; only Refused means that the old text stays. An empty text is
// accepted and blanks the message.
ReplaceOutcome TMessageTable::ReplaceMessage(MessageKey key, std::string_view text) {
    const TMessageDefault &entry = kDefaults[indexOf(key)];
    // Rows with language key 0, such as MsgParamFileExt and the program title, are fixed. The test
    // comes first so that a key found by name cannot change them either.
    if (entry.languageKey == 0) {
        return ReplaceOutcome::Refused;
    }
    // A capacity of 0 means no limit. Others count characters: a 60-character text for
    // MsgErrorShort is stored as its first 49 and reported as Cut, while one of exactly 49 is
    // reported as Replaced.
    if (entry.capacity != 0) {
        const std::string_view kept = CutToCharacters(text, entry.capacity);
        texts_[indexOf(key)].assign(kept);
        // Byte lengths are enough to compare here: kept is a prefix of text, so equal sizes mean
        // that nothing was dropped.
        return kept.size() == text.size() ? ReplaceOutcome::Replaced : ReplaceOutcome::Cut;
    }
    texts_[indexOf(key)].assign(text);
    return ReplaceOutcome::Replaced;
}

// Rewrites every row. Run it before applying another language: a message the new set does not
// cover would otherwise keep the previous language's words.
void TMessageTable::RestoreDefaults() {
    for (std::size_t i = 0; i < kDefaults.size(); ++i) {
        // Defaults are copied without the capacity test, so a default with a limit has to fit by
        // itself; "Wystąpiły Błędy ! :" has 19 characters against its 99.
        texts_[i].assign(kDefaults[i].text);
    }
}

TMessageTable &ProgramMessages() {
    // Created on the first call, and the language runs this initialisation once even if several
    // threads arrive together. Every caller gets the same object, so a replaced text is seen by
    // all; later reads and replacements are not ordered between threads by this.
    static TMessageTable table;
    return table;
}

} // namespace orventa::text
