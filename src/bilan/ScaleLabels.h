// Short names of the scale types, for the headers of the per-scale view where
// sixteen full names would not fit; the full name stays in each tooltip.
#pragma once

#include <QString>

namespace bilan {

// A name of at most a few words for the type (1..16); the empty text outside.
QString shortScaleName(int type);

} // namespace bilan
