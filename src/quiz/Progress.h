// What a learner has earned and last chose, as the settings file keeps it.
// A new learner has earned nothing and chosen nothing: the first level, the
// slow speed and the piano, with "Rapide" and "Choix du timbre" greyed.
#pragma once

#include <optional>

namespace quiz {

struct Progress {
    // Levels whose command and answer buttons are open, 1..5.
    int openLevels = 1;
    // "Rapide" and "Choix du timbre" open (both open with the first level's mastery).
    bool fast = false;
    bool timbre = false;

    bool operator==(const Progress&) const = default;
};

// The learner's last choices; unset until made.
struct Choices {
    std::optional<int> level;      // 1..5
    std::optional<int> speed;      // 1 slow, 2 fast, as Speed counts them
    std::optional<int> instrument; // General MIDI program 0..127

    bool operator==(const Choices&) const = default;
};

struct Settings {
    Progress progress;
    Choices choices;

    bool operator==(const Settings&) const = default;
};

} // namespace quiz
