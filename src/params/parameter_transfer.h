#pragma once
// Moving the parameter image between the system and the controller: one word, the whole table in
// either direction, the factory values, and the fixed refresh that follows every read. Writes are
// fixed command groups with fixed pauses and are never confirmed; the only check made on the table
// is the programmed marker in word 0.

#include "link/serial_link.h"
#include "params/parameter_image.h"
#include "params/transfer_steps.h"
#include "text/message_table.h"

#include <functional>
#include <vector>

namespace orventa::params {

// A Yes/No question whose text and caption are message-table entries; true for Yes.
using TAskYesNo = std::function<bool(text::MessageKey question, text::MessageKey caption)>;

// What a whole-table transfer works with. An empty Ask answers every question No.
struct TTransferContext {
    link::TSerialLink &Link;
    TParameterImage &Image;
    RefreshSteps &Steps;
    MapSteps &Maps;
    TAskYesNo Ask;
};

// Words 63 down to 1 from the image, each preceded by one progress step, then word 0 as the programmed
// marker (the image's entry 0 is neither sent nor changed). The progress maximum is not set here.
void WriteAllParameters(link::TSerialLink &link, const TParameterImage &image, ProgressSink &progress);

// Empties the serial input, pauses 20 ms, then reads words 0..63 with 'd' into the image (progress
// maximum 63, position i after word i). A reply that fails its tests leaves its entry as it was;
// the indexes of those words are returned, so a caller can tell a complete table from a mixed one.
std::vector<int> ReadParameterWords(link::TSerialLink &link, TParameterImage &image, ProgressSink &progress);

// True when entry 0 is neither the programmed marker nor 0: the controller was never programmed.
bool NeedsProgramming(const TParameterImage &image);

// ReadParameterWords; the marker check, asking MsgNotProgrammedQuestion / MsgNotProgrammedCaption and
// running ApplyFactoryDefaults on Yes; then RefreshAfterRead. Returns the words that did not answer.
std::vector<int> ReadAllParameters(TTransferContext &context);

// "Param." and the first portion of ShowParameters; the maps; the factory data and the injection bar
// scale; the second portion; the car data; the third portion; the car-data check.
void RefreshAfterRead(TTransferContext &context);

// Factory values into the image, WriteAllParameters, then the factory maps. Nothing is read back.
void ApplyFactoryDefaults(TTransferContext &context);

// Asks MsgResetQuestion / MsgResetCaption; on Yes: ApplyFactoryDefaults, word 53 = 0,
// ReadAllParameters. Returns whether the reset ran.
bool FactoryReset(TTransferContext &context);

} // namespace orventa::params
