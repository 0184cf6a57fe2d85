#include "locale/product_texts.h"

#include <array>

namespace orventa::locale {

namespace {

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
}};

std::array<std::string, ProductMessageCount> &current() {
    static std::array<std::string, ProductMessageCount> texts = [] {
        std::array<std::string, ProductMessageCount> t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = std::string(kDefaults[i].polish);
        return t;
    }();
    return texts;
}

} // namespace

const TProductMessageDefault &ProductMessageDefault(ProductMessage message) {
    return kDefaults[static_cast<std::size_t>(message)];
}

std::optional<ProductMessage> ProductMessageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDefaults.size(); ++i)
        if (kDefaults[i].name == name)
            return static_cast<ProductMessage>(i);
    return std::nullopt;
}

const std::string &ProductMessageText(ProductMessage message) {
    return current()[static_cast<std::size_t>(message)];
}

void ReplaceProductMessage(ProductMessage message, std::string_view text) {
    current()[static_cast<std::size_t>(message)] = std::string(text);
}

void RestoreProductMessages() {
    for (std::size_t i = 0; i < kDefaults.size(); ++i)
        current()[i] = std::string(kDefaults[i].polish);
}

} // namespace orventa::locale
