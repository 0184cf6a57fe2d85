/*
 * Keeps the program's own messages in two layers: a constant table of Polish defaults and a
 * changeable copy of the texts that is handed out to callers. The position in the table ties
 * everything together, since a message's enum value is the index of both its default row and its
 * current text. A name is first turned into that enum value, which then serves to read or replace
 * the text. Replacing touches only the copy, so the defaults can be put back at any time. No call
 * has to come first, because the copy fills itself on first use.
 */
#include "locale/product_texts.h"

#include <array>

namespace orventa::locale {

namespace {

// Rows must stand in the order of the ProductMessage values, because the lookups below index by
// position and nothing here checks the match: MsgDatalogTitle is row 0, MsgDatalogRecordTip row 2.
// A row inserted in the middle shifts all later ones, so the enum has to change at the same place.
// One row more than ProductMessageCount fails to compile, but one too few compiles and leaves the
// last row blank. The keys ascend with gaps, so a key can't be used as an index. A translation has
// to keep the %1, %2 and %3 marks that its default carries.
constexpr std::array<TProductMessageDefault, ProductMessageCount> kDefaults{{
    {"MsgDatalogTitle", 14100, "Datalog"},
    {"MsgDatalogRecordShort", 14101, "Nagrywaj"},
    {"MsgDatalogRecordTip", 14102, "Nagrywaj datalog do folderu \"logi\" (Ctrl+R)"},
    {"MsgDatalogSaveTitle", 14103, "Nagrywaj datalog"},
    {"MsgDatalogReplayBlocks", 14104, "Datalog: odtwarzanie pliku, nagrywanie wyłączone"},
    {"MsgDatalogIdle", 14105, "Datalog: nie nagrywa"},
    {"MsgDatalogSaved", 14106, "Datalog: zapisano %1"},
    {"MsgDatalogRecording", 14107, "Nagrywanie %1, %2 ramek: %3"},
    {"MsgDatalogCannotCreate", 14108, "Nie można utworzyć folderu %1"},
    {"MsgDatalogRecordingFailed", 14109, "Nagrywanie datalogu przerwane: %1"},
    {"MsgDatalogOpenTitle", 14110, "Odtwórz datalog"},
    {"MsgDatalogAllFiles", 14111, "Wszystkie pliki"},
    {"MsgDatalogCannotReplay", 14112, "Nie można odtworzyć %1: %2"},
    {"MsgIncompleteReadTitle", 14120, "Odczyt niepełny"},
    {"MsgIncompleteReadText", 14121, "Sterownik nie odpowiedział przy odczycie:"},
    {"MsgIncompleteReadMore", 14122, "... (%1 więcej)"},
    {"MsgIncompleteReadAdvice", 14123,
     "Te pozycje zachowały poprzednie wartości; odczytaj parametry ponownie."},
    {"MsgPrintCannotStart", 14130, "Nie można rozpocząć drukowania."},
    {"MsgConnectionPortClosed", 14140, "%1: port zamknięty"},
    {"MsgConnectionNoController", 14141, "%1: brak sterownika"},
    {"MsgConnectionAnswering", 14142, "%1: sterownik odpowiada (sprzęt %2, program %3)"},
    {"MsgConnectionNotAnswering", 14143, "%1: sterownik nie odpowiada"},
    {"MsgConnectionTip", 14144, "Port i stan połączenia ze sterownikiem"},
    {"MsgUndo", 14150, "Cofnij"},
    {"MsgRedo", 14151, "Ponów"},
    {"MsgUndone", 14152, "Cofnięto: %1"},
    {"MsgRedone", 14153, "Przywrócono: %1"},
    {"MsgUndoFailedTitle", 14154, "Cofnięcie nieudane"},
    {"MsgRedoFailedTitle", 14155, "Ponowienie nieudane"},
    {"MsgEditNotConfirmed", 14156,
     "Sterownik nie potwierdził zapisu: %1. Zmiana \"%2\" pozostaje w historii jak przed próbą; sterownik "
     "może jednak mieć część wartości już zmienioną. Sprawdź połączenie i spróbuj ponownie albo odczytaj "
     "parametry."},
    {"MsgRevertToLastReadName", 14157, "powrót do ostatniego odczytu"},
    {"MsgAboutTitle", 14160, "O programie"},
    {"MsgParametersRead", 14161, "Odczytano parametry i mapy ze sterownika"},
    {"MsgParametersReadIncomplete", 14162, "Odczyt niepełny: %1 pozycji bez odpowiedzi"},
    {"MsgFactoryResetDone", 14163, "Przywrócono ustawienia fabryczne sterownika"},
    {"MsgReplayStarted", 14164, "Odtwarzanie datalogu %1"},
    {"MsgFactoryResetExplanation", 14165,
     "Wszystkie parametry i mapy sterownika wrócą do wartości fabrycznych; obecnych ustawień nie da się "
     "potem "
     "cofnąć. Możesz najpierw zapisać je do pliku parametrów."},
    {"MsgFactoryResetSaveFirst", 14166, "Zapisz plik i przywróć"},
    {"MsgErrorCodesCleared", 14167, "Wysłano polecenie skasowania kodów błędów"},
    {"MsgErrorCodesNotCleared", 14168, "Kody błędów nie skasowane: brak połączenia ze sterownikiem"},
    {"MsgParametersSaved", 14170, "Zapisano parametry do pliku"},
    {"MsgParametersWrittenFromFile", 14171, "Zapisano do sterownika parametry z pliku"},
    {"MsgParametersViewedFromFile", 14172, "Wczytano do podglądu parametry z pliku"},
    {"MsgTracePauseTip", 14510,
     "Zatrzymuje obraz przebiegów (Spacja); historia zapisuje się dalej. Na zatrzymanych przebiegach wskaż "
     "punkt myszą, aby odczytać czas i wartości."},
    {"MsgTraceCursorHint", 14511, "Zatrzymaj przebiegi (Spacja) i wskaż punkt myszą"},
    {"MsgTraceRpmUnit", 14512, "obr/min"},
    {"MsgCarRecordChangeName", 14520, "dane samochodu"},
    {"MsgWorkshopTitle", 14601, "Warsztat: historia samochodów i sterowników"},
    {"MsgWorkshopSearchLabel", 14602, "Szukaj (rejestracja, marka, nr seryjny):"},
    {"MsgWorkshopSearch", 14603, "Szukaj"},
    {"MsgWorkshopResultsLabel", 14604, "Samochody i sterowniki:"},
    {"MsgWorkshopTimelineLabel", 14605, "Historia:"},
    {"MsgWorkshopDiffLabel", 14606, "Różnice:"},
    {"MsgWorkshopView", 14607, "Pokaż w zakładkach"},
    {"MsgWorkshopCompare", 14608, "Porównaj"},
    {"MsgWorkshopCompareController", 14609, "Porównaj ze sterownikiem"},
    {"MsgWorkshopRestore", 14610, "Przywróć..."},
    {"MsgWorkshopExport", 14611, "Eksportuj .secp..."},
    {"MsgWorkshopImport", 14612, "Importuj folder..."},
    {"MsgWorkshopClose", 14613, "Zamknij"},
    {"MsgWorkshopColumnTime", 14614, "Czas"},
    {"MsgWorkshopColumnEvent", 14615, "Zdarzenie"},
    {"MsgWorkshopColumnConfirmed", 14616, "Potwierdzone"},
    {"MsgWorkshopColumnChanged", 14617, "Co się zmieniło"},
    {"MsgWorkshopYes", 14618, "tak"},
    {"MsgWorkshopNo", 14619, "NIE"},
    {"MsgWorkshopCar", 14620, "Samochód %1: %2 %3"},
    {"MsgWorkshopController", 14621, "Sterownik nr %1 (sprzęt %2, program %3)"},
    {"MsgWorkshopUnavailable", 14622,
     "Biblioteka warsztatu jest niedostępna: %1. Program działa dalej bez niej."},
    {"MsgWorkshopNothingFound", 14623, "Nic nie znaleziono"},
    {"MsgWorkshopNoImage", 14624, "Zdarzenie %1 nie zawiera obrazu parametrów."},
    {"MsgWorkshopSelectToCompare", 14625, "Zaznacz dwa zdarzenia albo jedno z obrazem przed i po zmianie."},
    {"MsgWorkshopNoDifferences", 14626, "Brak różnic."},
    {"MsgWorkshopDifferenceCount", 14627, "Różnice: %1"},
    {"MsgWorkshopNoController", 14628, "Brak odczytanego sterownika: połącz się i odczytaj parametry."},
    {"MsgWorkshopRestoreQuestion", 14629,
     "Zapisać do sterownika parametry i mapy zdarzenia %1 (%2)? Obecne ustawienia sterownika zostaną "
     "zastąpione."},
    {"MsgWorkshopRestoreTitle", 14630, "Przywróć"},
    {"MsgWorkshopRestoreConfirmed", 14631,
     "Zdarzenie %1 przywrócone: sterownik potwierdził wszystkie wartości."},
    {"MsgWorkshopRestoreNotConfirmed", 14632,
     "Zdarzenie %1 zapisane, ale NIE potwierdzone. Inne wartości w sterowniku: %2"},
    {"MsgWorkshopRestoreFailed", 14633,
     "Zdarzenie %1 nie zostało zapisane: brak połączenia ze sterownikiem."},
    {"MsgWorkshopExportTitle", 14634, "Eksportuj plik parametrów"},
    {"MsgWorkshopExported", 14635, "Zapisano %1"},
    {"MsgWorkshopExportFailed", 14636, "Nie można zapisać %1; nic nie zapisano."},
    {"MsgWorkshopImportTitle", 14637, "Importuj folder parametrów"},
    {"MsgWorkshopImporting", 14638, "Importowanie plików parametrów..."},
    {"MsgWorkshopImported", 14639,
     "Zaimportowano plików: %1; już w bibliotece: %2; nie są plikami parametrów: %3"},
    {"MsgWorkshopViewed", 14640, "Zdarzenie %1 pokazane w zakładkach (bez sterownika)"},
    {"MsgWorkshopCancel", 14641, "Anuluj"},
    {"MsgWorkshopNoFolder", 14642, "%1 nie jest folderem."},
    {"MsgWorkshopAllEvents", 14643, "Wszystkie zdarzenia (także importowane pliki)"},
    {"MsgWorkshopKindRead", 14650, "Odczyt"},
    {"MsgWorkshopKindFileWrite", 14651, "Zapis pliku"},
    {"MsgWorkshopKindParameterEdit", 14652, "Zmiana parametru"},
    {"MsgWorkshopKindMapEdit", 14653, "Zmiana mapy"},
    {"MsgWorkshopKindFactoryReset", 14654, "Ustawienia fabryczne"},
    {"MsgWorkshopKindCalibration", 14655, "Kalibracja"},
    {"MsgWorkshopKindRestore", 14656, "Przywrócenie"},
    {"MsgWorkshopKindReport", 14657, "Raport"},
    {"MsgWorkshopKindErrorsRead", 14658, "Odczyt kodów błędów"},
    {"MsgWorkshopKindErrorsCleared", 14659, "Skasowanie kodów błędów"},
    {"MsgWorkshopKindDatalogRecorded", 14660, "Nagranie datalogu"},
    {"MsgWorkshopKindDatalogOpened", 14661, "Otwarcie datalogu"},
    {"MsgWorkshopKindImport", 14662, "Import"},
}};

// Returns a reference to the one shared array, not a copy, so an assignment through it is what
// every later read sees.
std::array<std::string, ProductMessageCount> &current() {
    // A local static is built on the first call, which lets even another file's static initialiser
    // ask for a text and find it filled. The language makes that first construction safe between
    // threads; later reads and writes take no lock, so a replacement must not run alongside a
    // read.
    static std::array<std::string, ProductMessageCount> texts = [] {
        std::array<std::string, ProductMessageCount> t;
        // The strings start out empty, and slot i takes the text of row i, which keeps both arrays
        // on the same index.
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = std::string(kDefaults[i].polish);
        return t;
    }();
    return texts;
}

} // namespace

// Gives the built-in row, whatever has been replaced since. The index isn't range-checked, so the
// value must lie below ProductMessageCount. The row is constant static data, so the reference
// stays good for the whole run.
const TProductMessageDefault &ProductMessageDefault(ProductMessage message) {
    return kDefaults[static_cast<std::size_t>(message)];
}

// Compares names exactly, including case, and turns the row number into the enum value:
// "MsgDatalogRecordTip" matches at i = 2 and gives the message with value 2. If two rows shared a
// name, the first would win and the second could not be reached by name.
std::optional<ProductMessage> ProductMessageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDefaults.size(); ++i)
        if (kDefaults[i].name == name)
            return static_cast<ProductMessage>(i);
    // An unknown name is an ordinary result, which the caller has to test for before using the
    // value.
    return std::nullopt;
}

// The text comes back with its %1 marks still in place; filling them is left to the caller. The
// reference points into the shared array, so a later replacement or restore changes what it shows.
// A caller that needs the old wording, or keeps a pointer to its characters, must take a copy
// first.
const std::string &ProductMessageText(ProductMessage message) {
    return current()[static_cast<std::size_t>(message)];
}

// The new string is built in full before the old one is overwritten, so the text passed in may
// even be a view of the slot being replaced. An empty text is stored as it is and doesn't fall
// back to the default.
void ReplaceProductMessage(ProductMessage message, std::string_view text) {
    current()[static_cast<std::size_t>(message)] = std::string(text);
}

// Assigns into the existing slots instead of building a new array, so references given out earlier
// stay valid and show the Polish defaults again. Calling it before a new set of replacements keeps
// messages which that set lacks from staying in the previous wording.
void RestoreProductMessages() {
    for (std::size_t i = 0; i < kDefaults.size(); ++i)
        current()[i] = std::string(kDefaults[i].polish);
}

} // namespace orventa::locale
