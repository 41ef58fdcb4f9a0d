/*
 * Plays 16-bit stereo through ALSA's default PCM with blocking writes. Opening configures the
 * device and records the buffer size it granted; writing then hands over frames until all are
 * taken, recovering from underruns on the way.
 */
#include "platform/audio/AlsaPcmOutput.h"

#include "platform/AlsaErrors.h"

namespace platform {
namespace {

// The buffer is refilled a quarter at a time.
constexpr int PeriodsPerBuffer = 4;

} // namespace

std::unique_ptr<AudioOutput> AlsaPcmOutput::open(int sampleRate, int bufferFrames) {
    std::unique_ptr<AlsaPcmOutput> output(new AlsaPcmOutput);
    const QuietAlsaErrors quiet;
    if (snd_pcm_open(&output->pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0 ||
        !output->configure(sampleRate, bufferFrames)) {
        // Leaving here destroys output, whose destructor closes the handle if the device opened
        // but could not be configured.
        return nullptr;
    }
    return output;
}

AlsaPcmOutput::~AlsaPcmOutput() {
    if (pcm_ != nullptr) {
        snd_pcm_close(pcm_);
    }
}

bool AlsaPcmOutput::configure(int sampleRate, int bufferFrames) {
    snd_pcm_hw_params_t* hardware = nullptr;
    snd_pcm_hw_params_alloca(&hardware);
    snd_pcm_uframes_t buffer = static_cast<snd_pcm_uframes_t>(bufferFrames);
    snd_pcm_uframes_t period = buffer / PeriodsPerBuffer;
    // Each call narrows what the device may still choose, so the order matters. The rate must
    // match exactly, while the buffer and period may be adjusted: 4096 frames asked give a wished
    // period of 1024, and the buffer size is read back once the parameters are installed.
    if (snd_pcm_hw_params_any(pcm_, hardware) < 0 ||
        snd_pcm_hw_params_set_access(pcm_, hardware, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm_, hardware, SND_PCM_FORMAT_S16_LE) < 0 ||
        snd_pcm_hw_params_set_channels(pcm_, hardware, 2) < 0 ||
        snd_pcm_hw_params_set_rate(pcm_, hardware, static_cast<unsigned>(sampleRate), 0) < 0 ||
        snd_pcm_hw_params_set_buffer_size_near(pcm_, hardware, &buffer) < 0 ||
        snd_pcm_hw_params_set_period_size_near(pcm_, hardware, &period, nullptr) < 0 ||
        snd_pcm_hw_params(pcm_, hardware) < 0 ||
        snd_pcm_hw_params_get_buffer_size(hardware, &buffer) < 0) {
        return false;
    }
    bufferFrames_ = static_cast<int>(buffer);
    // Playback starts once the buffer is full, so that it starts with all its reserve.
    snd_pcm_sw_params_t* software = nullptr;
    snd_pcm_sw_params_alloca(&software);
    return snd_pcm_sw_params_current(pcm_, software) >= 0 &&
           snd_pcm_sw_params_set_start_threshold(pcm_, software, buffer) >= 0 &&
           snd_pcm_sw_params(pcm_, software) >= 0;
}

bool AlsaPcmOutput::write(const std::int16_t* frames, int count) {
    while (count > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm_, frames, snd_pcm_uframes_t(count));
        if (written < 0) {
            // An underrun or a suspend: the device is prepared again and the
            // frames are written once more.
            const QuietAlsaErrors quiet;
            // Errors that snd_pcm_recover cannot handle come back unchanged as negative values and
            // end the write.
            if (snd_pcm_recover(pcm_, int(written), 1) < 0) {
                return false;
            }
            continue;
        }
        // A frame is two samples: 300 frames taken of 1000 advance the pointer by 600 and leave
        // 700 to write.
        frames += written * 2;
        count -= int(written);
    }
    return true;
}

} // namespace platform
