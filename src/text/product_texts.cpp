/*
 * Holds a fixed table of built-in Polish texts and a second, changeable table of the texts in use
 * now. The changeable one starts as a copy of the built-in texts on first use; replacing a message
 * writes to it, and restoring copies the built-in texts over it again. A message's enum value is
 * its index in both tables, which ties together lookup by message, lookup by name and replacement.
 * Texts with numbered places are filled in from the current table at the moment of the call, so a
 * replaced text takes effect the next time it is asked for.
 */
#include "text/product_texts.h"

#include <array>

namespace orventa::locale {

namespace {

// A row's position is the numeric value of its message, so a row added, moved or removed here
// needs the same change at the same place in the enum. Inserting one in the middle alone would
// shift every later message to its neighbour's text. Surplus rows do not compile, but missing rows
// do: the tail of the array is then value-initialised. The language keys are not in ascending
// order (14761 is followed by 14120), so a search by key cannot assume sorted rows. Long texts are
// adjacent literals joined without a gap, so the space at a split must stand inside one of them.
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
    {"MsgAnalysisMenu", 14700, "Analiza jazdy..."},
    {"MsgAnalysisTitle", 14701, "Analiza jazdy"},
    {"MsgAnalysisOpen", 14702, "Otwórz datalog..."},
    {"MsgAnalysisAdd", 14703, "Dodaj datalog..."},
    {"MsgAnalysisSecp", 14704, "Mapa z pliku parametrów..."},
    {"MsgAnalysisNoLog", 14705, "Otwórz datalog, aby zobaczyć, co jazda robiła w każdej komórce mapy."},
    {"MsgAnalysisReading", 14706, "Wczytywanie %1: %2%"},
    {"MsgAnalysisWorking", 14707, "Analiza: %1%"},
    {"MsgAnalysisSummary", 14708, "%1: %2 ramek, %3 s; w komórkach %4 ramek"},
    {"MsgAnalysisNoMap", 14709,
     "%1 nie zawiera mapy (datalog w wersji 1): komórki według mapy sterownika; inną wybierz z pliku "
     "parametrów."},
    {"MsgAnalysisSecpFailed", 14710, "Nie można odczytać pliku parametrów %1."},
    {"MsgAnalysisTabPlots", 14711, "Wykresy czasowe"},
    {"MsgAnalysisTabMap", 14712, "Mapa"},
    {"MsgAnalysisTabScatter", 14713, "Wykres X-Y"},
    {"MsgAnalysisTabHistogram", 14714, "Histogram"},
    {"MsgAnalysisTabWarnings", 14715, "Ostrzeżenia"},
    {"MsgAnalysisFilters", 14716, "Filtry"},
    {"MsgAnalysisFuel", 14717, "Paliwo:"},
    {"MsgAnalysisFuelAny", 14718, "dowolne"},
    {"MsgAnalysisFuelPetrol", 14719, "benzyna"},
    {"MsgAnalysisFuelGas", 14720, "gaz"},
    {"MsgAnalysisReducerMin", 14721, "Reduktor co najmniej (°C):"},
    {"MsgAnalysisSteady", 14722, "Praca ustalona, w ciągu sekundy obroty zmieniają się mniej niż (obr/min):"},
    {"MsgAnalysisSteadyMs", 14723, "a czas wtrysku mniej niż (ms):"},
    {"MsgAnalysisAfterSwitch", 14724, "Pomiń pierwsze sekundy po zmianie paliwa:"},
    {"MsgAnalysisNoCut", 14725, "Bez odcięcia paliwa (czas wtrysku 0)"},
    {"MsgAnalysisProbe", 14726, "Sonda lambda wiarygodna (nie 0,0 V)"},
    {"MsgAnalysisMarkers", 14727, "Między znacznikami:"},
    {"MsgAnalysisMarkersTo", 14728, "a:"},
    {"MsgAnalysisChannel", 14729, "Kanał:"},
    {"MsgAnalysisValue", 14730, "Wartość:"},
    {"MsgAnalysisMean", 14731, "średnia"},
    {"MsgAnalysisMedian", 14732, "mediana"},
    {"MsgAnalysisMinimum", 14733, "minimum"},
    {"MsgAnalysisMaximum", 14734, "maksimum"},
    {"MsgAnalysisSd", 14735, "rozrzut (odch. std.)"},
    {"MsgAnalysisSamples", 14736, "próbki"},
    {"MsgAnalysisSeconds", 14737, "sekundy"},
    {"MsgAnalysisMinSamples", 14738, "Najmniej próbek:"},
    {"MsgAnalysisCellInfo", 14739,
     "Komórka: wiersz %1, kolumna %2; %3 próbek, %4 s; średnia %5, mediana %6, min %7, maks %8, rozrzut %9"},
    {"MsgAnalysisPlotChannels", 14740, "Kanały:"},
    {"MsgAnalysisGoTo", 14741, "Idź do czasu (s):"},
    {"MsgAnalysisOverlay", 14742, "Druga jazda:"},
    {"MsgAnalysisNone", 14743, "(brak)"},
    {"MsgAnalysisCursor", 14744, "Kursor %1 s, komórka: wiersz %2, kolumna %3"},
    {"MsgAnalysisPlotHelp", 14745, "Kółko: powiększenie, przeciąganie: przesuwanie, kliknięcie: kursor"},
    {"MsgAnalysisScatterX", 14746, "Oś X:"},
    {"MsgAnalysisScatterY", 14747, "Oś Y:"},
    {"MsgAnalysisColour", 14748, "Kolor:"},
    {"MsgAnalysisByFuel", 14749, "według paliwa (niebieski: gaz)"},
    {"MsgAnalysisWarnPressure", 14750,
     "Wiersz %1, kolumna %2, od %3 s: ciśnienie gazu %4 bar poniżej progu wyłączenia %5 bar (%6 ramek)"},
    {"MsgAnalysisWarnLean", 14751,
     "Wiersz %1, kolumna %2, od %3 s: ubogo na gazie przy dużym obciążeniu, sonda %4 V poniżej %5 V (%6 "
     "ramek)"},
    {"MsgAnalysisWarnCold", 14752,
     "Wiersz %1, kolumna %2, od %3 s: reduktor %4 °C poniżej progu przełączenia %5 °C na gazie (%6 ramek)"},
    {"MsgAnalysisNoWarnings", 14753, "Dane nie dają ostrzeżeń."},
    {"MsgAnalysisGoToBad", 14754, "Czas %1 nie jest liczbą sekund."},
    {"MsgDatalogMarker", 14755, "Znacznik"},
    {"MsgDatalogMarkerNote", 14756, "Notatka do znacznika (może zostać pusta):"},
    {"MsgDatalogMarkerFailed", 14757, "Nie można dodać znacznika: %1"},
    {"MsgDatalogMarkerAdded", 14758, "Znacznik przy %1 s"},
    {"MsgReplayGoTo", 14759, "Idź do (s):"},
    {"MsgDatalogAuto", 14760, "Nagrywaj automatycznie, gdy silnik pracuje..."},
    {"MsgDatalogAutoDelay", 14761, "Zatrzymaj nagrywanie tyle sekund po zgaszeniu silnika:"},
    {"MsgIncompleteReadTitle", 14120, "Odczyt niepełny"},
    {"MsgIncompleteReadText", 14121, "Sterownik nie odpowiedział przy odczycie:"},
    {"MsgIncompleteReadMore", 14122, "... (%1 więcej)"},
    {"MsgIncompleteReadAdvice", 14123,
     "Te pozycje zachowały poprzednie wartości; odczytaj parametry ponownie."},
    {"MsgReadCheckFailingLine", 14124,
     "Odpowiedzi sterownika stale nie przechodziły kontroli (zakłócona linia lub kabel): sprawdzanie "
     "przerwano."},
    {"MsgReadCheckTimedOut", 14125, "Linia jest zbyt zakłócona: sprawdzanie przerwano po %1 s."},
    {"MsgReadCheckStopped", 14126, "Sprawdzanie przerwano klawiszem Esc."},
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
     "Sterownik nie potwierdził zapisu: %1. Te pozycje pokazują \"—\" do następnego odczytu parametrów: "
     "sterownik może mieć starą albo nową wartość. Zmiana \"%2\" zostaje w historii tylko dla "
     "potwierdzonych pozycji. Sprawdź połączenie i odczytaj parametry."},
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
    {"MsgSaveUnconfirmedQuestion", 14173,
     "Ostatni odczyt nie potwierdził %1 wartości: plik zawierałby wartości, których sterownik może nie mieć. "
     "Zapisać mimo to?"},
    {"MsgAdaptNoPetrolLoad", 14300,
     "Nie zmierzono czasu wtrysku benzyny pod obciążeniem (0 ms): korekty nie można obliczyć i nic nie "
     "zapisano. Sprawdź podłączenie sygnałów wtryskiwaczy benzyny i uruchom autoadaptację ponownie."},
    {"MsgAdaptNoGasLoad", 14301,
     "Nie zmierzono czasu wtrysku gazu pod obciążeniem (0 ms): korekty nie można obliczyć i nic nie "
     "zapisano. Sprawdź podłączenie sygnałów wtryskiwaczy i uruchom autoadaptację ponownie."},
    {"MsgAdaptUnprogrammed", 14302,
     "Sterownik nie jest zaprogramowany (korekta gazu = 0): autoadaptacji nie rozpoczęto i nic nie "
     "zapisano. Najpierw odczytaj lub zapisz parametry sterownika, potem uruchom autoadaptację."},
    {"MsgAdaptControllerSilent", 14303,
     "Sterownik przestał odpowiadać: autoadaptację przerwano i nic więcej do niego nie wysłano. "
     "Sprawdź połączenie ze sterownikiem i uruchom autoadaptację ponownie."},
    {"MsgAdaptWriteFailed", 14304,
     "Zapisu do sterownika nie potwierdzono: autoadaptację przerwano i nie została zakończona. "
     "Sprawdź połączenie ze sterownikiem i uruchom autoadaptację ponownie."},
    {"MsgAdaptFuelUnknown", 14305, "Nie udało się odczytać, na jakim paliwie pracuje sterownik."},
    {"MsgAdaptOnGas", 14306, "Sterownik pracuje na gazie."},
    {"MsgAdaptOnPetrol", 14307, "Sterownik pracuje na benzynie."},
    {"MsgItemWorkingTime", 14320, "czas pracy sterownika"},
    {"MsgItemProgrammedMarker", 14321, "znacznik zaprogramowania sterownika"},
    {"MsgItemParameterNumber", 14322, "parametr nr %1"},
    {"MsgItemParameter", 14323, "parametr: %1"},
    {"MsgItemAxisRpm", 14324, "oś mapy: obroty, punkt %1"},
    {"MsgItemAxisTime", 14325, "oś mapy: czas wtrysku, punkt %1"},
    {"MsgItemMapCell", 14326, "komórka mapy %1 obr./min / %2 ms"},
    {"MsgItemBand", 14327, "mapa wtrysku: pasmo %1 ms"},
    {"MsgItemSerialNumber", 14328, "numer seryjny sterownika"},
    {"MsgItemCarData", 14329, "dane samochodu"},
    {"MsgChangeWord", 14330, "słowo %1"},
    {"MsgChangeAxisPoint", 14331, "punkt osi mapy %1"},
    {"MsgChangeMapCell", 14332, "komórka mapy %1/%2"},
    {"MsgChangeBand", 14333, "pasmo %1"},
    {"MsgAboutDescription", 14270, "Program serwisowy sterownika sekwencyjnego wtrysku gazu LPG/CNG."},
    {"MsgAboutVersion", 14271, "Wersja: %1"},
    {"MsgAboutBuild", 14272, "Kompilacja: %1, Qt %2 (uruchomione z Qt %3)"},
    {"MsgAboutCopyright", 14273,
     "Copyright © ORVENTA Service developers. Wszelkie prawa zastrzeżone (licencja nie została jeszcze "
     "wybrana)."},
    {"MsgAboutWorkingFolder", 14274, "Katalog roboczy: %1"},
    {"MsgAboutDataFolders", 14275, "Pliki danych (pomoc, języki): %1"},
    {"MsgAboutSettings", 14276, "Ustawienia: %1"},
    {"MsgNoSuchFile", 14277, "Nie ma pliku %1"},
    {"MsgUnknownFileKind", 14278,
     "Nie wiadomo, jak otworzyć %1: program otwiera pliki parametrów (.secp) i datalogi (.csv)."},
    {"MsgPrintNotRegularFile", 14279, "Nie można drukować do %1: to nie jest zwykły plik."},
    {"MsgUnknownError", 14280, "Nieznany błąd"},
    {"MsgMenuPortNoDevice", 14281, "COM%1: brak urządzenia"},
    {"MsgMenuRevertTip", 14282,
     "Zapisuje do sterownika wszystkie wartości z ostatniego odczytu lub wczytanego pliku"},
    {"MsgDatalogCannotRecord", 14283, "Nie można nagrywać datalogu: %1"},
    {"MsgReadCheckStatus", 14284, "Kontrola"},
    {"MsgPortNotFound", 14285, "nie ma takiego urządzenia (czy adapter jest podłączony?)"},
    {"MsgPortBusy", 14286, "port jest używany przez inny program"},
    {"MsgPortPermissionDenied", 14287,
     "brak uprawnień; dodaj użytkownika do grupy dialout (sudo usermod -aG dialout $USER) i zaloguj się "
     "ponownie"},
    {"MsgPortNotSerial", 14288, "to nie jest port szeregowy"},
    {"MsgPortCannotOpen", 14289, "nie można otworzyć portu"},
    {"MsgConnectionCablePulled", 14900, "%1: kabel odłączony"},
    {"MsgCableBackSameController", 14901,
     "%1: ten sam sterownik (nr %2) podłączony ponownie, odczyt na żywo wznowiony"},
    {"MsgCableBackOtherController", 14902, "%1: podłączono inny sterownik (nr %2), odczyt parametrów"},
    {"MsgAdapterPluggedIn", 14903, "%1: podłączono adapter, szukanie sterownika"},
    {"MsgPortHeldByModemManager", 14904,
     "port trzyma ModemManager (obsługa modemów); zatrzymaj go: sudo systemctl stop ModemManager, a na stałe "
     "zainstaluj regułę udev z pakietu (60-orventa-serial.rules) i podłącz adapter ponownie"},
    {"MsgPortHeldByBrltty", 14905,
     "port trzyma brltty (obsługa monitorów brajlowskich); jeśli nie używasz monitora brajlowskiego: sudo "
     "apt "
     "remove brltty, potem podłącz adapter ponownie"},
    {"MsgPortHeldByProgram", 14906, "port jest używany przez program %1"},
    {"MsgHeatMapTip", 14221, "Barwy od niebieskiej (%1 %) do czerwonej (+%2 %) zamiast barw korekty"},
    {"MsgPasteTitle", 14222, "Wklejanie"},
    {"MsgPasteFailed", 14223, "Nie można wkleić: %1."},
    {"MsgPasteUnconfirmed", 14224,
     "Sterownik nie potwierdził komórek (kolumna/wiersz): %1. Sprawdź połączenie i odczytaj mapę ponownie."},
    {"MsgPasteDone", 14225, "Wklejono %1 komórek mapy"},
    {"MsgPasteLimited", 14226, ", %1 ograniczonych do zakresu %2..%3 %"},
    {"MsgPasteClipped", 14227, ", część bloku poza mapą pominięta"},
    {"MsgPasteNotWhole", 14228, "„%1” nie jest liczbą całkowitą"},
    {"MsgPasteRaggedRows", 14229, "wiersze bloku mają różną liczbę komórek"},
    {"MsgPasteNoCells", 14230, "schowek nie zawiera komórek mapy"},
    {"MsgMapKindLoadTip", 14235, "Mapa Obciazeniowa"},
    {"MsgMapKindLoadRpmTip", 14236, "Mapa Obciazenie + RPM"},
    {"MsgTipEngineSpeed", 14240, "Prędkość obrotowa silnika [obr/min]"},
    {"MsgTipGasPressure", 14241, "Ciśnienie gazu w układzie [bar]"},
    {"MsgTipGasTemperature", 14242, "Temperatura gazu [°C]"},
    {"MsgTipReducerTemperature", 14243, "Temperatura reduktora [°C]"},
    {"MsgTipPetrolInjection", 14244, "Czas wtrysku benzyny, cylinder 1 [ms]"},
    {"MsgTipGasInjection", 14245, "Czas wtrysku gazu, cylinder 1 [ms]"},
    {"MsgTipCorrection", 14246, "Różnica czasu wtrysku gazu względem benzyny, cylinder 1 [%]"},
    {"MsgTipStatus", 14247,
     "Stan sterownika: paliwo, na którym pracuje silnik, albo etap trwającej operacji"},
    {"MsgTipLambda1", 14248, "Napięcie sondy lambda 1 [V]"},
    {"MsgTipLambda2", 14249, "Napięcie sondy lambda 2 [V]"},
    {"MsgTipTankLevel", 14250, "Poziom gazu w zbiorniku według czujnika rezerwy"},
    {"MsgTipErrorLamp", 14251,
     "Kody błędów: zapalona, gdy sterownik zgłasza błąd; kliknij, aby zobaczyć raport"},
    {"MsgTipProgress", 14252, "Postęp bieżącego odczytu lub zapisu"},
    {"MsgTipPetrolTimes", 14253, "Czasy wtrysku benzyny w cylindrach [ms]"},
    {"MsgTipGasTimes", 14254, "Czasy wtrysku gazu w cylindrach [ms]"},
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
    {"MsgWorkshopProblemNoFolder", 14870,
     "Biblioteka warsztatu jest niedostępna: brak folderu danych (nie ustawiono XDG_DATA_HOME ani HOME). "
     "Program działa dalej bez niej."},
    {"MsgWorkshopProblemNotRegular", 14871,
     "Biblioteka warsztatu nie jest otwierana: w miejscu pliku %1 jest folder, kolejka FIFO, urządzenie lub "
     "gniazdo, a nie zwykły plik."},
    {"MsgWorkshopProblemCannotOpen", 14872,
     "Biblioteka warsztatu jest niedostępna: nie można otworzyć pliku %1. Program działa dalej bez niej."},
    {"MsgWorkshopProblemDamaged", 14873,
     "Biblioteka warsztatu %1 jest uszkodzona: części historii nie można odczytać, więc pokazana historia "
     "może być niepełna. Plik nie jest zapisywany."},
    {"MsgWorkshopProblemForeign", 14874,
     "Plik %1 nie jest biblioteką warsztatu (należy do innego programu) i pozostaje nietknięty. Historia nie "
     "jest zapisywana."},
    {"MsgWorkshopProblemNewer", 14875,
     "Biblioteka warsztatu %1 pochodzi z nowszej wersji programu: historia jest pokazywana, nowe zdarzenia "
     "nie są zapisywane."},
    {"MsgWorkshopProblemReadOnly", 14876,
     "Biblioteka warsztatu %1 jest tylko do odczytu: historia jest pokazywana, nowe zdarzenia nie są "
     "zapisywane."},
    {"MsgWorkshopProblemBusy", 14877,
     "Biblioteka warsztatu jest zablokowana przez inny program. Czekające zdarzenia: %1; zostaną zapisane, "
     "gdy blokada zniknie."},
    {"MsgWorkshopProblemDiskFull", 14878,
     "Dysk z biblioteką warsztatu (%1) jest pełny. Czekające zdarzenia: %2; zostaną zapisane, gdy zwolni się "
     "miejsce."},
    {"MsgWorkshopProblemFailed", 14879,
     "Biblioteka warsztatu %1: nie można zapisać zdarzenia. Historia jest pokazywana, nowe zdarzenia nie są "
     "zapisywane."},
    {"MsgWorkshopWaitingRecorded", 14880, "Biblioteka warsztatu: czekające zdarzenia zostały zapisane."},
    {"MsgUnitRpm", 14881, "obr./min"},
    {"MsgChangesAndMore", 14882, "%1 i %2 więcej"},
    {"MsgWorkshopReadBackOk", 14884, "potwierdzone odczytem"},
    {"MsgWorkshopSavedNoReadBack", 14885, "zapisano (bez odczytu kontrolnego)"},
    {"MsgWorkshopReadBackFailed", 14886, "niepotwierdzone"},
    {"MsgWorkshopReadIncomplete", 14887, "niepełny"},
    {"MsgWorkshopSummaryRead", 14888, "pełny odczyt"},
    {"MsgWorkshopSummaryReadUnanswered", 14889,
     "pełny odczyt; niepotwierdzone pozycje: %1 (zachowano wcześniejsze wartości)"},
    {"MsgWorkshopSummaryNothingChanged", 14890, "bez zmian"},
    {"MsgWorkshopSummaryNothingReadBack", 14891, "nic nie odczytano z powrotem"},
    {"MsgWorkshopSummaryErrorsCleared", 14892, "skasowano zapisane kody błędów"},
    {"MsgWorkshopSummaryReport", 14893, "raport konfiguracji"},
    {"MsgWorkshopBefore", 14894, "przed"},
    {"MsgWorkshopAfter", 14895, "po"},
    {"MsgWorkshopControllerNow", 14896, "sterownik"},
    {"MsgWorkshopRestoreUnconfirmed", 14897,
     "Zdarzenie %1 zapisane, ale odczyt kontrolny nie potwierdził: %2"},
    {"MsgWorkshopServerLabel", 14920, "Serwer biblioteki:"},
    {"MsgWorkshopServerSet", 14921, "Zapisz serwer"},
    {"MsgWorkshopServerPassword", 14922,
     "Hasło nie jest zapisywane w ustawieniach: podaj adres bez hasła, a hasło wpisz do ~/.pgpass "
     "(host:port:baza:użytkownik:hasło, prawa 0600)."},
    {"MsgWorkshopServerSaved", 14923, "Serwer biblioteki zapisany: %1"},
    {"MsgWorkshopServerNotSaved", 14924, "Nie można zapisać ustawienia serwera: %1"},
    {"MsgWorkshopSharing", 14925, "Wspólna biblioteka: %1"},
    {"MsgWorkshopSharingLocal", 14926, "tylko na tym komputerze"},
    {"MsgWorkshopSharingAllSent", 14927, "wszystko wysłane"},
    {"MsgWorkshopSharingWaiting", 14928, "czeka: %1"},
    {"MsgWorkshopSharingUnreachable", 14929, "czeka: %1, serwer nieosiągalny"},
    {"MsgWorkshopSharingRefused", 14930,
     "czeka: %1, serwer odmówił logowania (użytkownik lub hasło w ~/.pgpass)"},
    {"MsgWorkshopSharingInsecure", 14931, "czeka: %1, brak zaufanego połączenia TLS z serwerem"},
    {"MsgWorkshopSharingNotSetUp", 14932, "czeka: %1, na serwerze nie ma biblioteki warsztatu tej wersji"},
    {"MsgWorkshopSharingNoPermission", 14933,
     "czeka: %1, rola na serwerze nie może czytać ani dodawać zdarzeń"},
    {"MsgWorkshopSharingFailed", 14934, "czeka: %1, serwer nie przyjął zdarzeń"},
    {"MsgWorkshopOtherPcWrote", 14935, "Komputer %1 zapisał do tego sterownika lub samochodu (%2): %3"},
    {"MsgConnectionSearching", 14800, "%1: szukanie sterownika..."},
    {"MsgInjectorsOffStatus", 14801, "Wyłączone wtryskiwacze: %1"},
    {"MsgConnectTrying", 14802, "Sprawdzam %1 (%2), runda %3"},
    {"MsgConnectNoDevice", 14803, "brak urządzenia"},
    {"MsgConnectHint", 14804,
     "Żaden port nie odpowiada. Sprawdź: kabel i złącze sterownika, zapłon włączony (sterownik zasilany), "
     "dostęp do portów: sudo adduser $USER dialout, potem wyloguj się i zaloguj."},
    {"MsgRecentFilesNone", 14813, "(brak)"},
    {"MsgDatalogFilter", 14814, "Datalogi (*.csv)"},
    {"MsgMapGridName", 14815, "Mapa korekcji: obciążenie i obroty"},
    {"MsgInjectionChartName", 14816, "Wykres mapy wtrysku"},
    {"MsgInjectionBarName", 14817, "Czas wtrysku benzyny"},
    {"MsgReportViewName", 14818, "Odczyt konfiguracji"},
    {"MsgAdaptationPromptName", 14819, "Polecenie"},
    {"MsgUnitSeconds", 14831, "s"},
    {"MsgUnitCycles", 14832, "cykli"},
    {"MsgUnitBar", 14833, "bar"},
    {"MsgTurboBoostValue", 14834, "Wybrane doładowanie: %1 bar (pozycja %2)"},
    {"MsgHelpTitle", 14840, "Pomoc"},
    {"MsgHelpMenuItem", 14841, "Pomoc..."},
    {"MsgHelpMissing", 14842, "Nie znaleziono pliku pomocy (help.txt)."},
    {"MsgHelpClose", 14843, "Zamknij"},
}};

