#include "platform/FluidSynthDevice.h"

#include "platform/AlsaErrors.h"
#include "platform/Clock.h"
#include "platform/FluidSynthLog.h"
#include "platform/MidiShortMessage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fluidsynth.h>

namespace platform {
namespace {

// Tried in this order; the first that opens plays. PipeWire desktops serve
// PulseAudio clients, and ALSA's default device reaches whatever server runs.
constexpr std::array<const char*, 2> AudioDrivers{"pulseaudio", "alsa"};
constexpr double FramesPerMillisecond = FluidSynthDevice::SampleRate / 1000.0;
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
           fluid_settings_setint(settings, "audio.period-size", FluidSynthDevice::PeriodFrames) ==
               FLUID_OK &&
           // No chorus: its pitch wobble blurs the intervals the learner listens
           // for, and it costs CPU on every rendered block.
           fluid_settings_setint(settings, "synth.chorus.active", 0) == FLUID_OK &&
           // A question plays near -16 LUFS, as loud as other desktop sounds,
           // while ten strikes of one note (the densest sound) peak below -1 dBFS.
           fluid_settings_setnum(settings, "synth.gain", 2.4) == FLUID_OK &&
           // ALSA's buffer: two periods, as the sound server's buffer plus the
           // period being written.
           fluid_settings_setint(settings, "audio.periods", 2) == FLUID_OK;
}

int renderForDriver(void* device, int frames, int /*effectCount*/, float* /*effects*/[],
                    int outputCount, float* outputs[]) {
    if (outputCount < 2) {
        return FLUID_FAILED;
    }
    static_cast<FluidSynthDevice*>(device)->render(outputs[0], outputs[1], frames);
    return FLUID_OK;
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

FluidSynthDevice::FluidSynthDevice(std::string soundfontPath, Output output)
    : soundfontPath_(std::move(soundfontPath)), output_(output) {}

FluidSynthDevice::~FluidSynthDevice() {
    close();
}

QString FluidSynthDevice::name() const {
    return QStringLiteral("FluidSynth");
}

bool FluidSynthDevice::open() {
    if (synth_ != nullptr) {
        return true;
    }
    if (!readable(soundfontPath_)) {
        return false;
    }
    routeFluidSynthLog();
    settings_ = new_fluid_settings();
    if (settings_ == nullptr || !configure(settings_)) {
        release();
        return false;
    }
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) {
        release();
        return false;
    }
    {
        const std::lock_guard rendering(renderingMutex_);
        if (!startRendering()) {
            release();
            return false;
        }
    }
    {
        const std::lock_guard state(stateMutex_);
        queue_.clear();
        load_ = Load::Pending;
        idle_ = false;
        stopping_ = false;
    }
    worker_ = std::thread(&FluidSynthDevice::runWorker, this);
    return true;
}

void FluidSynthDevice::send(std::uint32_t message) {
    const double sentMs = clock().monotonicMilliseconds();
    const std::lock_guard rendering(renderingMutex_);
    if (synth_ == nullptr || (!rendering_ && !startRendering())) {
        return;
    }
    const auto frame = static_cast<std::int64_t>(
        std::llround((sentMs + LatencyMilliseconds - anchorMs_) * FramesPerMillisecond));
    const std::lock_guard state(stateMutex_);
    queue_.push_back({message, frame});
    idle_ = false;
}

void FluidSynthDevice::close() {
    if (synth_ == nullptr) {
        return;
    }
    if (output_ == Output::SoundServer) {
        std::unique_lock state(stateMutex_);
        changed_.wait_for(state, std::chrono::milliseconds(CloseDrainMilliseconds),
                          [this] { return !rendering_; });
    }
    {
        const std::lock_guard state(stateMutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
    {
        const std::lock_guard rendering(renderingMutex_);
        stopRendering();
    }
    release();
}

void FluidSynthDevice::render(float* left, float* right, int frames) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    Load load;
    {
        const std::lock_guard state(stateMutex_);
        load = load_;
        if (load == Load::Failed) {
            queue_.clear();
        }
    }
    for (int done = 0; done < frames;) {
        const int count = std::min(BlockFrames, frames - done);
        // Until the soundfont is in, the synthesizer is left alone (its loader
        // holds it) and messages wait in the queue for their turn.
        if (load == Load::Done) {
            // FluidSynth starts a voice one block after the block in which its
            // Note On arrives; messages are applied a block ahead for that, and
            // those due before the middle of the next block start with it: each
            // lands on the block boundary nearest to its time.
            applyDueMessages(renderedFrames_ + BlockFrames + BlockFrames / 2);
            // The effects (reverb, chorus) are mixed into the same two channels.
            std::array<float*, 4> effects{left + done, right + done, left + done, right + done};
            std::array<float*, 2> outputs{left + done, right + done};
            if (fluid_synth_process(synth_, count, 4, effects.data(), 2, outputs.data()) !=
                FLUID_OK) {
                std::fill(left + done, left + done + count, 0.0f);
                std::fill(right + done, right + done + count, 0.0f);
            }
        }
        renderedFrames_ += count;
        done += count;
    }

    bool silent;
    {
        const std::lock_guard state(stateMutex_);
        silent = queue_.empty();
    }
    if (silent && load == Load::Done) {
        // A release or reverb tail below -80 dBFS is inaudible; rendering it
        // for seconds would only cost CPU.
        silent = fluid_synth_get_active_voice_count(synth_) == 0 ||
                 (std::all_of(left, left + frames, inaudible) &&
                  std::all_of(right, right + frames, inaudible));
    }
    silentFrames_ = silent ? silentFrames_ + frames : 0;
    if (silentFrames_ >= IdleMilliseconds * FramesPerMillisecond) {
        const std::lock_guard state(stateMutex_);
        if (!idle_) {
            idle_ = true;
            changed_.notify_all();
        }
    }
}

bool FluidSynthDevice::waitUntilLoaded() {
    std::unique_lock state(stateMutex_);
    changed_.wait(state, [this] { return load_ != Load::Pending; });
    return load_ == Load::Done;
}

bool FluidSynthDevice::rendering() {
    return rendering_;
}

void FluidSynthDevice::waitUntilIdle() {
    std::unique_lock state(stateMutex_);
    changed_.wait(state, [this] { return !rendering_; });
}

bool FluidSynthDevice::startRendering() {
    renderedFrames_ = 0;
    silentFrames_ = 0;
    if (output_ == Output::SoundServer) {
        HeldFluidSynthErrors errors;
        const QuietAlsaErrors quiet;
        for (const char* driver : AudioDrivers) {
            if (fluid_settings_setstr(settings_, "audio.driver", driver) == FLUID_OK) {
                driver_ = new_fluid_audio_driver2(settings_, renderForDriver, this);
                if (driver_ != nullptr) {
                    break;
                }
            }
        }
        if (driver_ == nullptr) {
            errors.print();
            return false;
        }
    }
    // Frame 0 is being rendered now; the driver's thread has only just started.
    anchorMs_ = clock().monotonicMilliseconds();
    rendering_ = true;
    return true;
}

void FluidSynthDevice::stopRendering() {
    if (driver_ != nullptr) {
        delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
    }
    rendering_ = false;
    {
        // Taken so that a waitUntilIdle between its check and its wait is woken.
        const std::lock_guard state(stateMutex_);
    }
    changed_.notify_all();
}

void FluidSynthDevice::runWorker() {
    // Loaded without giving every channel its preset: only channel 1's piano
    // is selected, so that only its samples are read (the drum kit that
    // channel 10 would take costs another 10 MB, and nothing plays there).
    const int loaded = fluid_synth_sfload(synth_, soundfontPath_.c_str(), 0);
    const bool ready =
        loaded != FLUID_FAILED && fluid_synth_program_select(synth_, 0, loaded, 0, 0) == FLUID_OK;
    {
        const std::lock_guard state(stateMutex_);
        load_ = ready ? Load::Done : Load::Failed;
    }
    changed_.notify_all();

    for (;;) {
        {
            std::unique_lock state(stateMutex_);
            changed_.wait(state, [this] { return stopping_ || idle_; });
            if (stopping_) {
                return;
            }
        }
        // Lock order as in send(): the rendering first, then the queue. A
        // message that came in meanwhile keeps the rendering going.
        const std::lock_guard rendering(renderingMutex_);
        bool stop;
        {
            const std::lock_guard state(stateMutex_);
            stop = idle_ && queue_.empty() && !stopping_;
            idle_ = false;
        }
        if (stop) {
            stopRendering();
        }
    }
}

void FluidSynthDevice::applyDueMessages(std::int64_t before) {
    std::array<std::uint32_t, MessagesPerTake> due;
    std::size_t count;
    do {
        count = 0;
        {
            const std::lock_guard state(stateMutex_);
            while (!queue_.empty() && queue_.front().frame < before && count < due.size()) {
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
