#include "platform/synth/FluidSynthEngine.h"

#include "platform/synth/MidiShortMessage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fluidsynth.h>
#include <mutex>

namespace platform {
namespace {

void logError(int /*level*/, const char* message, void* /*data*/) {
    std::fprintf(stderr, "fluidsynth: %s\n", message);
}

// FluidSynth's own log, once for the whole process: its warnings and chatter
// are dropped, its errors reach stderr.
void routeFluidSynthLog() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        fluid_set_log_function(FLUID_PANIC, logError, nullptr);
        fluid_set_log_function(FLUID_ERR, logError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

bool configure(fluid_settings_t* settings) {
    // Only the samples of the instruments in use are loaded: channel 1's piano
    // (and the drum kit that channel 10 selects) instead of the whole soundfont.
    return fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1) == FLUID_OK &&
           fluid_settings_setnum(settings, "synth.sample-rate", FluidSynthEngine::SampleRate) ==
               FLUID_OK &&
           // No chorus: its pitch wobble blurs the intervals the learner listens
           // for, and it costs CPU on every rendered block.
           fluid_settings_setint(settings, "synth.chorus.active", 0) == FLUID_OK &&
           // A question plays near -16 LUFS, as loud as other desktop sounds,
           // while ten strikes of one note (the densest sound) peak below -1 dBFS.
           fluid_settings_setnum(settings, "synth.gain", 2.4) == FLUID_OK;
}

} // namespace

// Made and freed in this order: settings, then the synthesizer that uses them.
struct FluidSynthEngine::Handles {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    ~Handles() {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }
};

std::string FluidSynthEngine::defaultSoundfont() {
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

std::unique_ptr<FluidSynthEngine> FluidSynthEngine::create(const std::string& soundfontPath) {
    routeFluidSynthLog();
    auto handles = std::make_unique<Handles>();
    handles->settings = new_fluid_settings();
    if (handles->settings == nullptr || !configure(handles->settings)) {
        return nullptr;
    }
    handles->synth = new_fluid_synth(handles->settings);
    if (handles->synth == nullptr) {
        return nullptr;
    }
    // Loaded without giving every channel its preset: only channel 1's piano
    // is selected, so that only its samples are read (the drum kit that
    // channel 10 would take costs another 10 MB, and nothing plays there).
    const int loaded = fluid_synth_sfload(handles->synth, soundfontPath.c_str(), 0);
    if (loaded == FLUID_FAILED ||
        fluid_synth_program_select(handles->synth, 0, loaded, 0, 0) != FLUID_OK) {
        return nullptr;
    }
    return std::unique_ptr<FluidSynthEngine>(new FluidSynthEngine(std::move(handles)));
}

FluidSynthEngine::FluidSynthEngine(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

FluidSynthEngine::~FluidSynthEngine() = default;

void FluidSynthEngine::apply(std::uint32_t message) {
    fluid_synth_t* const synth = handles_->synth;
    const MidiShortMessage m = unpackShortMessage(message);
    // A failure here is the synthesizer declining a message (a Note Off for a
    // note no longer sounding, after an All Notes Off); a MIDI output has no
    // way to report it to the sender, and nothing is left to undo.
    switch (m.kind) {
    case NoteOffKind:
        fluid_synth_noteoff(synth, m.channel, m.data1);
        break;
    case NoteOnKind:
        fluid_synth_noteon(synth, m.channel, m.data1, m.data2);
        break;
    case KeyPressureKind:
        fluid_synth_key_pressure(synth, m.channel, m.data1, m.data2);
        break;
    case ControlChangeKind:
        fluid_synth_cc(synth, m.channel, m.data1, m.data2);
        break;
    case ProgramChangeKind:
        fluid_synth_program_change(synth, m.channel, m.data1);
        break;
    case ChannelPressureKind:
        fluid_synth_channel_pressure(synth, m.channel, m.data1);
        break;
    case PitchBendKind:
        fluid_synth_pitch_bend(synth, m.channel, pitchBendValue(m));
        break;
    default:
        break;
    }
}

void FluidSynthEngine::render(float* left, float* right, int frames) {
    // FluidSynth adds to the buffers; the effects (reverb) are mixed into the
    // same two channels.
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    std::array<float*, 4> effects{left, right, left, right};
    std::array<float*, 2> outputs{left, right};
    if (fluid_synth_process(handles_->synth, frames, 4, effects.data(), 2, outputs.data()) !=
        FLUID_OK) {
        std::fill(left, left + frames, 0.0f);
        std::fill(right, right + frames, 0.0f);
    }
}

bool FluidSynthEngine::sounding() const {
    return fluid_synth_get_active_voice_count(handles_->synth) > 0;
}

void FluidSynthEngine::allSoundsOff() {
    fluid_synth_all_sounds_off(handles_->synth, -1);
}

} // namespace platform
