#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>

double pitchHz(const std::vector<float>& sound, std::size_t from, std::size_t length,
               int sampleRate) {
    const auto minLag = static_cast<std::size_t>(sampleRate / 2000);
    const auto maxLag = static_cast<std::size_t>(sampleRate / 60);
    // Normalised by the energy of both stretches, so that the note's decay
    // does not favour the shorter lags.
    std::vector<double> correlation(maxLag + 1, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double product = 0, early = 0, late = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            product += double(sound[i]) * sound[i + lag];
            early += double(sound[i]) * sound[i];
            late += double(sound[i + lag]) * sound[i + lag];
        }
        correlation[lag] = product / std::sqrt(early * late);
    }
    const double best = *std::max_element(correlation.begin(), correlation.end());
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
        if (correlation[lag] > 0.9 * best && correlation[lag] >= correlation[lag - 1] &&
            correlation[lag] >= correlation[lag + 1]) {
            // Refine between samples with the parabola through the peak.
            const double a = correlation[lag - 1], b = correlation[lag], c = correlation[lag + 1];
            const double shift = 0.5 * (a - c) / (a - 2 * b + c);
            return sampleRate / (double(lag) + shift);
        }
    }
    return 0;
}
