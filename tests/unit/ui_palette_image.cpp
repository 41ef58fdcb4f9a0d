// Reduction of drawn pictures to palette pictures: few colours stay exact,
// many are approximated closely, and the transparent colour (the bottom-left
// pixel's) is given to exactly the pixels that had it.
#include "ui/PaletteImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A smooth picture of 4096 different colours, with the key colour in the
// bottom-left corner and a colour one step from the key beside it.
QImage gradientWithKey(QRgb key, QRgb nearKey) {
    QImage picture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Red and green together encode x and y, so no two pixels share a colour. Blue falls
            // from 255 to 3 and never reaches 0, which keeps both key colours out of the gradient.
            picture.setPixel(x, y, qRgb(x * 4, y * 4, 255 - (x + y) * 2));
        }
    }
    // Set after the loops, which would overwrite them. The corner pixel defines the key, and the
    // one above it checks that other pixels of that colour keep it too.
    picture.setPixel(0, 63, key);
    picture.setPixel(0, 62, key);
    picture.setPixel(1, 63, nearKey);
    return picture;
}

// Takes the worst channel, not a sum: (153, 0, 0) against (152, 0, 0) gives 1.
int largestChannelError(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

} // namespace

TEST(PaletteImage, keepsEveryColourOfAPictureWithFewColours) {
    QImage picture(8, 4, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 255, 153), qRgb(255, 51, 0), qRgb(153, 0, 0),
                            qRgb(51, 255, 51)};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            picture.setPixel(x, y, colours[(x + y) % 4]);
        }
    }
    const QImage result = toPaletteImage(picture, 16);
    ASSERT_EQ(result.format(), QImage::Format_Indexed8);
    // Sixteen colours are allowed but four are expected, so the palette must not be padded.
    EXPECT_EQ(result.colorCount(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(result.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(PaletteImage, approximatesManyColoursAndKeepsTheKeyForItsOwnPixelsOnly) {
    // The fewer colours allowed, the larger the error tolerated per channel.
    const struct {
        int maxColours;
        int largestError;
    } cases[] = {{256, 24}, {16, 80}};
    const QRgb key = qRgb(153, 0, 0);
    // One step of red from the key, so a plain nearest-colour search could easily merge the two.
    const QRgb nearKey = qRgb(152, 0, 0);
    for (const auto& c : cases) {
        const QImage picture = gradientWithKey(key, nearKey);
        const QImage result = toPaletteImage(picture, c.maxColours);
        ASSERT_EQ(result.format(), QImage::Format_Indexed8);
        EXPECT_LE(result.colorCount(), c.maxColours);
        // Guards against a palette that wastes its allowance: at least 129 of 256 colours, or 9 of
        // 16.
        EXPECT_GT(result.colorCount(), c.maxColours / 2);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const QRgb before = picture.pixel(x, y);
                const QRgb after = result.pixel(x, y);
                // Works in both directions: key pixels keep the exact key, and no other pixel may
                // receive it.
                EXPECT_EQ(after == key, before == key) << x << "," << y;
                // The near colour is left out of the error bound because it may have to move to a
                // more distant entry to stay apart from the key.
                if (before != key && before != nearKey) {
                    EXPECT_LE(largestChannelError(before, after), c.largestError) << x << "," << y;
                }
            }
        }
    }
}

TEST(PaletteImage, keepsATransparentKeyTransparentAndEverythingElseOpaque) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    // Makes the bottom-left pixel transparent, and with it the key. The square drawn below leaves
    // a border of four pixels.
    picture.fill(Qt::transparent);
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x) {
            // 24 by 24 pixels give 576 different opaque colours, more than the palette can hold,
            // so alpha has to survive approximation as well.
            picture.setPixel(x, y, qRgb(x * 8, 0, y * 8));
        }
    }
    const QImage result = toPaletteImage(picture, 256);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(qAlpha(result.pixel(x, y)), qAlpha(picture.pixel(x, y))) << x << "," << y;
        }
    }
}
