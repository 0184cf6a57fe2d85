#pragma once
// Finding the controller: one attempt on a port the user names, or the autodetection that walks
// COM1 .. COM8 one step per 100 ms tick until a controller identifies itself or the user cancels.
// The user-interface side (menu check marks, the connect window, the window title) reads the
// results from here and shows them; nothing here opens a window.

#include "link/exchanges.h"
#include "link/serial_link.h"
#include "text/message_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orventa::link {

inline constexpr std::string_view kPortBusyText = "Port zajęty";
inline constexpr std::string_view kNoControllerText = "Brak Sterownika";
// Inserted between the program title and the versions when autodetection found the controller.
inline constexpr std::string_view kAutodetectTitleInfix = "v.7.3.0D Corvina";
inline constexpr int kPortCount = 8;
// Identifications on an open port after the one made on opening, before the search moves on.
inline constexpr std::uint32_t kAutoTriesPerPort = 30;
inline constexpr int kAutoconnectIntervalMs = 100;

// pause 20; 'I'; five bytes; [0]='I', [4]=';', complete ([3] is not looked at). On failure
// ReplyComplete is cleared.
std::optional<Identity> Identify(TSerialLink &link);

// programTitle + " H." + hardware + " S." + software, both in decimal.
std::string ManualConnectionTitle(std::string_view programTitle, Identity identity);
// programTitle + "v.7.3.0D Corvina" + " H." + hardware + " S." + software.
std::string AutodetectTitle(std::string_view programTitle, Identity identity);
// "COM " + (portIndex + 1) + ". " + autoTries: "COM 3. 12".
std::string AutoconnectStatusText(std::uint8_t portIndex, std::uint32_t autoTries);
// 0 for "COM1" .. 7 for "COM8"; nullopt for any other name.
std::optional<std::uint8_t> PortIndexForName(std::string_view name);

// Why `port` did not open `portName`, for the fitter: "Port zajęty" for a port another program
// holds, otherwise the real reason ("COM2 (/dev/ttyUSB1): nie ma takiego urządzenia ...").
std::string PortOpenFailureText(std::string_view portName, const platform::SerialPort &port);

struct ConnectResult {
    bool Connected = false;
    std::string Title;      // the new main window title; empty when not connected
    std::string StatusText; // PortOpenFailureText or "Brak Sterownika"; empty when connected
    Identity Versions;      // the controller's reply when connected
};

// One attempt on a named port (the port menu): PortName := name; close; open; identify (up to
// `identifyAttempts` times). On success the title is built from the reply, ControllerAnswered is set
// and `readParameters` (the full parameter read) is invoked, the versions of the reply recorded
// before it. On failure the port is left closed and the recorded versions stay. PortIndex is not
// changed.
ConnectResult ConnectToPort(TSerialLink &link, std::string_view portName, const text::TMessageTable &messages,
                            const std::function<void()> &readParameters, int identifyAttempts = 1);

// The autodetection state the main window shows: TimerAutoconnect, the port menu check marks,
// the connect window's status field, and the title the last success set.
struct TAutoconnect {
    bool TimerEnabled = false;                 // TimerAutoconnect
    std::array<bool, kPortCount> CheckMarks{}; // COM1CTRL11 .. COM8CTRL81
    std::string EditStatus2;                   // "COM 3. 12"
    std::string Title;                         // set on success, otherwise kept
    bool CloseConnectWindow = false;           // raised by a success; the window clears it when closed

    // Index of the one checked port item, or nullopt when none is checked.
    std::optional<int> CheckedPort() const;
};

// "Autodetekcja": clears ControllerAnswered and AutoTries and toggles the timer (a second choice
// while a search runs stops it). The connect window is shown either way. Returns the timer state.
// When the search starts, PortIndex is set to the port PortName names, so that the status and
// check marks follow the port the search really opens first.
bool ToggleAutodetection(TSerialLink &link, TAutoconnect &autoconnect);

// The connect window closed (cancel button or any other way): the search stops; the port stays
// open or closed as it was.
void StopAutodetection(TAutoconnect &autoconnect);

// One 100 ms step of the search. Does nothing while the timer is disabled. On success: records the
// versions, sets ControllerAnswered and the title, disables the timer, asks for the connect window
// to close and invokes `readParameters`.
void AutoconnectTick(TSerialLink &link, TAutoconnect &autoconnect, const text::TMessageTable &messages,
                     const std::function<void()> &readParameters);

// A port menu item (index 0..7): stops the search, connects to that port and leaves the check mark
// on that item only when connected (no item is checked after a failure).
ConnectResult ChoosePort(TSerialLink &link, TAutoconnect &autoconnect, int index,
                         const text::TMessageTable &messages, const std::function<void()> &readParameters);

// How far a search has come, for the fitter: the round it is in (1 while the first pass over the
// ports runs) and whether a whole round over COM1 .. COM8 has passed without an answer.
class TSearchRounds {
public:
    // The search starts on `portIndex`.
    void Start(std::uint8_t portIndex);
    // After each step: the port the search is on now.
    void Observe(std::uint8_t portIndex);
    int Round() const { return rounds_ + 1; }
    bool WholeRoundPassed() const { return rounds_ > 0; }

private:
    int start_ = 0;
    int port_ = 0;
    int rounds_ = 0;
};

} // namespace orventa::link
