// Sound benchmark driver. Modes, each printing markdown table rows (or data):
//   calls     - send times against their nominal places, recording device, real sleeps
//   startup   - time and memory that creating Midi adds on the start-up path
//   idle      - CPU used while nothing sounds, after a question's scale
//   play      - the heard-timing phrases through the real device (a recorder listens)
//   reference - the same phrases rendered offline at their exact times, raw float to stdout
#include "midi/Umidi.h"
#include "platform/Clock.h"
#include "platform/FluidSynthDevice.h"
#include "platform/MidiOut.h"
#include "platform/RecordingMidiDevice.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::FluidSynthDevice;

// The phrases the listener hears: the major scale from middle C at each note
// length, with pauses long enough for the synthesizer to stop rendering between.
constexpr int PhraseLengths[] = {400, 180, 50};
constexpr int PauseMs = 1500;

void playPhrases() {
    for (const int length : PhraseLengths) {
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
            for (const auto& [message, ms] : *recording) {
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
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    platform::Sleep(5000);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("| idle CPU, 5 s after a question (OpenResult %d) | %.2f %% of a core |\n",
                Midi->OpenResult, 100.0 * (cpuSeconds() - cpuBefore) / wall);
    Umidi::finalization();
}

void play() {
    Umidi::initialization();
    std::fprintf(stderr, "OpenResult %d\n", Midi->OpenResult);
    platform::Sleep(500);
    playPhrases();
    Umidi::finalization();
}

// A clock whose time moves only by the sleeps, for the exact reference.
class ExactClock final : public platform::Clock {
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    int utcMillisecondsOfDay() override { return 0; }
    double monotonicMilliseconds() override { return ms_; }
    void sleep(int ms) override { ms_ += ms; }

private:
    double ms_ = 0;
};

void reference() {
    ExactClock clock;
    platform::setClock(&clock);
    FluidSynthDevice* device = nullptr;
    platform::setMidiDeviceProvider([&device] {
        platform::MidiDeviceList devices;
        auto synth = std::make_unique<FluidSynthDevice>(FluidSynthDevice::defaultSoundfont(),
                                                        FluidSynthDevice::Output::PulledByCaller);
        device = synth.get();
        devices.push_back(std::move(synth));
        return devices;
    });
    Umidi::initialization();
    device->waitUntilLoaded();
    // Every message is queued before the first frame is rendered, so rendering
    // never goes idle and all phrases keep frame 0's anchor.
    playPhrases();
    // Where each phrase's notes were placed: one line per phrase, its note
    // length and the frames of its sixteen Note Ons, for the listener's analysis.
    double phraseStartMs = 0;
    for (const int length : PhraseLengths) {
        std::fprintf(stderr, "%d", length);
        for (int k = 0; k < 16; ++k) {
            std::fprintf(stderr, " %.0f",
                         (phraseStartMs + k * length + FluidSynthDevice::LatencyMilliseconds) *
                             FluidSynthDevice::SampleRate / 1000.0);
        }
        std::fprintf(stderr, "\n");
        phraseStartMs += 16 * length + PauseMs;
    }
    const double totalMs = clock.monotonicMilliseconds() + FluidSynthDevice::LatencyMilliseconds;
    std::vector<float> left(FluidSynthDevice::PeriodFrames), right(left.size());
    const auto totalFrames = static_cast<long>(totalMs * FluidSynthDevice::SampleRate / 1000.0);
    for (long done = 0; done < totalFrames; done += FluidSynthDevice::PeriodFrames) {
        device->render(left.data(), right.data(), FluidSynthDevice::PeriodFrames);
        std::fwrite(left.data(), sizeof(float), left.size(), stdout);
    }
    Umidi::finalization();
    platform::setMidiDeviceProvider({});
    platform::setClock(nullptr);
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
    } else if (mode == QLatin1String("play")) {
        play();
    } else if (mode == QLatin1String("reference")) {
        reference();
    } else {
        std::fprintf(stderr, "usage: %s calls|startup|idle|play|reference\n", argv[0]);
        return 2;
    }
    return 0;
}