// Gives every function below the same changeable table. It is reached through a function, not a
// namespace-level variable, so that it is built on the first call; code that asks for a message
// while other global objects are still being constructed therefore finds it filled. The table is
// returned by non-const reference because the replace and restore functions write through it.
std::array<std::string, ProductMessageCount> &current() {
    // The initialiser runs once, and the language makes concurrent first calls wait for it. That
    // covers the building only: later writes to the entries take no lock, so replacing or
    // restoring texts must not overlap with reads from another thread.
    static std::array<std::string, ProductMessageCount> texts = [] {
        std::array<std::string, ProductMessageCount> t;
        // Each text is copied into a string of its own, because an entry may be overwritten later
        // while kDefaults has to keep the Polish wording for a restore. Both arrays are sized by
        // ProductMessageCount, so the index i is valid in both and stands for the same message in
        // both.
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = std::string(kDefaults[i].polish);
        // The filled local array becomes the static one here. After this the lambda is not run
        // again, so a replaced text survives until it is replaced once more or restored.
        return t;
    }();
    return texts;
}

} // namespace

// Reads the built-in row, not the current table, so its Polish text stays the same after a
// language file has replaced the message; use ProductMessageText for what should be shown. The
// reference points into constant data and stays valid for the whole run.
const TProductMessageDefault &ProductMessageDefault(ProductMessage message) {
    // The enum value is used directly as the index and std::array's operator[] is not required to
    // check it. The message must therefore be a real enumerator below ProductMessageCount, not a
    // number cast from outside; the same holds for the two functions below that index the current
    // table.
    return kDefaults[static_cast<std::size_t>(message)];
}

