// The sequencer events that the ALSA sequencer device sends for each kind of
// short message: channel, note or controller, values (pitch bend centred on 0).
#include "platform/midiout/AlsaSequencerDevice.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

std::uint32_t packed(int status, int data1, int data2) {
    return static_cast<std::uint32_t>(status | (data1 << 8) | (data2 << 16));
}

// Type, channel and the two values of an event: note and velocity for a note
// event, parameter and value for a control event.
using EventFields = std::tuple<int, int, int, int>;

EventFields fieldsOf(const snd_seq_event_t& event) {
    if (snd_seq_ev_is_note_type(&event)) {
        return {event.type, event.data.note.channel, event.data.note.note,
                event.data.note.velocity};
    }
    return {event.type, event.data.control.channel, int(event.data.control.param),
            event.data.control.value};
}

class AlsaSequencerEncoding : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(snd_midi_event_new(3, &encoder), 0); }
    void TearDown() override { snd_midi_event_free(encoder); }

    snd_midi_event_t* encoder = nullptr;
};

TEST_F(AlsaSequencerEncoding, EachChannelMessageKeepsItsChannelAndValues) {
    const std::pair<std::uint32_t, EventFields> cases[] = {
        {packed(0x90, 60, 95), {SND_SEQ_EVENT_NOTEON, 0, 60, 95}},
        {packed(0x9F, 127, 1), {SND_SEQ_EVENT_NOTEON, 15, 127, 1}},
        {packed(0x93, 55, 0), {SND_SEQ_EVENT_NOTEON, 3, 55, 0}},
        {packed(0x80, 60, 64), {SND_SEQ_EVENT_NOTEOFF, 0, 60, 64}},
        {packed(0xA2, 70, 30), {SND_SEQ_EVENT_KEYPRESS, 2, 70, 30}},
        {packed(0xB5, 123, 0), {SND_SEQ_EVENT_CONTROLLER, 5, 123, 0}},
        {packed(0xB0, 7, 100), {SND_SEQ_EVENT_CONTROLLER, 0, 7, 100}},
        // One data byte: the packed message's second byte is not read.
        {packed(0xC9, 12, 99), {SND_SEQ_EVENT_PGMCHANGE, 9, 0, 12}},
        {packed(0xD1, 40, 99), {SND_SEQ_EVENT_CHANPRESS, 1, 0, 40}},
        // Pitch bend: 14 bits, least significant first, 8192 the centre.
        {packed(0xE0, 0x00, 0x40), {SND_SEQ_EVENT_PITCHBEND, 0, 0, 0}},
        {packed(0xE4, 0x00, 0x00), {SND_SEQ_EVENT_PITCHBEND, 4, 0, -8192}},
        {packed(0xE4, 0x7F, 0x7F), {SND_SEQ_EVENT_PITCHBEND, 4, 0, 8191}},
        {packed(0xE0, 0x01, 0x40), {SND_SEQ_EVENT_PITCHBEND, 0, 0, 1}},
    };
    for (const auto& [message, expected] : cases) {
        snd_seq_event_t event{};
        ASSERT_TRUE(platform::encodeShortMessage(encoder, message, &event)) << message;
        EXPECT_EQ(fieldsOf(event), expected) << message;
    }
}

TEST_F(AlsaSequencerEncoding, OnlyChannelMessagesAreSent) {
    snd_seq_event_t event{};
    // A data byte where the status should be, a system message, a clock tick.
    for (std::uint32_t message : {packed(0x3C, 60, 95), packed(0xF0, 1, 2), packed(0xF8, 0, 0)}) {
        EXPECT_FALSE(platform::encodeShortMessage(encoder, message, &event)) << message;
    }
    // A refused message leaves nothing behind for the next one.
    ASSERT_TRUE(platform::encodeShortMessage(encoder, packed(0x90, 60, 95), &event));
    EXPECT_EQ(fieldsOf(event), EventFields(SND_SEQ_EVENT_NOTEON, 0, 60, 95));
}

} // namespace
