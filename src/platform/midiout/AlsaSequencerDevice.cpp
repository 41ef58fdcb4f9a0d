/*
 * Sends packed MIDI messages to one port of the ALSA sequencer and lists the ports that can be
 * used so. Listing opens a sequencer client of its own, walks clients and ports, and closes it
 * again; the devices it returns hold just an address and a name. Opening a device then makes a
 * client, an encoder and a source port, and connects that port to the address. Sending relies on
 * that connection, and closing undoes it, so a device can be opened again.
 */
#include "platform/midiout/AlsaSequencerDevice.h"

#include "platform/AlsaErrors.h"

#include <array>

namespace platform {
namespace {

// Write access alone is not enough: open makes a subscription to the port, which needs the second
// bit as well.
constexpr unsigned WritableByOthers = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
// The longest short message: a status and two data bytes.
constexpr int ShortMessageBytes = 3;

snd_seq_t* openSequencer() {
    const QuietAlsaErrors quiet;
    snd_seq_t* sequencer = nullptr;
    return snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0 ? nullptr : sequencer;
}

bool isMidiThrough(const char* clientName) {
    return QLatin1String(clientName) == "Midi Through";
}

} // namespace

AlsaSequencerDevice::AlsaSequencerDevice(int client, int port, QString name)
    : destination_{static_cast<unsigned char>(client), static_cast<unsigned char>(port)},
      name_(std::move(name)) {}

AlsaSequencerDevice::~AlsaSequencerDevice() {
    close();
}

QString AlsaSequencerDevice::name() const {
    return name_;
}

// The packed value is split from its lowest byte up: 0x643C90 gives 90 3C 64, a note-on for key 60
// at velocity 100. Masking with 0x7F keeps a data byte from being read as a status.
bool encodeShortMessage(snd_midi_event_t* encoder, std::uint32_t message, snd_seq_event_t* event) {
    const std::array<unsigned char, ShortMessageBytes> bytes{
        static_cast<unsigned char>(message & 0xFF),
        static_cast<unsigned char>((message >> 8) & 0x7F),
        static_cast<unsigned char>((message >> 16) & 0x7F)};
    if (bytes[0] < 0x80 || bytes[0] >= 0xF0) {
        return false;
    }
    // Every message carries its status byte: nothing of the last one counts.
    snd_midi_event_reset_encode(encoder);
    snd_seq_ev_clear(event);
    // A two-byte message such as a program change is complete before the third byte, which is then
    // left unused; the event's type tells whether a whole message came out.
    return snd_midi_event_encode(encoder, bytes.data(), ShortMessageBytes, event) > 0 &&
           event->type != SND_SEQ_EVENT_NONE;
}

bool AlsaSequencerDevice::open() {
    if (sequencer_ != nullptr) {
        return true;
    }
    sequencer_ = openSequencer();
    if (sequencer_ == nullptr) {
        return false;
    }
    if (snd_midi_event_new(ShortMessageBytes, &encoder_) < 0) {
        // close frees a non-null encoder, so the field must be null here.
        encoder_ = nullptr;
        close();
        return false;
    }
    sourcePort_ = snd_seq_create_simple_port(
        sequencer_, "Sortie", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // The port number is tested before the connection is tried, since a failed creation leaves it
    // negative. Whatever step fails, close releases what was already made.
    if (snd_seq_set_client_name(sequencer_, "Reconnaissance auditive de gammes") < 0 ||
        sourcePort_ < 0 ||
        snd_seq_connect_to(sequencer_, sourcePort_, destination_.client, destination_.port) < 0) {
        close();
        return false;
    }
    return true;
}

void AlsaSequencerDevice::send(std::uint32_t message) {
    if (sequencer_ == nullptr) {
        return;
    }
    snd_seq_event_t event;
    if (!encodeShortMessage(encoder_, message, &event)) {
        return;
    }
    // The event names no destination: it goes to the subscribers of the source port, here the port
    // connected in open. Direct delivery bypasses the sequencer's queues.
    snd_seq_ev_set_source(&event, sourcePort_);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    // A message the sequencer refuses is lost, as on a cable; there is no one to tell.
    snd_seq_event_output_direct(sequencer_, &event);
}

// Does nothing on a closed device, so the destructor may call it after an explicit close.
void AlsaSequencerDevice::close() {
    if (sequencer_ == nullptr) {
        return;
    }
    if (encoder_ != nullptr) {
        snd_midi_event_free(encoder_);
        encoder_ = nullptr;
    }
    snd_seq_close(sequencer_);
    sequencer_ = nullptr;
    sourcePort_ = -1;
}

MidiDeviceList alsaSequencerDevices() {
    MidiDeviceList devices;
    snd_seq_t* sequencer = openSequencer();
    if (sequencer == nullptr) {
        return devices;
    }
    const int self = snd_seq_client_id(sequencer);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    if (snd_seq_client_info_malloc(&client) == 0 && snd_seq_port_info_malloc(&port) == 0) {
        // The query looks for the next client above the given number, so -1 starts before client
        // 0; the ports below are walked in the same way.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(sequencer, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            const char* clientName = snd_seq_client_info_get_name(client);
            if (id == SND_SEQ_CLIENT_SYSTEM || id == self || isMidiThrough(clientName)) {
                continue;
            }
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(sequencer, port) >= 0) {
                const unsigned capability = snd_seq_port_info_get_capability(port);
                if ((capability & WritableByOthers) != WritableByOthers ||
                    (capability & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) {
                    continue;
                }
                devices.push_back(std::make_unique<AlsaSequencerDevice>(
                    id, snd_seq_port_info_get_port(port),
                    QString::fromUtf8(snd_seq_port_info_get_name(port))));
            }
        }
    }
    // Both pointers start null, so these calls are harmless when an allocation failed.
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    snd_seq_close(sequencer);
    return devices;
}

} // namespace platform
