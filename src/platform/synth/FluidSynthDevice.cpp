#include "platform/synth/FluidSynthDevice.h"

#include "platform/audio/SampleFormat.h"
#include "platform/synth/MidiShortMessage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

constexpr double FramesPerMillisecond = FluidSynthDevice::SampleRate / 1000.0;
constexpr auto IdleFrames =
    static_cast<std::int64_t>(FluidSynthDevice::IdleMilliseconds * FramesPerMillisecond);
constexpr auto SendMarginFrames =
    static_cast<std::int64_t>(FluidSynthDevice::SendMarginMilliseconds * FramesPerMillisecond);
constexpr auto StartSilenceFrames = static_cast<std::int64_t>(
    FluidSynthDevice::StartSilenceMilliseconds * FramesPerMillisecond);
constexpr auto SendAheadFrames =
    static_cast<std::int64_t>(FluidSynthDevice::SendAheadMilliseconds * FramesPerMillisecond);
// Messages taken off the queue at once, so that the rendering thread applies
// them without holding the queue's lock.
constexpr std::size_t MessagesPerTake = 32;

bool inaudible(float sample) {
    return std::abs(sample) < 1e-4f;
}

bool startsNote(std::uint32_t message) {
    const MidiShortMessage m = unpackShortMessage(message);
    return m.kind == NoteOnKind && m.data2 > 0;
}

bool readable(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

} // namespace

FluidSynthDevice::FluidSynthDevice(std::string soundfontPath, Output output, Clock& clock)
    : soundfontPath_(std::move(soundfontPath)), output_(output),
      outputs_(output == Output::SoundServer ? systemAudioOutputs() : AudioOutputList{}),
      clock_(clock) {}

FluidSynthDevice::FluidSynthDevice(std::string soundfontPath, AudioOutputList outputs, Clock& clock)
    : soundfontPath_(std::move(soundfontPath)), output_(Output::SoundServer),
      outputs_(std::move(outputs)), clock_(clock) {}

FluidSynthDevice::~FluidSynthDevice() {
    close();
}

QString FluidSynthDevice::name() const {
    return QStringLiteral("FluidSynth");
}

bool FluidSynthDevice::open() {
    if (thread_.joinable()) {
        return true;
    }
    if (!readable(soundfontPath_)) {
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        queue_.clear();
        load_ = Load::Pending;
        playing_ = false;
        stopping_ = false;
    }
    if (output_ == Output::SoundServer) {
        thread_ = std::thread(&FluidSynthDevice::runPlayer, this);
    } else {
        thread_ = std::thread(&FluidSynthDevice::createSynthesizer, this);
    }
    return true;
}

void FluidSynthDevice::send(std::uint32_t message) {
    sendAt(message, clock_.monotonicMilliseconds());
}

void FluidSynthDevice::sendAt(std::uint32_t message, double stampMs) {
    {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable() || load_ == Load::Failed) {
            return;
        }
        queue_.push_back({message, stampMs});
    }
    changed_.notify_all();
}

double FluidSynthDevice::sendAheadMilliseconds() const {
    return output_ == Output::SoundServer ? SendAheadMilliseconds : 0.0;
}

void FluidSynthDevice::close() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::unique_lock lock(mutex_);
        if (output_ == Output::SoundServer) {
            changed_.wait_for(lock, std::chrono::milliseconds(CloseDrainMilliseconds),
                              [this] { return !playing_ && queue_.empty(); });
        }
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    engine_.reset();
}

void FluidSynthDevice::render(float* left, float* right, int frames) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    {
        const std::lock_guard lock(mutex_);
        if (load_ != Load::Done) {
            return;
        }
    }
    if (playing_ || startPlaying(static_cast<std::int64_t>(
                                     std::llround(LatencyMilliseconds * FramesPerMillisecond)),
                                 0)) {
        if (renderPlaying(left, right, frames, IdleFrames)) {
            endPlaying();
        }
    } else {
        // Between playings the caller's stream goes on, and with it the
        // reverb's last echoes, as a sound card's would.
        for (int done = 0; done < frames; done += BlockFrames) {
            engine_->render(left + done, right + done, std::min(BlockFrames, frames - done));
        }
    }
}

bool FluidSynthDevice::waitUntilLoaded() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return load_ != Load::Pending; });
    return load_ == Load::Done;
}

bool FluidSynthDevice::rendering() {
    const std::lock_guard lock(mutex_);
    return playing_ || !queue_.empty();
}

void FluidSynthDevice::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !playing_ && queue_.empty(); });
}

bool FluidSynthDevice::createSynthesizer() {
    engine_ = FluidSynthEngine::create(soundfontPath_);
    const bool ready = engine_ != nullptr;
    {
        const std::lock_guard lock(mutex_);
        load_ = ready ? Load::Done : Load::Failed;
        if (!ready) {
            queue_.clear();
        }
    }
    changed_.notify_all();
    return ready;
}

void FluidSynthDevice::runPlayer() {
    if (!createSynthesizer()) {
        return;
    }
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
        }
        if (applyInaudibleMessages()) {
            changed_.notify_all();
            continue;
        }
        // The output is opened here rather than in send(): however long it
        // takes, the messages keep the places their stamps give them.
        if (std::unique_ptr<AudioOutput> output = outputs_.open(SampleRate, OutputBufferFrames)) {
            play(*output);
            // Closed before the playing is said to have ended, so that
            // whoever waits for the end finds the output closed.
            output.reset();
            endPlaying();
        } else {
            const std::lock_guard lock(mutex_);
            queue_.clear();
        }
        changed_.notify_all();
    }
}

