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

void streamChanged(pa_stream*, void* loop) {
    wakeWaiter(static_cast<pa_threaded_mainloop*>(loop));
}
void streamWritable(pa_stream*, std::size_t, void* loop) {
    wakeWaiter(static_cast<pa_threaded_mainloop*>(loop));
}
void timingUpdated(pa_stream*, int, void* loop) {
    wakeWaiter(static_cast<pa_threaded_mainloop*>(loop));
}
void playbackStarted(pa_stream*, void* started) {
    *static_cast<bool*>(started) = true;
}

} // namespace

AudioOutputOpener PulseAudioOutput::opener() {
    // Only the thread that opens outputs uses the connection kept here.
    auto kept = std::make_shared<std::shared_ptr<PulseAudioConnection>>();
    return [kept](int sampleRate, int bufferFrames) -> std::unique_ptr<AudioOutput> {
        if (*kept && !(*kept)->good()) {
            kept->reset();
        }
        if (!*kept) {
            *kept = PulseAudioConnection::connect();
        }
        return *kept ? openOn(*kept, sampleRate, bufferFrames) : nullptr;
    };
}

std::unique_ptr<AudioOutput>
PulseAudioOutput::openOn(std::shared_ptr<PulseAudioConnection> connection, int sampleRate,
                         int bufferFrames) {
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput(std::move(connection)));
    pa_threaded_mainloop_lock(output->loop_);
    const bool ready = output->createStream(sampleRate, bufferFrames) &&
                       output->learnBuffer(sampleRate, bufferFrames);
    pa_threaded_mainloop_unlock(output->loop_);
    if (!ready) {
        return nullptr;
    }
    return output;
}

PulseAudioOutput::~PulseAudioOutput() {
    pa_threaded_mainloop_lock(loop_);
    if (stream_ != nullptr) {
        // The connection outlives the stream: nothing it says of the stream
        // from now on may reach this object.
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_started_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    pa_threaded_mainloop_unlock(loop_);
}

bool PulseAudioOutput::createStream(int sampleRate, int bufferFrames) {
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sampleRate), 2};
    stream_ = pa_stream_new(connection_->context(), "gammes", &format, nullptr);
    if (stream_ == nullptr) {
        return false;
    }
    pa_stream_set_state_callback(stream_, streamChanged, loop_);
    pa_stream_set_write_callback(stream_, streamWritable, loop_);
    pa_stream_set_started_callback(stream_, playbackStarted, &started_);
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
           connection_->waitForAnswer([this]() -> std::optional<bool> {
               const pa_stream_state_t state = pa_stream_get_state(stream_);
               if (state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state)) {
                   return state == PA_STREAM_READY;
               }
               return std::nullopt;
           });
}

bool PulseAudioOutput::learnBuffer(int sampleRate, int askedFrames) {
    // What the server granted (a user's setting may override what was asked):
    // the stream's own buffer plus the latency it set the sink to.
    const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_);
    pa_operation* update = pa_stream_update_timing_info(stream_, timingUpdated, loop_);
    if (granted == nullptr || update == nullptr) {
        return false;
    }
    const std::uint32_t streamBytes = granted->tlength;
    const bool answered = connection_->waitForAnswer([update]() -> std::optional<bool> {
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
    const auto frames = [sampleRate](pa_usec_t usec) {
        return static_cast<int>(usec * std::uint64_t(sampleRate) / 1000000);
    };
    sinkFrames_ = frames(timing->configured_sink_usec);
    // PulseAudio's sink says how far it has rendered ahead; PipeWire's says 0.
    const bool sinkRendersAhead = timing->sink_usec != 0;
    // A server that grants less than asked (PULSE_LATENCY_MSEC set to 20 ms,
    // say) and whose sink renders ahead (PulseAudio's) is still given the
    // buffer asked for, beyond what it requests, once it has started playing
    // the stream: with 20 ms it dropped out now and then, quiet. Before the
    // start, a new stream on a sink that was idle may wait most of a second,
    // and frames written beyond its requests meanwhile were lost. A sink
    // that renders nothing ahead (PipeWire's, which says 0) is given only
    // what it requests: written beyond, it dropped out as often at 20 ms,
    // when its server missed its own wakeups, and never ran dry either way.
    // (A server rounds what it grants: a frame or two less is what was asked.)
    const int grantedFrames = static_cast<int>(streamBytes / BytesPerFrame) + sinkFrames_;
    writesAhead_ = grantedFrames < askedFrames - askedFrames / 10 && sinkRendersAhead;
    bufferFrames_ = writesAhead_ ? askedFrames : grantedFrames;
    // A running sink has rendered ahead and passed on up to its latency,
    // and what it mixes of a new stream into that is lost. One still running
    // at a longer latency than the one set for this stream (it was idle, or
    // another stream wanted it) loses more: 56 ms where the sink said 870 ms
    // and this stream 25 ms, 30 ms and more where this stream said 5 ms (its
    // server granting 20 ms of the 100 asked); up to the larger of the buffer
    // asked and the one granted is kept silent. A sink that has rendered nothing
    // ahead (it says 0: PipeWire's, which mixes a new stream from its next
    // cycle and lost nothing of a pacat's first frames) loses nothing.
    unheardFrames_ = sinkRendersAhead
                         ? std::max(sinkFrames_, std::min(frames(timing->sink_usec),
                                                          std::max(grantedFrames, askedFrames)))
                         : 0;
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
        const bool beyondRequests = writesAhead_ && started_;
        if (writable == static_cast<std::size_t>(-1) ||
            pa_stream_get_state(stream_) != PA_STREAM_READY) {
            good = false;
        } else if (writable < BytesPerFrame && !beyondRequests) {
            // A stalled stream fails the write, so that the device closes it
            // (and opens a new one for the next playing) rather than waiting
            // for ever, which would also hold up the program's exit.
            good = pa_rtclock_now() < deadlineUsec;
            if (good) {
                connection_->waitAtMost(StallCheckUsec);
            }
        } else {
            const std::size_t now =
                beyondRequests ? left : std::min(writable - writable % BytesPerFrame, left);
            good = pa_stream_write(stream_, bytes, now, nullptr, 0, PA_SEEK_RELATIVE) == 0;
            bytes += now;
            left -= now;
        }
    }
    pa_threaded_mainloop_unlock(loop_);
    return good;
}

} // namespace platform
