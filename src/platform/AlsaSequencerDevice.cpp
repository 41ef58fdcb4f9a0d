/*
 * Finds the ALSA sequencer ports that accept MIDI and sends packed short messages to one of them.
 * The listing uses a short-lived sequencer client and yields unopened devices that hold just an
 * address and a name. Opening a device creates its own client and source port and subscribes the
 * destination to it; send then translates each message into an event for that subscription, and
 * does nothing while the device is closed.
 */
#include "platform/AlsaSequencerDevice.h"

#include "platform/AlsaErrors.h"
#include "platform/MidiShortMessage.h"

namespace platform {
namespace {

// Both bits are needed: open() reaches the destination through a subscription, which a port with
// plain write access alone does not allow.
constexpr unsigned WritableByOthers = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

snd_seq_t* openSequencer() {
    // Lives until the return value has been computed, so it covers the whole snd_seq_open call.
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

bool AlsaSequencerDevice::open() {
    if (sequencer_ != nullptr) {
        return true;
    }
    sequencer_ = openSequencer();
    if (sequencer_ == nullptr) {
        return false;
    }
    sourcePort_ = snd_seq_create_simple_port(
        sequencer_, "Sortie", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // A failed port creation is caught here, before its negative number could reach
    // snd_seq_connect_to. Any failure, such as a destination that has gone since the listing,
    // closes the client again, so that a later open() starts afresh.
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
    const MidiShortMessage m = unpackShortMessage(message);
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    switch (m.kind) {
    case NoteOffKind:
        snd_seq_ev_set_noteoff(&event, m.channel, m.data1, m.data2);
        break;
    case NoteOnKind:
        snd_seq_ev_set_noteon(&event, m.channel, m.data1, m.data2);
        break;
    case KeyPressureKind:
        snd_seq_ev_set_keypress(&event, m.channel, m.data1, m.data2);
        break;
    case ControlChangeKind:
        snd_seq_ev_set_controller(&event, m.channel, m.data1, m.data2);
        break;
    case ProgramChangeKind:
        snd_seq_ev_set_pgmchange(&event, m.channel, m.data1);
        break;
    case ChannelPressureKind:
        snd_seq_ev_set_chanpress(&event, m.channel, m.data1);
        break;
    case PitchBendKind:
        // MIDI counts the bend from 0 to 16383 with its centre at 8192, ALSA from -8192 to 8191:
        // 8192 becomes 0, and 0 becomes -8192.
        snd_seq_ev_set_pitchbend(&event, m.channel, pitchBendValue(m) - 8192);
        break;
    default:
        return;
    }
    snd_seq_ev_set_source(&event, sourcePort_);
    // Addressed to the source port's subscribers, that is, the destination connected in open().
    // Direct means no queue schedules it, and the output call below bypasses the buffer, so no
    // drain is needed.
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    // A message the sequencer refuses is lost, as on a cable; there is no one to tell.
    if (snd_seq_event_output_direct(sequencer_, &event) < 0) {
        return;
    }
}

void AlsaSequencerDevice::close() {
    if (sequencer_ == nullptr) {
        return;
    }
    // Closing the client also removes its port and subscription.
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
        // The query looks for the next client after this number, so -1 makes it start at client 0.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(sequencer, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            const char* clientName = snd_seq_client_info_get_name(client);
            if (id == SND_SEQ_CLIENT_SYSTEM || id == self || isMidiThrough(clientName)) {
                continue;
            }
            snd_seq_port_info_set_client(port, id);
            // The port record is reused for each client; without this reset the search would
            // resume after the previous client's last port.
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(sequencer, port) >= 0) {
                const unsigned capability = snd_seq_port_info_get_capability(port);
                // Comparing with the whole mask rejects a port that has just one of the two bits.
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
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    snd_seq_close(sequencer);
    return devices;
}

} // namespace platform
