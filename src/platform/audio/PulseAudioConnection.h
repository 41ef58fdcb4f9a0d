// A connection to the sound server through the PulseAudio protocol (which
// PipeWire desktops also serve): its thread and its context, kept from one
// stream to the next, so that a new sound does not wait for a new connection.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <pulse/pulseaudio.h>

namespace platform {

class PulseAudioConnection {
public:
    // nullptr when no server answers.
    static std::shared_ptr<PulseAudioConnection> connect();
    ~PulseAudioConnection();
    PulseAudioConnection(const PulseAudioConnection&) = delete;
    PulseAudioConnection& operator=(const PulseAudioConnection&) = delete;

    // False once the server has gone away or failed the connection.
    bool good();

    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }

    // With the loop locked: waits until outcome() gives true (done) or false
    // (failed). A server that has not answered within a few seconds counts
    // as failed, so that a stuck server holds neither the sound nor the exit.
    bool waitForAnswer(const std::function<std::optional<bool>()>& outcome);
    // With the loop locked: waits for any callback, or at most that long.
    void waitAtMost(pa_usec_t usec);

private:
    PulseAudioConnection() = default;
    bool open();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

// Every callback of a stream or context on the connection only wakes the
// thread that waits for the server.
void wakeWaiter(pa_threaded_mainloop* loop);

} // namespace platform
