#include "platform/FluidSynthDevice.h"

#include "platform/Clock.h"
#include "platform/FluidSynthLog.h"
#include "platform/MidiShortMessage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fluidsynth.h>
#include <vector>

namespace platform {
namespace {

constexpr double FramesPerMillisecond = FluidSynthDevice::SampleRate / 1000.0;
constexpr auto IdleFrames =
    static_cast<std::int64_t>(FluidSynthDevice::IdleMilliseconds * FramesPerMillisecond);
constexpr auto SendMarginFrames =
    static_cast<std::int64_t>(FluidSynthDevice::SendMarginMilliseconds * FramesPerMillisecond);
// Messages taken off the queue at once, so that the rendering thread applies
// them without holding the queue's lock.
constexpr std::size_t MessagesPerTake = 32;

bool inaudible(float sample) {
    return std::abs(sample) < 1e-4f;
}

bool readable(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

bool configure(fluid_settings_t* settings) {
    // Only the samples of the instruments in use are loaded: channel 1's piano
    // (and the drum kit that channel 10 selects) instead of the whole soundfont.
    return fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1) == FLUID_OK &&
           fluid_settings_setnum(settings, "synth.sample-rate", FluidSynthDevice::SampleRate) ==
               FLUID_OK &&
           // No chorus: its pitch wobble blurs the intervals the learner listens
           // for, and it costs CPU on every rendered block.
           fluid_settings_setint(settings, "synth.chorus.active", 0) == FLUID_OK &&
           // A question plays near -16 LUFS, as loud as other desktop sounds,
           // while ten strikes of one note (the densest sound) peak below -1 dBFS.
           fluid_settings_setnum(settings, "synth.gain", 2.4) == FLUID_OK;
}

std::int16_t toSample(float value) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::string FluidSynthDevice::defaultSoundfont() {
    fluid_settings_t* settings = new_fluid_settings();
    if (settings == nullptr) {
        return {};
    }
    std::string path;
    char* value = nullptr;
    if (fluid_settings_dupstr(settings, "synth.default-soundfont", &value) == FLUID_OK &&
        value != nullptr) {
        path = value;
        fluid_free(value);
    }
    delete_fluid_settings(settings);
    return path;
}

FluidSynthDevice::FluidSynthDevice(std::string soundfontPath, Output output, Clock& clock)
    : soundfontPath_(std::move(soundfontPath)), output_(output),
      outputs_(output == Output::SoundServer ? systemAudioOutputs() : AudioOutputList{}),
      clock_(clock) {}

FluidSynthDevice::FluidSynthDevice(std::string soundfontPath, AudioOutputList outputs,
                                   Clock& clock)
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
    release();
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
                        std::llround(LatencyMilliseconds * FramesPerMillisecond)))) {
        if (renderPlaying(left, right, frames, IdleFrames)) {
            endPlaying();
        }
    } else {
        // Between playings the caller's stream goes on, and with it the
        // reverb's last echoes, as a sound card's would.
        for (int done = 0; done < frames; done += BlockFrames) {
            synthesize(left + done, right + done, std::min(BlockFrames, frames - done));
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
    routeFluidSynthLog();
    settings_ = new_fluid_settings();
    if (settings_ != nullptr && configure(settings_)) {
        synth_ = new_fluid_synth(settings_);
    }
    // Loaded without giving every channel its preset: only channel 1's piano
    // is selected, so that only its samples are read (the drum kit that
    // channel 10 would take costs another 10 MB, and nothing plays there).
    const int loaded =
        synth_ == nullptr ? FLUID_FAILED : fluid_synth_sfload(synth_, soundfontPath_.c_str(), 0);
    const bool ready =
        loaded != FLUID_FAILED && fluid_synth_program_select(synth_, 0, loaded, 0, 0) == FLUID_OK;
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
        // The output is opened here rather than in send(): however long it
        // takes, the messages keep the places their stamps give them.
        if (std::unique_ptr<AudioOutput> output = openOutput()) {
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

std::unique_ptr<AudioOutput> FluidSynthDevice::openOutput() {
    for (const NamedAudioOutput& candidate : outputs_) {
        if (std::unique_ptr<AudioOutput> output = candidate.open(SampleRate, OutputBufferFrames)) {
            return output;
        }
    }
    if (!silenceReported_) {
        silenceReported_ = true;
        std::string tried;
        for (const NamedAudioOutput& candidate : outputs_) {
            tried += (tried.empty() ? "" : ", ") + std::string(candidate.name);
        }
        std::fprintf(stderr,
                     "gammes : aucune sortie audio n'a pu être ouverte (essayé : %s) ; le "
                     "programme continue sans le son.\n",
                     tried.c_str());
    }
    return nullptr;
}

void FluidSynthDevice::play(AudioOutput& output) {
    // Rendering keeps at most the output's buffer and the period being
    // rendered ahead of the clock; the lead is that plus the sender's margin,
    // so a message is always queued before its place is rendered.
    const std::int64_t buffer = output.bufferFrames();
    if (!startPlaying(buffer + PeriodFrames + SendMarginFrames)) {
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
                    double(leadFrames_ - SendMarginFrames);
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
        for (int i = 0; i < PeriodFrames; ++i) {
            frames[2 * i] = toSample(left[i]);
            frames[2 * i + 1] = toSample(right[i]);
        }
        if (!output.write(frames.data(), PeriodFrames) || idle) {
            return;
        }
    }
}

bool FluidSynthDevice::startPlaying(std::int64_t lead) {
    const std::lock_guard lock(mutex_);
    if (queue_.empty()) {
        return false;
    }
    anchorMs_ = queue_.front().stampMs;
    leadFrames_ = lead;
    renderedFrames_ = 0;
    silentFrames_ = 0;
    playing_ = true;
    return true;
}

void FluidSynthDevice::endPlaying() {
    // What still sounds is below hearing; cut it, so that it does not come
    // back when the next playing starts rendering again.
    fluid_synth_all_sounds_off(synth_, -1);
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
        synthesize(left + done, right + done, count);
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
        silent = fluid_synth_get_active_voice_count(synth_) == 0 ||
                 (std::all_of(left, left + frames, inaudible) &&
                  std::all_of(right, right + frames, inaudible));
    }
    silentFrames_ = silent ? silentFrames_ + frames : 0;
    return silentFrames_ >= idleFrames;
}

void FluidSynthDevice::synthesize(float* left, float* right, int frames) {
    // FluidSynth adds to the buffers; the effects (reverb) are mixed into the
    // same two channels.
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    std::array<float*, 4> effects{left, right, left, right};
    std::array<float*, 2> outputs{left, right};
    if (fluid_synth_process(synth_, frames, 4, effects.data(), 2, outputs.data()) != FLUID_OK) {
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
    }
}

void FluidSynthDevice::applyDueMessages(std::int64_t before) {
    std::array<std::uint32_t, MessagesPerTake> due;
    std::size_t count;
    do {
        count = 0;
        {
            const std::lock_guard lock(mutex_);
            while (!queue_.empty() && count < due.size() &&
                   std::llround((queue_.front().stampMs - anchorMs_) * FramesPerMillisecond) +
                           leadFrames_ <
                       before) {
                due[count++] = queue_.front().message;
                queue_.pop_front();
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            apply(due[i]);
        }
    } while (count == due.size());
}

void FluidSynthDevice::apply(std::uint32_t message) {
    const MidiShortMessage m = unpackShortMessage(message);
    // A failure here is the synthesizer declining a message (a Note Off for a
    // note no longer sounding, after an All Notes Off); a MIDI output has no
    // way to report it to the sender, and nothing is left to undo.
    switch (m.kind) {
    case NoteOffKind:
        fluid_synth_noteoff(synth_, m.channel, m.data1);
        break;
    case NoteOnKind:
        fluid_synth_noteon(synth_, m.channel, m.data1, m.data2);
        break;
    case KeyPressureKind:
        fluid_synth_key_pressure(synth_, m.channel, m.data1, m.data2);
        break;
    case ControlChangeKind:
        fluid_synth_cc(synth_, m.channel, m.data1, m.data2);
        break;
    case ProgramChangeKind:
        fluid_synth_program_change(synth_, m.channel, m.data1);
        break;
    case ChannelPressureKind:
        fluid_synth_channel_pressure(synth_, m.channel, m.data1);
        break;
    case PitchBendKind:
        fluid_synth_pitch_bend(synth_, m.channel, pitchBendValue(m));
        break;
    default:
        break;
    }
}

void FluidSynthDevice::release() {
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    if (settings_ != nullptr) {
        delete_fluid_settings(settings_);
        settings_ = nullptr;
    }
}

} // namespace platform
