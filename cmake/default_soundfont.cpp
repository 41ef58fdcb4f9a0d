// Prints the soundfont FluidSynth loads by default, as its library was built.
#include <fluidsynth.h>
#include <cstdio>

int main() {
    fluid_settings_t* settings = new_fluid_settings();
    char* path = nullptr;
    if (settings == nullptr ||
        fluid_settings_dupstr(settings, "synth.default-soundfont", &path) != FLUID_OK ||
        path == nullptr) {
        return 1;
    }
    std::fputs(path, stdout);
    fluid_free(path);
    delete_fluid_settings(settings);
    return 0;
}
