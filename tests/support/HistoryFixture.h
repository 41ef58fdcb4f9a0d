// Answers for the history's tests: one built from its few telling fields,
// and a small store with answers spread over days and series.
#pragma once

#include "history/AnswerRecord.h"
#include "history/AnswerRecorder.h"

#include <QDate>
#include <QString>

// The fixture's "today".
inline const QDate FixtureToday(2026, 12, 17);

// An answer of series on day, at the given second of that day (UTC).
history::AnswerRecord fixtureAnswer(history::SeriesNumber series, const QDate& day, int second,
                                    int asked, int answered, bool first, double thinkSeconds = 2);

// Writes the fixture's answers to a new store at path:
// - series 1, ten days before today: scale 1 right at once; scale 2 taken
//   for 3, then right;
// - series 2, three days before: scale 5 asked six times, right at once only
//   the last time, taken for 6 four times and for 7 once;
// - series 3, today: scale 2 given up at once; scale 1 right at once.
// Scale 16 is never asked.
void writeFixtureStore(const QString& path);

// Opens the answer database as the history module does, without loading it.
history::AnswerStoreOpener databaseOpener();

// Writes a store of the schema's first version at path (its folder made):
// one series of level 5 and one answer, scale 3 answered right at once.
void writeFirstVersionStore(const QString& path);
