#pragma once
// A controller stand-in on the in-memory port for the parameter tests: it answers 'd' with the words
// of its table, records every frame with its time, and can be told to drop or garble replies.

#include "link/serial_link.h"
#include "params/transfer_steps.h"
#include "platform/memory_port.h"
#include "platform/sleeper.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orventa::params::test {

struct Frame {
    char letter;
    int p1, p2, p3;
    std::int64_t atMs;
    int value() const { return p2 * 256 + p3; }
};

struct TransferRig {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    std::array<std::uint16_t, 64> table{}; // what the controller answers to 'd'
    std::map<int, int> wrongEcho;          // index -> echo sent instead
    std::map<int, bool> silent;            // index -> no reply

    TransferRig() {
        port.addDevice("COM1");
        port.onWrite = [this](const std::uint8_t *b, std::size_t n) {
            if (n != 6 || b[0] != 'd')
                return;
            const int i = b[1];
            if (silent.count(i))
                return;
            const int echo = wrongEcho.count(i) ? wrongEcho[i] : i;
            port.deliver({'d', static_cast<std::uint8_t>(echo), static_cast<std::uint8_t>(table[i] >> 8),
                          static_cast<std::uint8_t>(table[i] & 0xFF), 0, ';'});
        };
        link.OpenPort();
    }

    std::vector<Frame> frames() const {
        std::vector<Frame> out;
        for (std::size_t k = 0; k < port.written.size(); ++k) {
            const auto &w = port.written[k];
            out.push_back({static_cast<char>(w[0]), w[1], w[2], w[3], port.writtenAtUs[k] / 1000});
        }
        return out;
    }
    // Frames of the given letters only, in order.
    std::vector<Frame> frames(const std::string &letters) const {
        std::vector<Frame> out;
        for (const auto &f : frames())
            if (letters.find(f.letter) != std::string::npos)
                out.push_back(f);
        return out;
    }
};

// Records every step of a refresh and every map call in one log.
struct RecordingSteps final : RefreshSteps {
    std::vector<std::string> &log;
    int steps = 0;
    int maximum = -1;
    int position = -1;
    explicit RecordingSteps(std::vector<std::string> &l) : log(l) {}
    void ShowStatus(std::string_view t) override { log.push_back("status " + std::string(t)); }
    void SetProgressMaximum(int m) override { maximum = m; }
    void SetProgressPosition(int p) override { position = p; }
    void StepProgress() override { ++steps; }
    void ShowParametersFirst(const TParameterImage &) override { log.push_back("show1"); }
    void ShowParametersSecond(const TParameterImage &) override { log.push_back("show2"); }
    void ShowParametersThird(const TParameterImage &) override { log.push_back("show3"); }
    void ReadFactoryData() override { log.push_back("factory data"); }
    void SetInjectionBarScale() override { log.push_back("bar scale"); }
    void ReadCarData() override { log.push_back("car data"); }
    void CheckCarData() override { log.push_back("car check"); }
};

struct RecordingMaps final : MapSteps {
    std::vector<std::string> &log;
    TMapPayload maps{};
    // Frames already on the line when each call came: shows where in a sequence the maps ran.
    const platform::MemoryPort *port = nullptr;
    std::vector<std::size_t> framesAtCall;
    explicit RecordingMaps(std::vector<std::string> &l) : log(l) {}
    void note(const std::string &s) {
        log.push_back(s);
        framesAtCall.push_back(port ? port->written.size() : 0);
    }
    TMapPayload CurrentMaps() const override { return maps; }
    void LoadMaps(const TMapPayload &m, const TParameterImage &) override {
        maps = m;
        note("maps load");
    }
    void WriteMapSet(link::TSerialLink &, const TParameterImage &, ProgressSink &) override {
        note("maps write");
    }
    void ResetMapSet(link::TSerialLink &, const TParameterImage &, ProgressSink &) override {
        note("maps reset");
    }
    void ReadMapSet(link::TSerialLink &, const TParameterImage &, ProgressSink &) override {
        note("maps read");
    }
    void CompleteGridHeaders() override { note("grid headers"); }
    void ShowInjectionMapPage(const TParameterImage &) override { note("injection page"); }
};

} // namespace orventa::params::test
