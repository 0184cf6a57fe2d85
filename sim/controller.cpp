/*
 * Cuts incoming bytes into frames and turns each handled frame into a reply or a change of memory.
 * A frame is logged and counted, the engine is advanced to its time, and then the frame either
 * continues the open write group or is taken afresh as a write step or a read. The group fields
 * carry a write across several frames, and memory gets the value with the last step only. Time
 * comes from the caller's nowUs.
 */
#include "sim/controller.h"

#include <string_view>

namespace orventa::sim {

namespace {

std::string describe(const Frame &f) {
    std::string s = "'";
    s += f.letter;
    s += "' " + std::to_string(f.p1) + " " + std::to_string(f.p2) + " " + std::to_string(f.p3);
    return s;
}

const char *groupName(int group) {
    static constexpr const char *names[] = {"none",     "parameter word", "record word",
                                            "map word", "map cell",       "band"};
    return names[group];
}

bool isWriteStep(char letter) {
    return std::string_view("KEDMU]>_F!47").find(letter) != std::string_view::npos;
}

} // namespace

// The sum is formed in int and cut to its low byte. For 'd', 5, 1, 44 it is 100 + 5 + 1 + 44 =
// 150; 'd', 200, 1, 44 gives 345, sent as 89.
std::vector<std::uint8_t> wordReply(char letter, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    const auto l = std::uint8_t(letter);
    return {l, b1, b2, b3, std::uint8_t((l + b1 + b2 + b3) & 0xFF), std::uint8_t(';')};
}

VirtualController::VirtualController(const ControllerOptions &options)
    : memory(ControllerMemory::factory(options.memory)), engine(options.engine),
      hardwareVersion(options.hardwareVersion), softwareVersion(options.softwareVersion) {
    memory.storedErrors |= options.engine.currentErrors;
    // The tuning drive's car runs on the RPM+load map (map kind 1 in word 47).
    if (options.engine.drive)
        memory.params[47] = std::uint16_t((memory.params[47] & ~0x0Cu) | 0x04u);
}

void VirtualController::setCurrentErrors(std::uint16_t bits) {
    engine.setCurrentErrors(bits);
    // OR keeps earlier bits: an error that is no longer current stays stored until 'X' copies the
    // current errors over the stored ones.
    memory.storedErrors |= bits;
}

// admit is asked just before each frame is handled, after the earlier frames of the chunk have
// taken effect. A refused frame reaches neither logs nor counters and leaves an open write group
// waiting.
std::vector<VirtualController::Exchange> VirtualController::receiveFrames(const std::uint8_t *data,
                                                                          std::size_t n, std::int64_t nowUs) {
    parser_.push(data, n);
    std::vector<Exchange> out;
    while (auto frame = parser_.next())
        if (!admit || admit(*frame, nowUs))
            out.push_back({*frame, handle(*frame, nowUs)});
    return out;
}

std::vector<std::uint8_t> VirtualController::receive(const std::uint8_t *data, std::size_t n,
                                                     std::int64_t nowUs) {
    std::vector<std::uint8_t> out;
    for (auto &e : receiveFrames(data, n, nowUs))
        out.insert(out.end(), e.reply.begin(), e.reply.end());
    return out;
}

std::array<std::uint16_t, 32> VirtualController::liveWords(std::int64_t nowUs) {
    engine.advance(nowUs, memory);
    return engine.liveWords(nowUs, memory);
}

// At the limit the older half goes in one step, so that not every new line shifts the whole
// vector. With logLimit 100, the line that finds 100 entries removes 50 and leaves 51.
void VirtualController::fail(const std::string &why) {
    ++protocolErrors;
    const std::string line = "protocol error: " + why;
    if (logLimit > 0 && protocolLog.size() >= logLimit)
        protocolLog.erase(protocolLog.begin(), protocolLog.begin() + std::ptrdiff_t(protocolLog.size() / 2));
    protocolLog.push_back(line);
    if (onLog)
        onLog(line);
}

// Compares the letter only; index and value are checked in writeCommand(). groupStep_ counts the
// steps already taken, so 1 means the second is due. A record word has just two steps and needs no
// such test.
bool VirtualController::continuesGroup(const Frame &f) const {
    switch (group_) {
    case Group::Param:
        return f.letter == (groupStep_ == 1 ? 'E' : 'D');
    case Group::Record:
        return f.letter == 'U';
    case Group::MapWord:
    case Group::MapCell:
        return f.letter == (groupStep_ == 1 ? '>' : '_');
    case Group::Band:
        return f.letter == (groupStep_ == 1 ? '4' : '7');
    case Group::None:
        break;
    }
    return false;
}

// The message reads the group fields, so it must be built before group_ is reset. 'K' 5 followed
// by a 'V' with zero bytes logs: parameter word 5 not completed: 'V' 0 0 0 came before its step 2;
// nothing stored.
void VirtualController::abandonOpenGroup(const Frame &f) {
    fail(std::string(groupName(int(group_))) + " " + std::to_string(groupIndex_) + " not completed: " +
         describe(f) + " came before its step " + std::to_string(groupStep_ + 1) + "; nothing stored");
    group_ = Group::None;
}

std::vector<std::uint8_t> VirtualController::handle(const Frame &f, std::int64_t nowUs) {
    if (logLimit > 0 && frameLog.size() >= logLimit)
        frameLog.erase(frameLog.begin(), frameLog.begin() + std::ptrdiff_t(frameLog.size() / 2));
    frameLog.push_back({f.letter, f.p1, f.p2, f.p3, nowUs});
    ++framesReceived_;
    // The cast matters where char is signed: a letter byte of 0x80 or more would otherwise become
    // a negative index.
    ++framesByLetter_[static_cast<unsigned char>(f.letter)];
    // The engine catches up before the frame acts, so the time up to nowUs is modelled with the
    // memory and fuel mode that held until then.
    engine.advance(nowUs, memory);

    if (group_ != Group::None) {
        if (continuesGroup(f)) {
            writeCommand(f);
            return {};
        }
        abandonOpenGroup(f);
    }
    if (isWriteStep(f.letter)) {
        writeCommand(f);
        return {};
    }
    return readCommand(f, nowUs);
}

// First steps check their ranges and open a group. Later steps need no range check of their own,
// because their index must equal the one already checked.
void VirtualController::writeCommand(const Frame &f) {
    const int i = f.p1;
    const std::uint16_t v = f.value();
    auto open = [&](Group g, int index, std::uint16_t value) {
        group_ = g;
        groupStep_ = 1;
        groupIndex_ = index;
        groupValue_ = value;
    };
    auto mismatch = [&](const std::string &what) {
        fail(std::string(groupName(int(group_))) + " " + std::to_string(groupIndex_) + ": " + describe(f) +
             " " + what + "; nothing stored");
        group_ = Group::None;
    };
    auto close = [&] { group_ = Group::None; };

    switch (f.letter) {
    case 'K':
        if (i > 63)
            return fail(describe(f) + ": no parameter word " + std::to_string(i));
        return open(Group::Param, i, 0);
    case 'M':
        if (i > 63)
            return fail(describe(f) + ": no record word " + std::to_string(i));
        return open(Group::Record, i, 0);
    case ']':
        if (i >= kAxisPoints)
            return fail(describe(f) + ": no axis point " + std::to_string(i));
        return open(Group::MapWord, i, v);
    case 'F':
        if (f.p1 >= kMapRows || f.p2 >= kMapColumns)
            return fail(describe(f) + ": no map cell at row " + std::to_string(f.p1) + " column " +
                        std::to_string(f.p2));
        // The later steps name the word, not the cell, so the word index is kept, with the row to
        // tell which byte is meant. Row 3, column 2 gives 18 + 27 / 2 = 31, low byte.
        open(Group::MapCell, cellWord(f.p1, f.p2), f.p3);
        groupRow_ = f.p1;
        return;
    case '!':
        if (f.p1 != f.p2 || f.p1 >= kBandCount)
            return fail(describe(f) + ": band index must be given twice and be 0..11");
        return open(Group::Band, i, f.p3);
    default:
        break;
    }

    if (group_ == Group::None) // a second or third step with no group open
        return fail(describe(f) + " without the first step of its group; nothing stored");

    if (i != groupIndex_)
        return mismatch("names another index");
    switch (group_) {
    case Group::Param:
        if (f.letter == 'E') {
            groupValue_ = v;
            groupStep_ = 2;
            return;
        }
        if (v != groupValue_)
            return mismatch("repeats another value than 'E' " + std::to_string(groupValue_));
        memory.params[std::size_t(i)] = v;
        return close();
    case Group::Record:
        memory.records[std::size_t(i)] = v;
        return close();
    case Group::MapWord:
        if (f.letter == '>') {
            groupStep_ = 2;
            return;
        }
        if (v != groupValue_)
            return mismatch("stores another value than ']' " + std::to_string(groupValue_));
        memory.mapWords[std::size_t(i)] = v;
        return close();
    case Group::MapCell:
        if (f.letter == '>') {
            groupStep_ = 2;
            return;
        }
        // Only the byte of the addressed cell is compared, yet the whole word is stored. For row 3
        // and value 120, the word 0x7378 passes and also sets row 2 of that column to 0x73.
        if ((cellIsHighByte(groupRow_) ? f.p2 : f.p3) != groupValue_)
            return mismatch("does not carry the cell value " + std::to_string(groupValue_) + " of 'F'");
        memory.mapWords[std::size_t(i)] = v;
        return close();
    case Group::Band:
        if (f.letter == '4') {
            groupStep_ = 2;
            return;
        }
        if (f.p2 != 0 || f.p3 != groupValue_)
            return mismatch("stores another band word than 0:" + std::to_string(groupValue_));
        memory.bands[std::size_t(i)] = v;
        return close();
    case Group::None:
        break;
    }
}

// An empty vector means no reply, both for refused reads and for commands that act silently. 'd',
// '}', 'L' and '2' all answer with the letter 'd', so the reply letter alone does not tell which
// was asked.
std::vector<std::uint8_t> VirtualController::readCommand(const Frame &f, std::int64_t nowUs) {
    const int i = f.p1;
    switch (f.letter) {
    case 'V': {
        const auto words = engine.liveWords(nowUs, memory);
        std::vector<std::uint8_t> r;
        r.reserve(67);
        r.push_back('V');
        // Starts at 0, not at 'V': this sum covers the 64 data bytes only, while the other replies
        // include their letter.
        unsigned sum = 0;
        for (int n = 31; n >= 0; --n) {
            const auto hi = std::uint8_t(words[std::size_t(n)] >> 8);
            const auto lo = std::uint8_t(words[std::size_t(n)] & 0xFF);
            r.push_back(hi);
            r.push_back(lo);
            sum += hi + lo;
        }
        r.push_back(std::uint8_t(sum & 0xFF));
        r.push_back(';');
        return r;
    }
    case 'I':
        return {'I', hardwareVersion, softwareVersion,
                std::uint8_t(('I' + hardwareVersion + softwareVersion) & 0xFF), ';'};
    case 'd':
    case 'P': {
        if (i > 63) {
            fail(describe(f) + ": no word " + std::to_string(i) + "; not answered");
            return {};
        }
        const std::uint16_t w =
            f.letter == 'd' ? memory.params[std::size_t(i)] : memory.records[std::size_t(i)];
        return wordReply(f.letter == 'd' ? 'd' : 'e', f.p1, std::uint8_t(w >> 8), std::uint8_t(w & 0xFF));
    }
    case '}': {
        if (i >= kMapWordCount) {
            fail(describe(f) + ": no map word " + std::to_string(i) + "; not answered");
            return {};
        }
        const std::uint16_t w = memory.mapWords[std::size_t(i)];
        return wordReply('d', f.p1, std::uint8_t(w >> 8), std::uint8_t(w & 0xFF));
    }
    case 'L':
        if (f.p1 >= kMapRows || f.p2 >= kMapColumns) {
            fail(describe(f) + ": no map cell; not answered");
            return {};
        }
        return wordReply('d', f.p1, f.p2, memory.cell(f.p1, f.p2));
    case '2':
        if (f.p1 != f.p2 || f.p1 >= kBandCount) {
            fail(describe(f) + ": band index must be given twice and be 0..11; not answered");
            return {};
        }
        return wordReply('d', f.p1, 0, std::uint8_t(memory.bands[std::size_t(i)] & 0xFF));
    case 'B':
        engine.setFuelMode(FuelMode::Petrol, nowUs, memory);
        return {};
    case 'A':
        engine.setFuelMode(FuelMode::Automatic, nowUs, memory);
        return {};
    case 'G':
        engine.setFuelMode(FuelMode::Gas, nowUs, memory);
        return {};
    case 'X':
        memory.storedErrors = engine.options().currentErrors; // errors present now are stored again at once
        return {};
    case 'O':
        memory.injectorMask = f.value();
        return {};
    default:
        fail(describe(f) + ": unknown command");
        return {};
    }
}

} // namespace orventa::sim
