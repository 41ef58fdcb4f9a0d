#include "platform/audio/PulseAudioOutput.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int BytesPerFrame = 2 * sizeof(std::int16_t);
// A stream that has not taken one write within its whole buffer's time and
// this much more has stalled: the server is no longer playing it. A new
// stream on a sink that was idle may wait about a second before the server
// starts taking it; that is a slow start, not a stall.
constexpr pa_usec_t StallMarginUsec = 3'000'000;
// While waiting for room, how often the writer looks whether the stream stalled.
constexpr pa_usec_t StallCheckUsec = 100'000;
// How long the server may take to answer a connection, a new stream or a
// question; a busy server answers within milliseconds.
constexpr pa_usec_t AnswerUsec = 5'000'000;

// Every callback only wakes the thread that waits for the server.
void contextChanged(pa_context*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}
void streamChanged(pa_stream*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}
void streamWritable(pa_stream*, std::size_t, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}
void timingUpdated(pa_stream*, int, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}
void timeUp(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

} // namespace

std::unique_ptr<AudioOutput> PulseAudioOutput::open(int sampleRate, int bufferFrames) {
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput);
    if (!output->connect(sampleRate, bufferFrames)) {
        return nullptr;
    }
    return output;
}

PulseAudioOutput::~PulseAudioOutput() {
    if (loop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    if (stream_ != nullptr) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_ != nullptr) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseAudioOutput::connect(int sampleRate, int bufferFrames) {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        return false;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "gammes");
    if (context_ == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context_, contextChanged, loop_);
    // A server that is not running is not started for us: ALSA is tried next.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    const bool ready = waitForAnswer([this]() -> std::optional<bool> {
                           const pa_context_state_t state = pa_context_get_state(context_);
                           if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) {
                               return state == PA_CONTEXT_READY;
                           }
                           return std::nullopt;
                       }) &&
                       createStream(sampleRate, bufferFrames) && learnBuffer(sampleRate);
    pa_threaded_mainloop_unlock(loop_);
    return ready;
}

bool PulseAudioOutput::createStream(int sampleRate, int bufferFrames) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sampleRate), 2};
    stream_ = pa_stream_new(context_, "gammes", &format, nullptr);
    if (stream_ == nullptr) {
        return false;
    }
    pa_stream_set_state_callback(stream_, streamChanged, loop_);
    pa_stream_set_write_callback(stream_, streamWritable, loop_);
    // The whole way to the loudspeaker holds bufferFrames, refilled in
    // quarters: a writer held up for most of a buffer still does not starve
    // the server (a buffer of one period drops out on a busy machine).
    const auto bytes = static_cast<std::uint32_t>(bufferFrames * BytesPerFrame);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = bytes;
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = bytes / 4;
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    return pa_stream_connect_playback(stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                      nullptr) == 0 &&
           waitForAnswer([this]() -> std::optional<bool> {
               const pa_stream_state_t state = pa_stream_get_state(stream_);
               if (state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state)) {
                   return state == PA_STREAM_READY;
               }
               return std::nullopt;
           });
}

bool PulseAudioOutput::learnBuffer(int sampleRate) {
    // What the server granted (a user's setting may override what was asked):
    // the stream's own buffer plus the latency it set the sink to.
    const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_);
    pa_operation* update = pa_stream_update_timing_info(stream_, timingUpdated, loop_);
    if (granted == nullptr || update == nullptr) {
        return false;
    }
    const std::uint32_t streamBytes = granted->tlength;
    const bool answered = waitForAnswer([update]() -> std::optional<bool> {
        if (pa_operation_get_state(update) == PA_OPERATION_RUNNING) {
            return std::nullopt;
        }
        return true;
    });
    if (!answered) {
        pa_operation_cancel(update);
    }
    pa_operation_unref(update);
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (!answered || timing == nullptr) {
        return false;
    }
    sinkFrames_ =
        static_cast<int>(timing->configured_sink_usec * std::uint64_t(sampleRate) / 1000000);
    bufferFrames_ = static_cast<int>(streamBytes / BytesPerFrame) + sinkFrames_;
    stallUsec_ = pa_usec_t(bufferFrames_) * 1000000 / pa_usec_t(sampleRate) + StallMarginUsec;
    return true;
}

bool PulseAudioOutput::write(const std::int16_t* frames, int count) {
    pa_threaded_mainloop_lock(loop_);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frames);
    std::size_t left = std::size_t(count) * BytesPerFrame;
    bool good = true;
    // A sound server that is playing makes room for these frames within its
    // buffer's time; one that does not is no longer playing the stream.
    const pa_usec_t deadlineUsec = pa_rtclock_now() + stallUsec_;
    while (left > 0 && good) {
        const std::size_t writable = pa_stream_writable_size(stream_);
        if (writable == static_cast<std::size_t>(-1) ||
            pa_stream_get_state(stream_) != PA_STREAM_READY) {
            good = false;
        } else if (writable < BytesPerFrame) {
            // A stalled stream fails the write, so that the device closes it
            // (and opens a new one for the next playing) rather than waiting
            // for ever, which would also hold up the program's exit.
            good = pa_rtclock_now() < deadlineUsec;
            if (good) {
                waitAtMost(StallCheckUsec);
            }
        } else {
            const std::size_t now = std::min(writable - writable % BytesPerFrame, left);
            good = pa_stream_write(stream_, bytes, now, nullptr, 0, PA_SEEK_RELATIVE) == 0;
            bytes += now;
            left -= now;
        }
    }
    pa_threaded_mainloop_unlock(loop_);
    return good;
}

bool PulseAudioOutput::waitForAnswer(const std::function<std::optional<bool>()>& outcome) {
    const pa_usec_t deadlineUsec = pa_rtclock_now() + AnswerUsec;
    for (;;) {
        if (const std::optional<bool> known = outcome()) {
            return *known;
        }
        if (pa_rtclock_now() >= deadlineUsec) {
            return false;
        }
        waitAtMost(StallCheckUsec);
    }
}

void PulseAudioOutput::waitAtMost(pa_usec_t usec) {
    pa_time_event* alarm = pa_context_rttime_new(context_, pa_rtclock_now() + usec, timeUp, loop_);
    pa_threaded_mainloop_wait(loop_);
    if (alarm != nullptr) {
        pa_threaded_mainloop_get_api(loop_)->time_free(alarm);
    }
}

} // namespace platform