// Turns a message's name back into its enum value by comparing it with the rows one after another.
// The whole name has to match, including upper and lower case: "MsgWorkshopRestore" does not find
// "MsgWorkshopRestoreTitle", and "msgUndo" finds nothing. Replaced texts have no influence, since
// the names live only in the fixed table. The cost grows with the table, which matters only if it
// is called in a tight loop.
std::optional<ProductMessage> ProductMessageFromName(std::string_view name) {
    // The loop counts an index rather than walking the rows because the index itself is the
    // result: "MsgDatalogRecordShort" is found at i = 1 and comes back as the message with value
    // 1. If two rows ever carried the same name, the first would win and the second could not be
    // reached by name.
    for (std::size_t i = 0; i < kDefaults.size(); ++i)
        if (kDefaults[i].name == name)
            return static_cast<ProductMessage>(i);
    // An unknown name is an ordinary result, not an error, so the caller has to test the optional
    // before using it as an index.
    return std::nullopt;
}

// Returns the text as it stands now, with its %1, %2 places still unfilled; ProductMessageWith
// fills them. The reference is to the table's own string, so it shows the new wording after a
// later replace or restore. A caller that needs the old wording must copy it, and a pointer or
// string_view taken into the characters must not be kept across such a change.
const std::string &ProductMessageText(ProductMessage message) {
    return current()[static_cast<std::size_t>(message)];
}

