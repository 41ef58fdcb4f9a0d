// The faces of the design and the installed fonts that stand in for them.
#pragma once

// Maps "Comic Sans MS" and "MS Sans Serif" onto installed faces of like
// metrics, so that the design's font names can be used as they stand.
void installFontSubstitutes();
