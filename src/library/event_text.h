#pragma once
// A recorded event in the fitter's words and the language shown, made from what the library keeps of
// it (its kind, whether it was read back, its images, its detail lines and file) rather than from
// the English sentence it was recorded with: the Workshop window's timeline shows these.

#include "library/library_records.h"

#include <string>

namespace orventa::library {

// Whether the controller confirmed it: a read complete or not; a write read back as sent, written
// without a read-back (a page or map edit, never read back by design) or not confirmed. Empty for
// the kinds that neither read nor write the settings.
std::string EventCheckText(const EventRow &event);

// What it did: a read (with the items it could not confirm), a write by the items it changed (the
// images must be loaded: EventById), a report, a file. An event of a kind without data of its own
// shows the text it was recorded with.
std::string EventSummaryText(const EventRow &event);

} // namespace orventa::library
