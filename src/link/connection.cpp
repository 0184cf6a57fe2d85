/*
 * Finds the controller on a serial port, either on one chosen port or by a timer-driven search
 * through the ports. Both ways open the port, ask for an identity, record it on the link and then
 * run the caller's parameter read. The search keeps its port index and try count in the link's
 * state, while TAutoconnect carries the timer flag and what the window shows. TSearchRounds
 * separately counts how often the search has gone round the ports.
 */
#include "link/connection.h"

namespace orventa::link {

namespace {

std::string versionsText(Identity identity) {
    return " H." + std::to_string(identity.hardware) + " S." + std::to_string(identity.software);
}

const std::string &programTitle(const text::TMessageTable &messages) {
    return messages.MessageText(text::MessageKey::MsgProgramTitle);
}

// The last index, or one beyond it, wraps to 0.
std::uint8_t nextPortIndex(std::uint8_t index) {
    return index >= kPortCount - 1 ? 0 : std::uint8_t(index + 1);
}

// With nullopt every mark is cleared; otherwise exactly the given port stays marked.
void checkOnly(TAutoconnect &autoconnect, std::optional<int> index) {
    for (int i = 0; i < kPortCount; ++i)
        autoconnect.CheckMarks[i] = index && *index == i;
}

// The identity is recorded and the timer switched off before readParameters runs, so the read
// finds the versions in place and a tick arriving meanwhile returns at once.
void autodetectSuccess(TSerialLink &link, TAutoconnect &autoconnect, const text::TMessageTable &messages,
                       Identity identity, const std::function<void()> &readParameters) {
    autoconnect.Title = AutodetectTitle(programTitle(messages), identity);
    link.RecordIdentity(identity);
    autoconnect.TimerEnabled = false;
    autoconnect.CloseConnectWindow = true;
    if (readParameters)
        readParameters();
}

} // namespace

std::optional<Identity> Identify(TSerialLink &link) {
    return ExchangeIdentify(link);
}

std::string ManualConnectionTitle(std::string_view title, Identity identity) {
    return std::string(title) + versionsText(identity);
}

std::string AutodetectTitle(std::string_view title, Identity identity) {
    return std::string(title) + std::string(kAutodetectTitleInfix) + versionsText(identity);
}

// The port is shown counted from one: index 2 after 5 tries gives "COM 3. 5".
std::string AutoconnectStatusText(std::uint8_t portIndex, std::uint32_t autoTries) {
    return "COM " + std::to_string(portIndex + 1) + ". " + std::to_string(autoTries);
}

std::optional<std::uint8_t> PortIndexForName(std::string_view name) {
    for (int i = 0; i < kPortCount; ++i)
        if (name == PortNameForIndex(i))
            return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

std::string PortOpenFailureText(std::string_view portName, const platform::SerialPort &port) {
    const platform::OpenFailure failure = port.lastOpenFailure();
    // None, no recorded reason, is worded like a busy port.
    if (failure == platform::OpenFailure::Busy || failure == platform::OpenFailure::None)
        return std::string(kPortBusyText);
    const std::string device = port.lastOpenDevice();
    return std::string(portName) + (device.empty() ? "" : " (" + device + ")") + ": " +
           platform::OpenFailureText(failure, {}, true);
}

// Leaves the port open only when a controller answered. An identifyAttempts of 0 or less asks
// nothing and ends as no controller found.
ConnectResult ConnectToPort(TSerialLink &link, std::string_view portName, const text::TMessageTable &messages,
                            const std::function<void()> &readParameters, int identifyAttempts) {
    ConnectResult result;
    link.SetPortName(std::string(portName));
    link.ClosePort();
    link.OpenPort();
    if (!link.State().PortOpen) {
        result.StatusText = PortOpenFailureText(portName, link.port());
        return result;
    }
    std::optional<Identity> identity;
    for (int attempt = 0; attempt < identifyAttempts && !identity; ++attempt)
        identity = Identify(link);
    if (!identity) {
        if (link.State().PortOpen)
            link.ClosePort();
        result.StatusText = std::string(kNoControllerText);
        return result;
    }
    result.Connected = true;
    result.Versions = *identity;
    result.Title = ManualConnectionTitle(programTitle(messages), *identity);
    // The versions of the controller that answered, as autodetection records them: the identity
    // data, the report and the workshop library must not file it as hardware 0 / software 0.
    link.RecordIdentity(*identity);
    if (readParameters)
        readParameters();
    return result;
}

std::optional<int> TAutoconnect::CheckedPort() const {
    for (int i = 0; i < kPortCount; ++i)
        if (CheckMarks[i])
            return i;
    return std::nullopt;
}

// The controller is forgotten on switching off as well as on. Returns whether the search now runs.
bool ToggleAutodetection(TSerialLink &link, TAutoconnect &autoconnect) {
    link.ForgetController();
    autoconnect.TimerEnabled = !autoconnect.TimerEnabled;
    if (autoconnect.TimerEnabled) {
        autoconnect.CloseConnectWindow = false;
        // The search works on the port the link holds; keep the index the status shows in step.
        if (const auto index = PortIndexForName(link.PortName()))
            link.SetPortIndex(*index);
    }
    return autoconnect.TimerEnabled;
}

void StopAutodetection(TAutoconnect &autoconnect) {
    autoconnect.TimerEnabled = false;
}

void AutoconnectTick(TSerialLink &link, TAutoconnect &autoconnect, const text::TMessageTable &messages,
                     const std::function<void()> &readParameters) {
    if (!autoconnect.TimerEnabled)
        return;
    // Held by reference because the steps below change the link and then read the result here:
    // SelectPort needs the index SetPortIndex has just stored.
    const auto &state = link.State();
    if (state.PortOpen) {
        if (state.AutoTries >= kAutoTriesPerPort) {
            link.ClosePort();
            link.ResetAutoTries();
            link.SetPortIndex(nextPortIndex(state.PortIndex));
            link.SelectPort(state.PortIndex);
        } else {
            link.CountAutoTry();
            if (const auto identity = Identify(link))
                autodetectSuccess(link, autoconnect, messages, *identity, readParameters);
        }
    }
    // Tested afresh rather than as an else, so a port given up above is followed by an attempt on
    // the next one within the same tick. The identify made right after opening is not counted in
    // AutoTries.
    if (!state.PortOpen) {
        link.ResetAutoTries();
        link.OpenPort();
        if (!state.PortOpen) {
            link.SetPortIndex(nextPortIndex(state.PortIndex));
            link.SelectPort(state.PortIndex);
        } else if (const auto identity = Identify(link)) {
            autodetectSuccess(link, autoconnect, messages, *identity, readParameters);
        }
    }
    checkOnly(autoconnect, state.PortIndex);
    autoconnect.EditStatus2 = AutoconnectStatusText(state.PortIndex, state.AutoTries);
}

// An index out of range returns an empty result and leaves a running search alone; a valid one
// stops the search even if the connection then fails. After a failure no port is marked and the
// old title stays.
ConnectResult ChoosePort(TSerialLink &link, TAutoconnect &autoconnect, int index,
                         const text::TMessageTable &messages, const std::function<void()> &readParameters) {
    if (index < 0 || index >= kPortCount)
        return {};
    autoconnect.TimerEnabled = false;
    auto result = ConnectToPort(link, PortNameForIndex(index), messages, readParameters);
    checkOnly(autoconnect, result.Connected ? std::optional<int>(index) : std::nullopt);
    if (result.Connected)
        autoconnect.Title = result.Title;
    return result;
}

void TSearchRounds::Start(std::uint8_t portIndex) {
    start_ = port_ = portIndex;
    rounds_ = 0;
}

// Reports of an unchanged port count for nothing, so a full lap between two calls goes unnoticed.
void TSearchRounds::Observe(std::uint8_t portIndex) {
    if (portIndex == port_)
        return;
    // A step may pass over ports that cannot be opened: a round ends where the search comes back to
    // (or past) the port it started on.
    const auto fromStart = [this](int p) { return (p - start_ + kPortCount) % kPortCount; };
    if (fromStart(portIndex) <= fromStart(port_))
        ++rounds_;
    port_ = portIndex;
}

} // namespace orventa::link
