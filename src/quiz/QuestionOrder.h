// The question order: its shuffle, started ahead of time, and the question draw.
#pragma once

namespace quiz {

// Fills entries 1..count of Order with the values 1..count in shuffled order
// (the others Unfilled) and starts again at its first entry.
void permuteOrder(int count);

// Starts the next shuffle of the question order on a thread of its own, and
// the next permuteOrder of the sixteen scale types takes its result instead of
// shuffling. A shuffle waits for fifteen ticks of the millisecond clock: the
// program's start-up builds its window meanwhile instead of waiting for them.
void shuffleAhead();

// How many scale types (1..n) a question may ask: the chosen level's set,
// or the highest open level's when the chosen level is not open.
int askedScaleCount();

// Sets ScaleType to the next askable entry of the order, reshuffling the
// order once it is used up.
void drawScaleType();

} // namespace quiz
