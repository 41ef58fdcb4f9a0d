// The pictures of the window as the program loads them: sizes, colour depths,
// transparent colours and image counts of the button glyphs and the program
// icon, the colours that make each one the picture it stands for, and that
// each is exactly what the drawing code makes.
#include "ui/GlyphDrawing.h"
#include "ui/Glyphs.h"

#include <QTest>
#include <functional>

namespace {

// Each match adds 1, since a bool converts to 0 or 1. pixelColor() looks indexed pixels up in the
// palette, so the same predicate serves true-colour and palette pictures.
int countPixels(const QImage& picture, const std::function<bool(QColor)>& matches) {
    int pixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            pixels += matches(picture.pixelColor(x, y));
        }
    }
    return pixels;
}

// The comparison includes alpha. A colour made with qRgb() is opaque, so black counted this way
// leaves out the icon's fully transparent pixels, whose colour parts are zero too.
int countColour(const QImage& picture, QRgb colour) {
    return countPixels(picture, [colour](QColor c) { return c.rgba() == colour; });
}

// Blue must lead by a margin, which keeps greys and white out: white would need 255 > 315. A
// colour such as (100, 150, 180) passes, as 180 > 160 and 180 > 170.
bool bluish(QColor c) {
    return c.blue() > c.red() + 60 && c.blue() > c.green() + 20;
}

} // namespace

// The first test compares the loaded pictures with the drawing functions, so a change to the
// drawing passes it once the pictures are rebuilt. The other tests hold the look itself to fixed
// sizes, colours and minimum pixel counts, and are the ones to revisit when a picture is changed
// on purpose.
class GlyphsTest : public QObject {
    Q_OBJECT

private slots:
    // The build drew the pictures; what the program loads is that drawing,
    // pixel for pixel and palette entry for palette entry.
    void theLoadedPicturesAreWhatTheDrawingCodeMakes() {
        const struct {
            const char* name;
            QImage loaded;
            QImage drawn;
        } pictures[] = {
            {"question mark", questionMarkGlyph(), drawQuestionMarkGlyph()},
            {"STOP", stopGlyph(), drawStopGlyph()},
            {"loudspeaker", loudspeakerGlyph(), drawLoudspeakerGlyph()},
            {"cross", exitCrossGlyph(), drawExitCrossGlyph()},
            {"icon", programIcon(), drawProgramIcon()},
        };
        for (const auto& picture : pictures) {
            // Checked first because two null images compare equal, which would let a picture that
            // is missing on both sides pass.
            QVERIFY2(!picture.loaded.isNull(), picture.name);
            QVERIFY2(picture.loaded.format() == picture.drawn.format(), picture.name);
            // The palettes are compared on their own because == on indexed images compares the
            // colours the pixels look up, not the indexes: the same picture with a reordered
            // palette would be equal.
            QVERIFY2(picture.loaded.colorTable() == picture.drawn.colorTable(), picture.name);
            QVERIFY2(picture.loaded == picture.drawn, picture.name);
        }
    }

    void sizesDepthsAndTransparentColours() {
        const struct {
            const char* name;
            QImage picture;
            QSize size;
            int maxColours; // 0: true colour
            QRgb transparent;
        } glyphs[] = {
            {"question mark", questionMarkGlyph(), {64, 64}, 0, qRgb(0x28, 0x3E, 0xFF)},
            {"STOP", stopGlyph(), {64, 61}, 256, qRgb(153, 0, 0)},
            {"loudspeaker", loudspeakerGlyph(), {64, 64}, 256, qRgb(255, 255, 255)},
            {"cross", exitCrossGlyph(), {36, 18}, 16, qRgb(128, 128, 0)},
            {"icon", programIcon(), {32, 32}, 256, qRgba(0, 0, 0, 0)},
        };
        for (const auto& expected : glyphs) {
            const QImage& picture = expected.picture;
            QVERIFY2(picture.size() == expected.size, expected.name);
            // A true-colour picture has no palette to count, so 0 picks the format check alone.
            if (expected.maxColours == 0) {
                QVERIFY2(picture.format() == QImage::Format_RGB32, expected.name);
            } else {
                QVERIFY2(picture.format() == QImage::Format_Indexed8, expected.name);
                // An upper limit, not an exact count. The cross is stored with 8 bits a pixel like
                // the others, so its 16 colours show in the palette's length and not in the
                // format.
                QVERIFY2(picture.colorCount() <= expected.maxColours, expected.name);
            }
            // The bottom left pixel is the one that must hold the transparent colour, for instance
            // (0, 60) in the STOP picture, which is 61 rows high. For the icon that means an alpha
            // of 0 rather than a key colour.
            QVERIFY2(picture.pixel(0, picture.height() - 1) == expected.transparent, expected.name);
        }
    }

