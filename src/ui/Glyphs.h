// The pictures of the window, as the build drew them: the four bitmap buttons'
// glyphs and the program icon, loaded from the program's resources.
#pragma once

#include <QImage>

// 64 x 64, true colour: a glossy question mark on a light green field. Its
// blue top and left edge lines are the transparent colour.
QImage questionMarkGlyph();

// 64 x 61, 256 colours: a red-orange STOP disc on a pale yellow field. Its
// dark red top and left edge lines are the transparent colour.
QImage stopGlyph();

// 64 x 64, 256 colours: a loudspeaker on a raised grey panel. White is the
// transparent colour, so the panel's highlights let the button face through.
QImage loudspeakerGlyph();

// 36 x 18, 16 colours, two images side by side: a slanted red cross, then the
// same cross as a white and grey outline for the greyed state. The olive
// field is the transparent colour.
QImage exitCrossGlyph();

// 32 x 32, 256 colours, transparent corners: nine organ pipes on a keyboard
// under a red rail.
QImage programIcon();
