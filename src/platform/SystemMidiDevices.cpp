// The MIDI outputs of this machine, in the order midiOutOpen numbers them: the
// embedded synthesizer first (so MIDI_MAPPER opens it), then the sequencer's ports.
#include "platform/AlsaSequencerDevice.h"
#include "platform/Clock.h"
#include "platform/MidiOut.h"
#include "platform/SynthesizerEntry.h"

#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <future>

namespace platform {
namespace {

// The embedded synthesizer from its module beside the program, or null when
// the module cannot be loaded or no soundfont is installed.
std::unique_ptr<MidiOutputDevice> embeddedSynthesizer() {
    // The toolkit may not have started yet: the program's place comes from
    // the system. The module stays loaded: the device's code lives in it.
    const QString programDirectory =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    QLibrary module(programDirectory + QStringLiteral("/" SYNTH_MODULE_FROM_PROGRAM));
    const auto create =
        reinterpret_cast<CreateEmbeddedSynthesizer>(module.resolve(CreateEmbeddedSynthesizerSymbol));
    if (create == nullptr) {
        std::fprintf(stderr, "gammes : ne peut charger le synthétiseur : %s\n",
                     qPrintable(module.errorString()));
        return nullptr;
    }
    return std::unique_ptr<MidiOutputDevice>(create(&clock()));
}

} // namespace

MidiDeviceList systemMidiDevices() {
    MidiDeviceList devices;
    if (auto synthesizer = embeddedSynthesizer()) {
        devices.push_back(std::move(synthesizer));
    }
    for (auto& device : alsaSequencerDevices()) {
        devices.push_back(std::move(device));
    }
    return devices;
}

void findSystemMidiDevicesInBackground() {
    auto found = std::make_shared<std::future<MidiDeviceList>>(
        std::async(std::launch::async, systemMidiDevices));
    // The list found in the background serves once; should the list be taken
    // afresh later, it is taken at that moment.
    setMidiDeviceProvider(
        [found] { return found->valid() ? found->get() : systemMidiDevices(); });
}

} // namespace platform
