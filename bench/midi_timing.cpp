// Sound benchmark driver. Modes, each printing markdown table rows (or data):
//   calls     - send times against their nominal places, recording device, real sleeps
//   startup   - time and memory that creating Midi adds on the start-up path
//   idle      - CPU used while nothing sounds, after a question's scale
//   play [LENGTH...]      - phrases (the major scale from middle C, up and down, at each
//                           note length; default 400 180 50) through the real device
//   reference [LENGTH...] - each note of the same phrases rendered alone, sample-exact,
//                           offline: its raw float samples to stdout, one line per note
//                           to stderr: phrase note-length, note index, the frame of its
//                           first sample on the play's timeline, its frame count
//   play and reference take "--instrument PROGRAM" first to play the phrases on
//   that instrument of the learner's choices (the piano by default)
//   instruments           - the choices other than the piano: "PROGRAM NAME" a line
#include "midi/Instruments.h"
#include "midi/Umidi.h"
#include "platform/Clock.h"
#include "platform/midiout/MidiOut.h"
#include "platform/midiout/RecordingMidiDevice.h"
#include "platform/synth/FluidSynthDevice.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::FluidSynthDevice;

// The phrases the listener hears: the major scale from middle C at each note
// length, with pauses long enough for the synthesizer to stop rendering
// between, so that each phrase starts a new output as a learner's next
// question does: the last note's tail fades below hearing about 1.9 s after
// its end, and the output closes 0.35 s later (1.5 s kept one output open
// from the first phrase to the last).
constexpr int DefaultPhraseLengths[] = {400, 180, 50};
constexpr int PauseMs = 3000;

void playPhrases(const std::vector<int>& lengths) {
    for (const int length : lengths) {
        Midi->PlayScale(QStringLiteral("maj"), 60, length);
        platform::Sleep(PauseMs);
    }
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * double(values.size())) - 1);
    return values[std::min(index, values.size() - 1)];
}

// Send times of the Note Ons against note k's nominal place, first note + k x length.
void callTiming() {
    auto recording = std::make_shared<platform::MidiRecording>();
    platform::setMidiDeviceProvider([recording] {
        platform::MidiDeviceList devices;
        devices.push_back(std::make_unique<platform::RecordingMidiDevice>(recording));
        return devices;
    });
    Umidi::initialization();
    struct Run {
        const char* what;
        int length;
        void (*play)();
    };
    const Run runs[] = {
        {"PlayScale maj, 400 ms", 400, [] { Midi->PlayScale(QStringLiteral("maj"), 60, 400); }},
        {"PlayScale maj, 180 ms", 180, [] { Midi->PlayScale(QStringLiteral("maj"), 60, 180); }},
        {"PlayCorrectSignal, 50 ms", 50, [] { Midi->PlayCorrectSignal(); }},
        {"PlayAbandonSignal, 50 ms", 50, [] { Midi->PlayAbandonSignal(); }},
    };
    for (const Run& run : runs) {
        std::vector<double> errors;
        double length = 0;
        constexpr int Repeats = 5;
        for (int repeat = 0; repeat < Repeats; ++repeat) {
            recording->clear();
            run.play();
            std::vector<double> onsets;
            double lastOff = 0;
            for (const auto& [message, ms, stamp] : *recording) {
                if ((message & 0xF0) == 0x90) {
                    onsets.push_back(ms);
                } else if ((message & 0xF0) == 0x80) {
                    lastOff = ms;
                }
            }
            for (std::size_t k = 0; k < onsets.size(); ++k) {
                errors.push_back(onsets[k] - onsets[0] - double(k) * run.length);
            }
            length += (lastOff - onsets[0]) - double(onsets.size()) * run.length;
        }
        std::printf("| call timing: %s (%d runs) | send error median %.2f ms, p99 %.2f ms, max "
                    "%.2f ms; whole length over nominal %.2f ms |\n",
                    run.what, Repeats, percentile(errors, 0.5), percentile(errors, 0.99),
                    *std::max_element(errors.begin(), errors.end()), length / Repeats);
    }
    Umidi::finalization();
}

