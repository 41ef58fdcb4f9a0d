// The synthesizer renders floats in -1..1 per channel; the audio outputs play
// interleaved 16-bit frames.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

// A float sample as a 16-bit one, clipped to full scale.
inline std::int16_t toSample(float value) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Interleaves two channel buffers into frames left/right 16-bit frames.
inline void interleave(const float* left, const float* right, int frames, std::int16_t* into) {
    for (int i = 0; i < frames; ++i) {
        into[2 * i] = toSample(left[i]);
        into[2 * i + 1] = toSample(right[i]);
    }
}

} // namespace platform