    // The question mark and the STOP disc are framed by one-pixel edge lines:
    // the top and left ones in the transparent colour, and nothing else.
    void edgeLinesFrameTheQuestionMarkAndTheStopDisc() {
        const struct {
            const char* name;
            QImage picture;
            QRgb topLeft;
            QRgb bottomRight;
        } glyphs[] = {
            {"question mark", questionMarkGlyph(), qRgb(0x28, 0x3E, 0xFF), qRgb(0x57, 0x73, 0x3A)},
            {"STOP", stopGlyph(), qRgb(153, 0, 0), qRgb(0x33, 0xFF, 0x33)},
        };
        for (const auto& expected : glyphs) {
            const QImage& picture = expected.picture;
            const int right = picture.width() - 1;
            const int bottom = picture.height() - 1;
            for (int y = 0; y <= bottom; ++y) {
                for (int x = 0; x <= right; ++x) {
                    // Two corners are shared between edges and have to go to one side. The left
                    // column owns its bottom corner, while the top row stops short of the right
                    // one: in a 64 by 64 picture (0, 63) is top-left edge and (63, 0) is not.
                    const bool topLeftEdge = (y == 0 && x < right) || x == 0;
                    // Takes what is left of the frame: the whole right column, and the bottom row
                    // from x = 1.
                    const bool bottomRightEdge = !topLeftEdge && (x == right || y == bottom);
                    const QRgb colour = picture.pixel(x, y);
                    // Equality of the two truth values works both ways: an edge pixel of another
                    // colour fails, and so does an inner pixel that happens to have the edge
                    // colour and would turn transparent with it.
                    QVERIFY2((colour == expected.topLeft) == topLeftEdge,
                             qPrintable(QStringLiteral("%1 at %2,%3")
                                            .arg(QString::fromLatin1(expected.name))
                                            .arg(x)
                                            .arg(y)));
                    // Here the check goes one way only, so the bottom right colour may also occur
                    // inside the picture.
                    if (bottomRightEdge) {
                        QVERIFY2(colour == expected.bottomRight, expected.name);
                    }
                }
            }
        }
    }

    void theQuestionMarkIsRedBrownOnLightGreen() {
        const QImage picture = questionMarkGlyph();
        // Two points just inside the frame, near opposite corners, stand for the background.
        QCOMPARE(picture.pixel(3, 62), qRgb(0xAD, 0xE3, 0x74));
        QCOMPARE(picture.pixel(60, 3), qRgb(0xAD, 0xE3, 0x74));
        // The background cannot be counted by mistake: its red of 173 is in range, but its green
        // of 227 is far above half of that. A colour such as (150, 60, 20) passes.
        const int redBrown = countPixels(picture, [](QColor c) {
            return c.red() > 90 && c.red() < 200 && c.green() < c.red() / 2 && c.blue() < 40;
        });
        // A red above 240 keeps out both the background and the red-brown tones counted before.
        const int yellow = countPixels(
            picture, [](QColor c) { return c.red() > 240 && c.green() > 200 && c.blue() < 140; });
        QVERIFY(redBrown > 300);
        QVERIFY(yellow > 10);
    }

    void theStopDiscIsRedOrangeWithWhiteLettersOnPaleYellow() {
        const QImage picture = stopGlyph();
        QCOMPARE(picture.pixel(3, 3), qRgb(0xFF, 0xFF, 0x99));
        // A quarter of 64 by 61 pixels is 976, so the exact red-orange must cover more than that.
        QVERIFY(countColour(picture, qRgb(0xFF, 0x33, 0x00)) >
                picture.width() * picture.height() / 4);
        QVERIFY(countColour(picture, qRgb(255, 255, 255)) > 60);
        // White is not taken for lilac, since its green of 255 is not below 225; nor is the pale
        // yellow background, whose blue of 153 is too low.
        const int lilac = countPixels(picture, [](QColor c) {
            return c.blue() > 180 && c.red() > 130 && c.green() < c.blue() - 30;
        });
        QVERIFY(lilac > 20);
    }