double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void startupCost() {
    const double before = residentMegabytes();
    const auto start = std::chrono::steady_clock::now();
    Umidi::initialization();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The soundfont loads meanwhile; a first note waits for it. Measure memory once it is in.
    Midi->PlayNote(60, 10);
    platform::Sleep(1000);
    const double after = residentMegabytes();
    std::printf("| Midi creation on the start-up path (OpenResult %d) | %.1f ms; memory added once "
                "the soundfont is in: %.1f MB |\n",
                Midi->OpenResult, ms, after - before);
    Umidi::finalization();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void idleCost() {
    Umidi::initialization();
    Midi->PlayScale(QStringLiteral("maj"), 60, 180);
    Midi->PlayCorrectSignal();
    // The sound goes on after the calls: the output's buffer, the idle time
    // before it closes, and on an idle null sink a start about a second late.
    platform::Sleep(3000);
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    platform::Sleep(5000);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "| idle CPU, over 5 s from 3 s after a question (OpenResult %d) | %.2f %% of a core |\n",
        Midi->OpenResult, 100.0 * (cpuSeconds() - cpuBefore) / wall);
    Umidi::finalization();
}

void play(int program, const std::vector<int>& lengths) {
    Umidi::initialization();
    std::fprintf(stderr, "OpenResult %d\n", Midi->OpenResult);
    Midi->SetInstrument(program);
    platform::Sleep(500);
    playPhrases(lengths);
    Umidi::finalization();
}

// A clock whose time moves only by the sleeps (or when set), for the exact reference.
class ExactClock final : public platform::Clock {
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    int utcMillisecondsOfDay() override { return 0; }
    double monotonicMilliseconds() override { return ms_; }
    void sleep(int ms) override { ms_ += ms; }
    void set(double ms) { ms_ = ms; }

private:
    double ms_ = 0;
};

struct SentNote {
    int phraseLength;
    int index;
    std::uint32_t on, off;
    double onMs, offMs;
};

// The messages the phrases send that are not notes (the channels silenced,
// the instrument set), in order: they set the synthesizer as the play does.
struct SentPhrases {
    std::vector<std::uint32_t> setup;
    std::vector<SentNote> notes;
};

// What the phrases send: the notes with the stamps the synthesizer places
// them by, and the rest.
SentPhrases sentPhrases(int program, const std::vector<int>& lengths) {
    auto recording = std::make_shared<platform::MidiRecording>();
    platform::setMidiDeviceProvider([recording] {
        platform::MidiDeviceList devices;
        devices.push_back(std::make_unique<platform::RecordingMidiDevice>(recording));
        return devices;
    });
    Umidi::initialization();
    recording->clear();
    Midi->SetInstrument(program);
    playPhrases(lengths);
    Umidi::finalization();
    platform::setMidiDeviceProvider({});

    SentPhrases sent;
    std::vector<SentNote>& notes = sent.notes;
    for (std::size_t i = 0; i < recording->size(); ++i) {
        const auto [message, sentMs, stamp] = (*recording)[i];
        if ((message & 0xE0) != 0x80) {
            sent.setup.push_back(message);
        }
        if ((message & 0xF0) != 0x90 || ((message >> 16) & 0x7F) == 0) {
            continue;
        }
        // Its Note Off: the next message that ends the same key.
        for (std::size_t j = i + 1; j < recording->size(); ++j) {
            const std::uint32_t off = (*recording)[j].message;
            if ((off & 0xF0) == 0x80 && ((off >> 8) & 0x7F) == ((message >> 8) & 0x7F)) {
                const int index =
                    notes.empty() || notes.back().index == 15 ? 0 : notes.back().index + 1;
                const std::size_t phrase = notes.size() / 16;
                notes.push_back({lengths[std::min(phrase, lengths.size() - 1)], index, message, off,
                                 stamp, (*recording)[j].stampMs});
                break;
            }
        }
    }
    return sent;
}

