#pragma once
// What the terminal shows while the session works: the stage names of long transfers on stderr,
// the answers to the system's Yes/No questions (never a silent reset), and the notes a full read
// leaves (controller not programmed, car data never saved).

#include "session/controller_session.h"

#include <cstdio>
#include <string_view>

namespace orventa::cli {

class CliSessionDisplay final : public session::SessionDisplay {
public:
    // Yes to "Czy dokonać resetu ustawień?" only after the user agreed to a factory reset.
    bool AllowFactoryReset = false;

    // What the last full read found.
    bool NotProgrammed = false;
    bool CarDataWasNeverSaved = false;

    void ShowStatus(std::string_view text) override {
        if (!text.empty()) {
            std::fprintf(stderr, "  %.*s\n", static_cast<int>(text.size()), text.data());
        }
    }
    void CarDataNotSaved() override { CarDataWasNeverSaved = true; }
    bool Ask(text::MessageKey question, text::MessageKey) override {
        if (question == text::MessageKey::MsgNotProgrammedQuestion) {
            // The terminal tool reads without changing anything: the reset this question offers is
            // left to `factory-reset`.
            NotProgrammed = true;
            return false;
        }
        if (question == text::MessageKey::MsgResetQuestion) {
            return AllowFactoryReset;
        }
        return false;
    }
};

} // namespace orventa::cli
