// The embedded synthesizer as the program sees it. It counts as a MIDI output
// when FluidSynth's default soundfont is installed, which needs nothing of
// FluidSynth; opening it loads the synthesizer's module, with the forty
// libraries FluidSynth brings in, on a thread of its own, so that neither
// the count nor the open waits for them. Messages sent meanwhile keep their
// stamps and are handed on, in order, once the synthesizer is there.
#pragma once

#include "platform/midiout/MidiOut.h"

#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class EmbeddedSynthesizer final : public MidiOutputDevice {
public:
    // Whether FluidSynth's default soundfont is installed.
    static bool installed();

    EmbeddedSynthesizer() = default;
    ~EmbeddedSynthesizer() override;
    EmbeddedSynthesizer(const EmbeddedSynthesizer&) = delete;
    EmbeddedSynthesizer& operator=(const EmbeddedSynthesizer&) = delete;

    QString name() const override;
    // False only once the module could not be loaded or made no synthesizer.
    bool open() override;
    void send(std::uint32_t message) override;
    void sendAt(std::uint32_t message, double stampMs) override;
    // The synthesizer's once it is there; until then messages wait for it
    // whenever they come.
    double sendAheadMilliseconds() const override;
    void close() override;

private:
    void load();

    std::thread loader_;
    // Guards what follows.
    mutable std::mutex mutex_;
    std::unique_ptr<MidiOutputDevice> synthesizer_;
    std::vector<StampedMessage> waiting_;
    bool loading_ = false;
    bool failed_ = false;
};

} // namespace platform
