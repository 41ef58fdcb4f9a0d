// Reading rendered sound in tests: the pitch of a steady stretch.
#pragma once

#include <cstddef>
#include <vector>

// The fundamental frequency (Hz) of sound[from, from + length), from its
// autocorrelation: the shortest lag that correlates almost as well as the
// best one (so that a multiple of the period is not taken for it).
double pitchHz(const std::vector<float>& sound, std::size_t from, std::size_t length,
               int sampleRate);
