// The entry point of the embedded synthesizer's module. The program loads
// that module on a thread of its own when the synthesizer is first opened.
#pragma once

namespace platform {
class Clock;
class MidiOutputDevice;
} // namespace platform

// The embedded synthesizer, stamping and pacing by the given clock; null when
// no General MIDI soundfont is installed. The caller owns it.
extern "C" platform::MidiOutputDevice* createEmbeddedSynthesizer(platform::Clock* clock);

namespace platform {
using CreateEmbeddedSynthesizer = decltype(&createEmbeddedSynthesizer);
inline constexpr char CreateEmbeddedSynthesizerSymbol[] = "createEmbeddedSynthesizer";
} // namespace platform