    void theLoudspeakerStandsOnARaisedGreyPanel() {
        const QImage picture = loudspeakerGlyph();
        const QRgb white = qRgb(255, 255, 255);
        // Samples are taken ten pixels from the corners, where one edge cannot be confused with
        // the next. Top must match left and bottom must match right.
        const QColor topEdge = picture.pixelColor(10, 0);
        const QColor bottomEdge = picture.pixelColor(10, 63);
        QCOMPARE(topEdge, picture.pixelColor(0, 10));
        QCOMPARE(bottomEdge, picture.pixelColor(63, 10));
        // White is this picture's transparent colour, so a white edge would vanish.
        QVERIFY(topEdge.rgb() != white);
        // A darker bottom edge under a lighter top one is what makes the panel look raised.
        QVERIFY(bottomEdge.lightness() < topEdge.lightness());
        // The inner highlight runs from x = 1 to 61, so the two rightmost columns are left out.
        for (int x = 1; x < 62; ++x) {
            QCOMPARE(picture.pixel(x, 1), white);
        }
        QVERIFY(countPixels(picture, bluish) > 20);
        // Gold means red and green both well above blue: (200, 170, 100) passes, a grey never
        // does.
        const int gold = countPixels(
            picture, [](QColor c) { return c.red() > c.blue() + 60 && c.green() > c.blue() + 30; });
        QVERIFY(gold > 60);
    }

    void theCrossHasANormalAndAGreyedImage() {
        const QImage picture = exitCrossGlyph();
        // The 36 by 18 picture holds two 18 by 18 images side by side, the normal one on the left.
        const QImage normal = picture.copy(0, 0, 18, 18);
        const QImage greyed = picture.copy(18, 0, 18, 18);
        const QRgb olive = qRgb(128, 128, 0);
        for (const QImage& image : {normal, greyed}) {
            QCOMPARE(image.pixel(0, 0), olive);
            QCOMPARE(image.pixel(17, 17), olive);
        }
        QVERIFY(countColour(normal, qRgb(128, 0, 0)) > 10);
        QVERIFY(countColour(normal, qRgb(255, 0, 0)) > 5);
        QVERIFY(countColour(normal, qRgb(128, 128, 128)) > 5);
        QVERIFY(countColour(greyed, qRgb(255, 255, 255)) > 5);
        QVERIFY(countColour(greyed, qRgb(128, 128, 128)) > 10);
        // Counts cannot be negative, so a sum of 0 means that neither red is present.
        QCOMPARE(countColour(greyed, qRgb(128, 0, 0)) + countColour(greyed, qRgb(255, 0, 0)), 0);
    }

    void theIconShowsBluePipesOnAKeyboardUnderARedRail() {
        const QImage picture = programIcon();
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
            QCOMPARE(qAlpha(picture.pixel(corner)), 0);
        }
        // Pipes rise to the tallest in the middle.
        const auto pipeTop = [&picture](int x) {
            // Returns the row of the first bluish pixel from the top, so a smaller result is a
            // taller pipe. A column without one gives 32; the bound is tested first, so no pixel
            // below the picture is read.
            int y = 0;
            while (y < 32 && !bluish(picture.pixelColor(x, y))) {
                ++y;
            }
            return y;
        };
        QVERIFY(pipeTop(15) < pipeTop(9));
        QVERIFY(pipeTop(9) < pipeTop(3));
        // The right half is sampled at its own columns, 16, 24 and 28, which are not the mirror
        // images of 15, 9 and 3.
        QVERIFY(pipeTop(16) < pipeTop(24));
        QVERIFY(pipeTop(24) < pipeTop(28));
        // Cuts out a strip one pixel high and asks for more than 25 red pixels of its 32, so the
        // rail need not reach both sides.
        const auto redRow = [&picture](int y) {
            return countPixels(picture.copy(0, y, 32, 1),
                               [](QColor c) { return c.red() > 200 && c.green() < 60; }) > 25;
        };
        const int rail = 21;
        QVERIFY(redRow(rail));
        // Starts two rows below the rail: rows 23 to 31, nine rows or 288 pixels.
        const QImage keyboard = picture.copy(0, rail + 2, 32, 32 - rail - 2);
        QVERIFY(countColour(keyboard, qRgb(255, 255, 255)) > 60);
        QVERIFY(countColour(keyboard, qRgb(0, 0, 0)) > 20);
    }
};

QTEST_MAIN(GlyphsTest)
#include "tst_glyphs.moc"
