// Keeps the ALSA library's own error lines off stderr while it lives: a missing
// sequencer or sound card, expected on machines without sound hardware, is
// reported by the caller's result instead.
#pragma once

#include <alsa/asoundlib.h>

namespace platform {

class QuietAlsaErrors {
public:
    QuietAlsaErrors() { snd_lib_error_set_handler(ignore); }
    ~QuietAlsaErrors() { snd_lib_error_set_handler(nullptr); }
    QuietAlsaErrors(const QuietAlsaErrors&) = delete;
    QuietAlsaErrors& operator=(const QuietAlsaErrors&) = delete;

private:
    static void ignore(const char*, int, const char*, int, const char*, ...) {}
};

} // namespace platform