// Each note alone, rendered by the device exactly as it would render it in
// the whole play: the rendering is anchored on a 64-frame block boundary of
// the play's timeline, so the note falls on the same place within its block.
void reference(int program, const std::vector<int>& lengths) {
    ExactClock clock;
    platform::setClock(&clock);
    const SentPhrases sent = sentPhrases(program, lengths);
    const std::vector<SentNote>& notes = sent.notes;
    FluidSynthDevice device(FluidSynthDevice::defaultSoundfont(),
                            FluidSynthDevice::Output::PulledByCaller);
    if (!device.open() || !device.waitUntilLoaded()) {
        std::fprintf(stderr, "the synthesizer did not open\n");
        std::exit(1);
    }
    std::vector<float> left(FluidSynthDevice::PeriodFrames), right(left.size());
    const auto renderUntilIdle = [&](bool keep) {
        long frames = 0;
        while (device.rendering()) {
            device.render(left.data(), right.data(), FluidSynthDevice::PeriodFrames);
            if (keep) {
                std::fwrite(left.data(), sizeof(float), left.size(), stdout);
            }
            frames += FluidSynthDevice::PeriodFrames;
        }
        return frames;
    };
    // The device stops at an inaudible level; a reference note must start
    // from true silence, so the last tail is rendered away.
    const auto renderAway = [&] {
        for (int period = 0; period < 1000; ++period) {
            device.render(left.data(), right.data(), FluidSynthDevice::PeriodFrames);
            if (std::all_of(left.begin(), left.end(),
                            [](float x) { return std::abs(x) < 1e-8f; })) {
                return;
            }
        }
    };
    for (const std::uint32_t message : sent.setup) {
        device.send(message);
    }
    renderUntilIdle(false);
    constexpr double FramesPerMs = FluidSynthDevice::SampleRate / 1000.0;
    for (const SentNote& note : notes) {
        const double anchorFrame =
            FluidSynthDevice::BlockFrames *
            std::floor(note.onMs * FramesPerMs / FluidSynthDevice::BlockFrames);
        clock.set(anchorFrame / FramesPerMs);
        // A Note Off for a silent key changes nothing; it starts the rendering
        // at the anchor.
        device.send(note.off);
        clock.set(note.onMs);
        device.send(note.on);
        clock.set(note.offMs);
        device.send(note.off);
        const long frames = renderUntilIdle(true);
        renderAway();
        std::fprintf(stderr, "%d %d %.0f %ld\n", note.phraseLength, note.index, anchorFrame,
                     frames);
    }
    device.close();
    platform::setClock(nullptr);
}

// The instrument given by "--instrument PROGRAM" after the mode (the piano
// without it), and where the note lengths start.
int instrumentArgument(int argc, char* argv[], int& next) {
    next = 2;
    if (argc > 3 && QLatin1String(argv[2]) == QLatin1String("--instrument")) {
        next = 4;
        return std::atoi(argv[3]);
    }
    return midi::PianoProgram;
}

std::vector<int> phraseLengths(int argc, char* argv[], int first) {
    std::vector<int> lengths;
    for (int i = first; i < argc; ++i) {
        lengths.push_back(std::atoi(argv[i]));
    }
    if (lengths.empty()) {
        lengths.assign(std::begin(DefaultPhraseLengths), std::end(DefaultPhraseLengths));
    }
    return lengths;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("calls")) {
        callTiming();
    } else if (mode == QLatin1String("startup")) {
        startupCost();
    } else if (mode == QLatin1String("idle")) {
        idleCost();
    } else if (mode == QLatin1String("play") || mode == QLatin1String("reference")) {
        int first = 0;
        const int program = instrumentArgument(argc, argv, first);
        const std::vector<int> lengths = phraseLengths(argc, argv, first);
        if (mode == QLatin1String("play")) {
            play(program, lengths);
        } else {
            reference(program, lengths);
        }
    } else if (mode == QLatin1String("instruments")) {
        for (const midi::Instrument& instrument : midi::instruments()) {
            if (instrument.program != midi::PianoProgram) {
                std::printf("%d %s\n", instrument.program, instrument.name);
            }
        }
    } else {
        std::fprintf(stderr, "usage: %s calls|startup|idle|instruments|play|reference\n", argv[0]);
        return 2;
    }
    return 0;
}
