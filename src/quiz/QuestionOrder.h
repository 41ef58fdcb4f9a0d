// The question order's shuffle, started ahead of time.
#pragma once

namespace quiz {

// Starts the next shuffle of the question order on a thread of its own, and
// the next permute of the sixteen scale types takes its result instead of
// shuffling. A shuffle waits for fifteen ticks of the millisecond clock: the
// program's start-up builds its window meanwhile instead of waiting for them.
void shuffleAhead();

} // namespace quiz
