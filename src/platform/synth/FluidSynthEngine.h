// The FluidSynth calls of the embedded synthesizer: its settings, the
// synthesizer and its soundfont, made and freed together; a message applied;
// a block rendered. Only the thread that renders uses an engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class FluidSynthEngine {
public:
    static constexpr int SampleRate = 44100;

    // The General MIDI soundfont FluidSynth is set to load by default (on
    // Debian, the one the installed GM soundfont package points at).
    static std::string defaultSoundfont();

    // A synthesizer playing channel 1's piano from the soundfont at path;
    // null when the synthesizer cannot be made or the file is no soundfont.
    static std::unique_ptr<FluidSynthEngine> create(const std::string& soundfontPath);
    ~FluidSynthEngine();
    FluidSynthEngine(const FluidSynthEngine&) = delete;
    FluidSynthEngine& operator=(const FluidSynthEngine&) = delete;

    // Acts on one packed short message (status in the lowest byte).
    void apply(std::uint32_t message);
    // Writes the next frames into two channel buffers, the reverb mixed in;
    // silence when the synthesizer fails to render.
    void render(float* left, float* right, int frames);
    // Whether any voice still sounds, however softly.
    bool sounding() const;
    // Cuts every voice at once.
    void allSoundsOff();

private:
    struct Handles;
    explicit FluidSynthEngine(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> handles_;
};

} // namespace platform
