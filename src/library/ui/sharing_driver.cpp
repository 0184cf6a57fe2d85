/*
 * Drives the outbox of shared events from one single-shot timer and puts its state into words.
 * Each timeout runs Step, which does nothing on the network while the link is busy, and otherwise
 * emits the status and may choose a short delay itself; if it did not, the timer starts again with
 * nextWaitMs_. That field carries the growing delay from one failure to the next.
 */
#include "library/ui/sharing_driver.h"

#include "library/workshop_recorder.h"
#include "text/product_texts.h"

#include <QEvent>
#include <algorithm>

namespace orventa::library::ui {

namespace {

QString msg(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

} // namespace

QString SharingStatusWords(const SharingStatus &status) {
    using locale::ProductMessage;
    const QString count = QString::number(status.Waiting);
    switch (status.State) {
    case SharingState::LocalOnly:
        return msg(ProductMessage::WorkshopSharingLocal);
    case SharingState::AllSent:
        return msg(ProductMessage::WorkshopSharingAllSent);
    case SharingState::Waiting:
        return msg(ProductMessage::WorkshopSharingWaiting).arg(count);
    case SharingState::WaitingFail:
        // A failure is worded by its cause in the next switch; a cause without words of its own
        // gets the general text at the end.
        break;
    }
    switch (status.Problem) {
    case StoreProblem::Unreachable:
        return msg(ProductMessage::WorkshopSharingUnreachable).arg(count);
    case StoreProblem::LoginRefused:
        return msg(ProductMessage::WorkshopSharingRefused).arg(count);
    case StoreProblem::Secure:
        return msg(ProductMessage::WorkshopSharingInsecure).arg(count);
    case StoreProblem::NotSetUp:
        return msg(ProductMessage::WorkshopSharingNotSetUp).arg(count);
    case StoreProblem::NoPermission:
        return msg(ProductMessage::WorkshopSharingNoPermission).arg(count);
    default:
        break;
    }
    return msg(ProductMessage::WorkshopSharingFailed).arg(count);
}

SharingDriver::SharingDriver(WorkshopRecorder &recorder, QObject *parent)
    : QObject(parent), sharing_([&recorder]() -> WorkshopLibrary & { return recorder.Library(); }) {
    timer_.setObjectName(QStringLiteral("TimerWorkshopSharing"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        Step();
        // Step may have started the timer with a shorter delay, which a second start would
        // overwrite.
        if (!timer_.isActive()) {
            timer_.start(nextWaitMs_);
        }
    });
    timer_.start(kFirstStepMs);
}

void SharingDriver::Reconfigure() {
    sharing_.Reconfigure();
    nextWaitMs_ = kIdleStepMs;
    emit statusChanged(StatusText());
    // Starting the timer replaces the pending wait, which may be as long as five minutes after
    // failures.
    timer_.start(kMoreWorkStepMs);
}

bool SharingDriver::Step() {
    if (LinkIdle && !LinkIdle()) {
        // The link is busy: no network now, but the count of waiting events is still told.
        if (sharing_.Configured()) {
            emit statusChanged(StatusText());
        }
        return false;
    }
    const auto result = sharing_.Step(kBatchesPerStep);
    if (!result) {
        return false; // no server: nothing to do, and the status does not change
    }
    emit statusChanged(StatusText());
    // The attempt has neither failed nor succeeded yet, so nextWaitMs_ is left as it is.
    if (sharing_.Connecting()) {
        timer_.start(kConnectingStepMs);
        return true;
    }
    // After a problem no short delay is set, and the timeout handler uses the wait worked out
    // below: from 30 s it becomes 60, 120, 240 and then 300 s.
    if (!result->Done && result->Problem == StoreProblem::None) {
        timer_.start(kMoreWorkStepMs);
    }
    // Each failure in a row doubles the wait for the next try: a PC away from the workshop's
    // network is not held by a connection timeout every half minute.
    nextWaitMs_ =
        result->Problem == StoreProblem::None ? kIdleStepMs : std::min(nextWaitMs_ * 2, kLongestWaitMs);
    return true;
}

void SharingDriver::FollowLanguageOf(QObject *window) {
    window->installEventFilter(this);
}

bool SharingDriver::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        emit statusChanged(StatusText());
    }
    // The event is passed on, so the window still handles its own language change.
    return QObject::eventFilter(watched, event);
}

QString SharingDriver::StatusText() {
    return msg(locale::ProductMessage::WorkshopSharing).arg(SharingStatusWords(sharing_.Status()));
}

} // namespace orventa::library::ui