// Overwrites the current text only; the Polish default remains available for a restore. The text
// is taken as it comes, with no length limit and no comparison of its numbered places with those
// of the default. A translation may put %2 before %1, since places are filled by number, but an
// argument whose number it leaves out will not appear in the finished message.
void ReplaceProductMessage(ProductMessage message, std::string_view text) {
    // The new string is built completely before it is moved into the entry. This order lets the
    // given view point into the very entry being replaced, for example to store a shortened form
    // of its present text.
    current()[static_cast<std::size_t>(message)] = std::string(text);
}

// Puts the Polish wording back into all entries, which undoes every earlier replacement. Calling
// it before a new language is loaded keeps messages that the new language does not set from
// showing the previous language's text. If nothing has used the table yet, the first call to
// current() builds it and the loop then writes the same texts again, with no visible effect.
void RestoreProductMessages() {
    // The strings are assigned one by one instead of the array being rebuilt elsewhere, so
    // references handed out earlier by ProductMessageText still refer to the same entries and now
    // read the Polish text.
    for (std::size_t i = 0; i < kDefaults.size(); ++i)
        current()[i] = std::string(kDefaults[i].polish);
}

// Builds the finished message in one pass over the current text, replacing %1 to %9 by the
// argument of that number. With "COM3", "5" and "7", the default of MsgConnectionAnswering becomes
// "COM3: sterownik odpowiada (sprzęt 5, program 7)". A number used twice is filled twice, and
// surplus arguments are ignored. The arguments are views, so their strings must live until the
// call returns; the result is a separate string that depends on neither them nor the table.
std::string ProductMessageWith(ProductMessage message, std::initializer_list<std::string_view> args) {
    // A reference is enough because nothing in the loop changes the table. The current wording is
    // used, so the positions of the places are those of the loaded language, not of the Polish
    // default.
    const std::string &text = ProductMessageText(message);
    std::string out;
    // Only a starting size: it avoids repeated growth for the fixed part of the message, and the
    // string still grows by itself when the arguments are longer than the places they fill.
    out.reserve(text.size());
    // The text is scanned byte by byte. This does not disturb Polish letters in UTF-8, because all
    // bytes of a multi-byte character are 0x80 or higher and so can equal neither '%' nor a digit;
    // they are copied through in order.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The length test has to come before the look at the next character. It also lets a final
        // percent sign through as plain text: "Wczytywanie %1: %2%" with "a.csv" and "40" gives
        // "Wczytywanie a.csv: 40%". Only one digit is read, so "%10" means argument 1 followed by
        // a 0, and nine is the highest place a text can use, as MsgAnalysisCellInfo does. There is
        // no escape form: "%%" stays two percent signs.
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // Places count from 1 and arguments from 0, so '1' gives 0 and '9' gives 8. The digit
            // test above keeps the difference from being negative, which the cast to an unsigned
            // type would turn into a huge index.
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            // A place without an argument is left visible instead of reading past the list. With
            // "COM3" alone, MsgConnectionAnswering gives "COM3: sterownik odpowiada (sprzęt %2,
            // program %3)": control falls through to the plain copy of '%', and the digit follows
            // on the next pass.
            if (n < args.size()) {
                // The argument goes straight to the output and is not scanned again. A file name
                // that itself contains "%2" therefore appears unchanged and cannot draw in the
                // second argument, as could happen if the places were replaced one after another
                // in the same string.
                out += *(args.begin() + n);
                // Skips the digit, while the loop's own step skips the percent sign: for a place
                // at i = 0 this makes i 1 and the loop continues at 2. Without it the digit would
                // be printed after the argument, "COM31" instead of "COM3".
                ++i;
                continue;
            }
        }
        // Reached by ordinary characters and by a percent sign that starts no fillable place. Only
        // the one byte is copied, so the character after such a sign is still examined by itself:
        // in "%%1" the first sign is kept and the following "%1" is filled.
        out += c;
    }
    // An entry without numbered places comes back as an unchanged copy, whatever arguments were
    // given.
    return out;
}

} // namespace orventa::locale
