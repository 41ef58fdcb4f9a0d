/*
 * Runs a PulseAudio context on its own loop thread and turns its asynchronous answers into
 * blocking waits. Callbacks on that thread signal the waiter, which rechecks the state under the
 * loop lock; a timer signals it too, so that it can notice its deadline when the server stays
 * silent.
 */
#include "platform/audio/PulseAudioConnection.h"

namespace platform {
namespace {

// How long the server may take to answer a connection, a new stream or a
// question; a busy server answers within milliseconds.
constexpr pa_usec_t AnswerUsec = 5'000'000;
// While waiting for an answer, how often the waiter looks at the clock.
constexpr pa_usec_t AnswerCheckUsec = 100'000;

void contextChanged(pa_context*, void* loop) {
    wakeWaiter(static_cast<pa_threaded_mainloop*>(loop));
}
void timeUp(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop) {
    wakeWaiter(static_cast<pa_threaded_mainloop*>(loop));
}

} // namespace

void wakeWaiter(pa_threaded_mainloop* loop) {
    pa_threaded_mainloop_signal(loop, 0);
}

std::shared_ptr<PulseAudioConnection> PulseAudioConnection::connect() {
    std::shared_ptr<PulseAudioConnection> connection(new PulseAudioConnection);
    if (!connection->open()) {
        return nullptr;
    }
    return connection;
}

PulseAudioConnection::~PulseAudioConnection() {
    if (loop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    if (context_ != nullptr) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    // Stopping joins the loop thread, which needs this lock to finish, so the lock must be
    // released first.
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseAudioConnection::open() {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        return false;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "gammes");
    if (context_ == nullptr) {
        return false;
    }
    // No lock is needed up to the start of the loop, as its thread does not run yet.
    pa_context_set_state_callback(context_, contextChanged, loop_);
    // A server that is not running is not started for us: ALSA is tried next.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    const bool ready = waitForAnswer([this]() -> std::optional<bool> {
        const pa_context_state_t state = pa_context_get_state(context_);
        // Ready, failed and terminated end the wait; the connecting states in between keep it
        // going.
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
            return state == PA_CONTEXT_READY;
        }
        return std::nullopt;
    });
    pa_threaded_mainloop_unlock(loop_);
    return ready;
}

bool PulseAudioConnection::good() {
    pa_threaded_mainloop_lock(loop_);
    const bool ready = pa_context_get_state(context_) == PA_CONTEXT_READY;
    pa_threaded_mainloop_unlock(loop_);
    return ready;
}

bool PulseAudioConnection::waitForAnswer(const std::function<std::optional<bool>()>& outcome) {
    const pa_usec_t deadlineUsec = pa_rtclock_now() + AnswerUsec;
    for (;;) {
        // The outcome is checked before the clock, so an answer that comes with the last wake-up
        // still counts.
        if (const std::optional<bool> known = outcome()) {
            return *known;
        }
        if (pa_rtclock_now() >= deadlineUsec) {
            return false;
        }
        waitAtMost(AnswerCheckUsec);
    }
}

void PulseAudioConnection::waitAtMost(pa_usec_t usec) {
    pa_time_event* alarm = pa_context_rttime_new(context_, pa_rtclock_now() + usec, timeUp, loop_);
    // The wait gives up the loop lock while it sleeps, which lets callbacks run, and holds it
    // again on return.
    pa_threaded_mainloop_wait(loop_);
    if (alarm != nullptr) {
        // The alarm is freed whether or not it fired, so an early wake-up leaves no timer behind.
        pa_threaded_mainloop_get_api(loop_)->time_free(alarm);
    }
}

} // namespace platform
