# What the end-to-end tests hear: a parec recording of the private sound
# server, and the notes found in it (onsets, pitch by autocorrelation).
import os
import subprocess
import time

import numpy as np

RATE = 44100
# The four scales of the first level, as semitones above the tonic going up.
LEVEL_ONE_SCALES = {
    1: [0, 2, 4, 5, 7, 9, 11, 12],  # Gamme Majeure habituelle
    2: [0, 2, 3, 5, 7, 8, 11, 12],  # Gamme mineure harmonique
    3: [0, 2, 3, 5, 7, 9, 11, 12],  # Gamme mineure melodique ascendant
    4: [0, 2, 3, 5, 7, 8, 10, 12],  # Gamme mineure melodique descendant
}
# Peak level above which a 10 ms block counts as sound (16-bit full scale):
# about 15 dB below the peaks of the notes, which reach about -4 dBFS.
SOUND_LEVEL = 3600


class Recorder:
    """Records the sink's monitor into a raw 16-bit mono file while it lives."""

    def __init__(self, path, source="e2e.monitor", latency_ms=10, rate=RATE):
        self.path = path
        self.rate = rate
        # An earlier recording's size would pass for this one's first frames.
        if os.path.exists(path):
            os.remove(path)
        self.process = subprocess.Popen(
            ["parec", "-d", source, "--format=s16le", "--rate=%d" % rate,
             "--channels=1", "--raw", "--latency-msec=%d" % latency_ms, path],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 5
        while self.frames() == 0:
            if self.process.poll() is not None:
                raise AssertionError("parec ended: %s" % self.process.stderr.read().decode())
            if time.monotonic() > deadline:
                raise AssertionError("parec recorded nothing within 5 s")
            time.sleep(0.01)

    def frames(self):
        try:
            return os.path.getsize(self.path) // 2
        except FileNotFoundError:
            return 0

    def samples(self, start=0, end=None):
        data = np.fromfile(self.path, dtype="<i2")
        return data[start:end].astype(np.float64)

    def wait_for_sound(self, start, timeout):
        """Waits until sound appears after frame `start`; returns its frame."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = first_sound(self.samples(start))
            if found is not None:
                return start + found
            time.sleep(0.05)
        raise AssertionError("no sound within %.0f s" % timeout)

    def wait_for_silence(self, start, quiet_seconds=0.6, timeout=15):
        """Waits until the recording after `start` ends in `quiet_seconds` of silence."""
        deadline = time.monotonic() + timeout
        quiet = int(quiet_seconds * self.rate)
        while time.monotonic() < deadline:
            tail = self.samples(max(start, self.frames() - quiet))
            if len(tail) >= quiet and np.max(np.abs(tail), initial=0) < SOUND_LEVEL:
                return self.frames()
            time.sleep(0.05)
        raise AssertionError("the sound did not stop within %.0f s" % timeout)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=5)


# The piano's attack rises over about 8 ms: the RMS of a whole note's first
# 2 ms is about a tenth of its RMS 8 to 16 ms in. A note whose first
# milliseconds never reached the sink starts at full level instead (0.7 to
# 1.3).
WHOLE_ATTACK_RATIO = 0.4


def attack_ratio(samples):
    """RMS of the first 2 ms of the first sound after silence (from its first
    sample above about -60 dBFS) against its RMS 8 to 16 ms in."""
    start = int(np.flatnonzero(np.abs(samples) > 30)[0])
    ms = RATE // 1000

    def rms(a, b):
        return float(np.sqrt(np.mean(samples[start + a * ms:start + b * ms] ** 2)))

    return rms(0, 2) / rms(8, 16)


def silent_runs(samples, level=0):
    """Runs of at least 32 frames no louder than level (dropouts, where notes
    should be sounding), as (first frame, end frame)."""
    silent = np.concatenate([[False], np.abs(samples) <= level, [False]])
    edges = np.flatnonzero(np.diff(silent.astype(np.int8)))
    return [(int(a), int(b)) for a, b in zip(edges[0::2], edges[1::2]) if b - a >= 32]


def silent_gaps(samples, level=0):
    """How many silent_runs samples has."""
    return len(silent_runs(samples, level))


def first_sound(samples):
    """Frame of the first 10 ms block louder than SOUND_LEVEL, or None."""
    block = RATE // 100
    usable = len(samples) // block * block
    if usable == 0:
        return None
    peaks = np.max(np.abs(samples[:usable].reshape(-1, block)), axis=1)
    loud = np.nonzero(peaks >= SOUND_LEVEL)[0]
    return int(loud[0]) * block if len(loud) else None


def onsets(samples, hop_ms=5, min_gap_ms=50, rate=RATE):
    """Frames where a note starts: peaks of the spectral flux (the growth of
    log-compressed spectra from one frame to the next), which marks a new
    attack also when the same note is struck again."""
    hop = rate * hop_ms // 1000
    size = 1024
    count = (len(samples) - size) // hop
    if count < 3:
        return []
    frames = np.lib.stride_tricks.sliding_window_view(samples, size)[::hop][:count]
    spectra = np.log1p(np.abs(np.fft.rfft(frames * np.hanning(size), axis=1)) / 100.0)
    flux = np.concatenate([[0.0], np.sum(np.maximum(spectra[1:] - spectra[:-1], 0), axis=1)])
    threshold = 0.25 * np.max(flux)
    gap = max(1, min_gap_ms // hop_ms)
    found = []
    for index in range(1, count - 1):
        if flux[index] < threshold or flux[index] < flux[index - 1] or flux[index] < flux[index + 1]:
            continue
        if found and index - found[-1] < gap:
            if flux[index] > flux[found[-1]]:
                found[-1] = index
            continue
        found.append(index)
    # The Hann-weighted flux peaks when the attack reaches the frame's middle.
    return [index * hop + size // 2 for index in found]


def pitch(samples, rate=RATE):
    """MIDI note of a window of a sounding note, by the YIN difference function."""
    window = samples - np.mean(samples)
    size = len(window) // 2
    max_lag = min(size, rate // 150)  # down to about MIDI note 50
    min_lag = rate // 2000  # up to about MIDI note 95
    difference = np.array([np.sum((window[:size] - window[lag:lag + size]) ** 2)
                           for lag in range(max_lag)])
    normalised = np.ones(max_lag)
    running = np.cumsum(difference[1:])
    normalised[1:] = difference[1:] * np.arange(1, max_lag) / np.maximum(running, 1e-9)
    candidates = np.nonzero(normalised[min_lag:] < 0.2)[0]
    if len(candidates):
        lag = candidates[0] + min_lag
        while lag + 1 < max_lag and normalised[lag + 1] < normalised[lag]:
            lag += 1
    else:
        lag = int(np.argmin(normalised[min_lag:])) + min_lag
    if 1 <= lag < max_lag - 1:
        a, b, c = normalised[lag - 1:lag + 2]
        shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c != 0 else 0.0
    else:
        shift = 0.0
    frequency = rate / (lag + shift)
    return int(round(69 + 12 * np.log2(frequency / 440.0)))


def strongest_frequency(samples):
    """Frequency (Hz) of the loudest spectral peak of a window."""
    spectrum = np.abs(np.fft.rfft((samples - np.mean(samples)) * np.hanning(len(samples)), 8192))
    return float(np.argmax(spectrum[1:]) + 1) * RATE / 8192


def identify_scale(pitches):
    """(scale type, tonic) of sixteen pitches forming a level-one scale up and
    down, or None."""
    if len(pitches) != 16:
        return None
    tonic = pitches[0]
    for scale_type, steps in LEVEL_ONE_SCALES.items():
        up = [tonic + step for step in steps]
        if pitches == up + up[::-1]:
            return scale_type, tonic
    return None


def heard_question(samples, tolerance_ms):
    """Checks that a recording holds a question's sixteen notes 400 ms apart
    (within tolerance_ms) forming a level-one scale, and nothing after them (a
    sound that broke off in the last note's release would start a new
    onset), the first note whole from its attack; returns (scale type, tonic)
    and the gaps in ms."""
    ratio = attack_ratio(samples)
    if ratio > WHOLE_ATTACK_RATIO:
        raise AssertionError("the first note starts cut: its first 2 ms at %.2f of its level "
                             "8 to 16 ms in, a whole one at about 0.1" % ratio)
    found = onsets(samples)
    gaps = [(b - a) * 1000 / RATE for a, b in zip(found, found[1:])]
    if len(found) != 16 or not all(abs(gap - 400) <= tolerance_ms for gap in gaps):
        # Says whether the sound broke off (a dropout starts a new onset) or
        # where the onsets fell, so that a failure far away can be read. An
        # onset's frame may lie a little before the first sounding sample.
        sounding = samples[found[0] + RATE // 20:found[-1]] if found else samples[:0]
        raise AssertionError(
            "heard %d note onsets, %s ms apart; %d silent gaps from the first to the last"
            % (len(found), ", ".join("%.1f" % gap for gap in gaps), silent_gaps(sounding)))
    # From the first note to the end of the last one's release (its last
    # sample above about -50 dBFS), no run of digital silence.
    audible_end = int(np.flatnonzero(np.abs(samples) > 100)[-1])
    dropouts = silent_gaps(samples[found[0] + RATE // 20:audible_end])
    if dropouts:
        raise AssertionError("the sound dropped out %d times between the first note and the end "
                             "of the last one's release" % dropouts)
    pitches = [pitch(samples[onset + 40 * 44:onset + 240 * 44]) for onset in found]
    scale = identify_scale(pitches)
    if scale is None:
        raise AssertionError("the notes %s form no level-one scale" % pitches)
    return scale, gaps