bool FluidSynthDevice::applyInaudibleMessages() {
    // While nothing sounds, a message that starts no note changes nothing
    // that can be heard before the next note: those at the head of the queue
    // are applied at once, and when nothing else is queued no output is
    // opened for them (the sixteen channels silenced at open and at close
    // would otherwise open the output and keep it for its idle time).
    if (engine_->sounding()) {
        return false;
    }
    for (;;) {
        std::vector<std::uint32_t> inaudible;
        {
            const std::lock_guard lock(mutex_);
            while (!queue_.empty() && !startsNote(queue_.front().message)) {
                inaudible.push_back(queue_.front().message);
                queue_.pop_front();
            }
            // Messages sent while the last ones were applied are taken on
            // the next round, so that a burst of them opens nothing either.
            if (inaudible.empty()) {
                return queue_.empty();
            }
        }
        for (const std::uint32_t message : inaudible) {
            engine_->apply(message);
        }
    }
}

void FluidSynthDevice::play(AudioOutput& output) {
    // Rendering keeps at most the output's buffer and the period being
    // rendered ahead of the clock. A message comes SendAheadFrames before its
    // stamp, give or take the margin: the lead is what rendering's lead and
    // the margin exceed that by, so a message is always queued before its
    // place is rendered, and never less than the start's silence (a smaller
    // buffer than the one asked for leaves more room, not less silence).
    // The silence covers what the output may lose at its start: a PulseAudio
    // null sink's monitor lost exactly the sink's latency of a new stream
    // (20 ms of a pacat at 20 ms, 7.5 ms at 7.5 ms), and the first note's
    // attack with it when the silence was shorter.
    const std::int64_t buffer = output.bufferFrames();
    const std::int64_t renderAhead = buffer + PeriodFrames;
    const std::int64_t silence = output.unheardStartFrames() + StartSilenceFrames;
    if (!startPlaying(std::max(silence, renderAhead + SendMarginFrames - SendAheadFrames),
                      renderAhead)) {
        return;
    }
    std::vector<float> left(PeriodFrames), right(PeriodFrames);
    std::vector<std::int16_t> frames(2 * PeriodFrames);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (stopping_) {
                    return;
                }
                const double allowedFrames =
                    (clock_.monotonicMilliseconds() - anchorMs_) * FramesPerMillisecond +
                    double(renderAheadFrames_);
                const double waitFrames = double(renderedFrames_ + PeriodFrames) - allowedFrames;
                if (waitFrames <= 0) {
                    break;
                }
                changed_.wait_for(lock, std::chrono::duration<double, std::milli>(
                                            waitFrames / FramesPerMillisecond));
            }
        }
        // The output is closed only once all it holds is silence.
        const bool idle =
            renderPlaying(left.data(), right.data(), PeriodFrames, IdleFrames + buffer);
        interleave(left.data(), right.data(), PeriodFrames, frames.data());
        if (!output.write(frames.data(), PeriodFrames) || idle) {
            return;
        }
    }
}

bool FluidSynthDevice::startPlaying(std::int64_t lead, std::int64_t renderAhead) {
    const std::lock_guard lock(mutex_);
    if (queue_.empty()) {
        return false;
    }
    anchorMs_ = queue_.front().stampMs;
    leadFrames_ = lead;
    renderAheadFrames_ = renderAhead;
    renderedFrames_ = 0;
    silentFrames_ = 0;
    playing_ = true;
    return true;
}

void FluidSynthDevice::endPlaying() {
    // What still sounds is below hearing; cut it, so that it does not come
    // back when the next playing starts rendering again.
    engine_->allSoundsOff();
    {
        const std::lock_guard lock(mutex_);
        playing_ = false;
    }
    changed_.notify_all();
}

bool FluidSynthDevice::renderPlaying(float* left, float* right, int frames,
                                     std::int64_t idleFrames) {
    for (int done = 0; done < frames;) {
        const int count = std::min(BlockFrames, frames - done);
        // FluidSynth starts a voice one block after the block in which its
        // Note On arrives; messages are applied a block ahead for that, and
        // those due before the middle of the next block start with it: each
        // lands on the block boundary nearest to its place.
        applyDueMessages(renderedFrames_ + BlockFrames + BlockFrames / 2);
        engine_->render(left + done, right + done, count);
        renderedFrames_ += count;
        done += count;
    }

    bool silent;
    {
        const std::lock_guard lock(mutex_);
        silent = queue_.empty();
    }
    if (silent) {
        // A release or reverb tail below -80 dBFS is inaudible; rendering it
        // for seconds would only cost CPU.
        silent = !engine_->sounding() || (std::all_of(left, left + frames, inaudible) &&
                                          std::all_of(right, right + frames, inaudible));
    }
    silentFrames_ = silent ? silentFrames_ + frames : 0;
    return silentFrames_ >= idleFrames;
}

void FluidSynthDevice::applyDueMessages(std::int64_t before) {
    std::array<std::uint32_t, MessagesPerTake> due;
    std::size_t count;
    do {
        count = 0;
        {
            const std::lock_guard lock(mutex_);
            while (!queue_.empty() && count < due.size()) {
                const StampedMessage& next = queue_.front();
                const std::int64_t place =
                    std::llround((next.stampMs - anchorMs_) * FramesPerMillisecond) + leadFrames_;
                if (place >= before) {
                    break;
                }
                // A note that comes after its place was rendered starts with
                // the next block, and the rest of the playing moves as much
                // later: the note keeps its length, the following ones their
                // distance from it.
                if (place < renderedFrames_ + BlockFrames / 2 && startsNote(next.message)) {
                    leadFrames_ += renderedFrames_ + BlockFrames - place;
                }
                due[count++] = next.message;
                queue_.pop_front();
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            engine_->apply(due[i]);
        }
    } while (count == due.size());
}

} // namespace platform
