/*
 * Turns a recorded event into two short texts in the language shown: whether the controller
 * confirmed it, and what it did. Both are chosen by the event's kind. For writes the summary
 * compares the before and after images through ChangedItems and ChangesText, so an event without
 * both images loaded falls back on its flags or its recorded sentence.
 */
#include "library/event_text.h"

#include "library/item_text.h"
#include "text/product_texts.h"

#include <filesystem>

namespace orventa::library {

namespace {
using locale::ProductMessage;

std::string text(ProductMessage m) {
    return locale::ProductMessageText(m);
}

// The detail lines a read keeps for the items it could not confirm ("unanswered: ...").
int unansweredCount(const std::string &details) {
    int n = 0;
    // The search goes on one character past each match, so every occurrence counts, wherever it
    // stands in a line.
    for (std::size_t at = 0; (at = details.find("unanswered: ", at)) != std::string::npos; ++at)
        ++n;
    return n;
}

std::string fileName(const std::string &path) {
    return std::filesystem::path(path).filename().string();
}
} // namespace

std::string EventCheckText(const EventRow &event) {
    if (event.Kind == EventKind::Read)
        return text(event.Confirmed ? ProductMessage::WorkshopYes : ProductMessage::WorkshopReadIncomplete);
    if (!IsWrite(event.Kind))
        return {};
    // Asked before the kind, so a page or map edit marked confirmed is shown as read back too.
    if (event.Confirmed)
        return text(ProductMessage::WorkshopReadBackOk);
    // Page and map edits are written without a read-back: that is no failure.
    if (event.Kind == EventKind::ParameterEdit || event.Kind == EventKind::MapEdit)
        return text(ProductMessage::WorkshopSavedNoReadBack);
    return text(ProductMessage::WorkshopReadBackFailed);
}

std::string EventSummaryText(const EventRow &event) {
    switch (event.Kind) {
    case EventKind::Read: {
        const int unanswered = unansweredCount(event.Details);
        return unanswered == 0 ? text(ProductMessage::WorkshopSummaryRead)
                               : locale::ProductMessageWith(ProductMessage::WorkshopSummaryReadUnanswered,
                                                            {std::to_string(unanswered)});
    }
    case EventKind::FileWrite:
    case EventKind::ParameterEdit:
    case EventKind::MapEdit:
    case EventKind::FactoryReset:
    case EventKind::Calibration:
    case EventKind::Restore: {
        // A comparison needs both images. With a before image and no after image the text says
        // that nothing was read back; when both exist but are not loaded, the recorded summary is
        // shown.
        if (!event.Before || !event.After)
            return event.HasBefore && !event.HasAfter ? text(ProductMessage::WorkshopSummaryNothingReadBack)
                                                      : event.Summary;
        // The settings only: the working-time counters run on between the two images.
        const auto changes = ChangedItems(ViewOfSnapshot(*event.Before), ViewOfSnapshot(*event.After), false);
        // The list is also empty when just the counters differ, as they were left out above.
        return changes.empty() ? text(ProductMessage::WorkshopSummaryNothingChanged) : ChangesText(changes);
    }
    case EventKind::ErrorsCleared:
        return text(ProductMessage::WorkshopSummaryErrorsCleared);
    case EventKind::Report:
        return text(ProductMessage::WorkshopSummaryReport);
    case EventKind::DatalogRecorded:
    case EventKind::DatalogOpened:
    case EventKind::Import:
        return event.Path.empty() ? event.Summary : fileName(event.Path);
    case EventKind::ErrorsRead:
        break;
    }
    return event.Summary;
}

} // namespace orventa::library
