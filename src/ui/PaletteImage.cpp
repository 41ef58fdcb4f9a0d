// Median-cut reduction of a drawn picture to a palette picture.
#include "ui/PaletteImage.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <vector>

namespace {

// One distinct colour with its number of pixels, so that medians and averages weigh a colour by
// the area it covers.
struct ColourCount {
    QRgb colour;
    qint64 pixels;
};

// The colours that median cut splits into two halves of equal pixel count
// along the channel where they differ most.
using Box = std::vector<ColourCount>;

constexpr int ChannelCount = 4;

// Numbers the channels red, green, blue, alpha; averageColour passes its means to qRgba in this
// same order, so the two must change together.
int channelOf(QRgb colour, int channel) {
    switch (channel) {
    case 0:
        return qRed(colour);
    case 1:
        return qGreen(colour);
    case 2:
        return qBlue(colour);
    default:
        return qAlpha(colour);
    }
}

struct Spread {
    int channel = 0;
    int range = 0;
};

// The box must hold at least one colour, since both iterators are dereferenced. On equal ranges
// the lower channel wins, and a box of one colour gives range 0.
Spread widestChannel(const Box& box) {
    Spread widest;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const auto [low, high] =
            std::minmax_element(box.begin(), box.end(), [channel](const auto& a, const auto& b) {
                return channelOf(a.colour, channel) < channelOf(b.colour, channel);
            });
        const int range = channelOf(high->colour, channel) - channelOf(low->colour, channel);
        if (range > widest.range) {
            widest = {channel, range};
        }
    }
    return widest;
}

// Weighs each channel by pixels and rounds to nearest by adding half the divisor: red 10 on 3
// pixels and red 20 on 1 give (50 + 2) / 4 = 13.
QRgb averageColour(const Box& box) {
    qint64 sums[ChannelCount] = {};
    qint64 pixels = 0;
    for (const ColourCount& entry : box) {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            sums[channel] += channelOf(entry.colour, channel) * entry.pixels;
        }
        pixels += entry.pixels;
    }
    const auto mean = [&](int channel) { return int((sums[channel] + pixels / 2) / pixels); };
    return qRgba(mean(0), mean(1), mean(2), mean(3));
}

// Needs at least two colours in the box. The lower part stays in place and the upper part goes to
// the end of boxes.
void splitAtMedian(std::vector<Box>& boxes, std::size_t which, int channel) {
    Box& box = boxes[which];
    std::stable_sort(box.begin(), box.end(), [channel](const auto& a, const auto& b) {
        return channelOf(a.colour, channel) < channelOf(b.colour, channel);
    });
    qint64 total = 0;
    for (const ColourCount& entry : box) {
        total += entry.pixels;
    }
    // Starting at 1 and stopping at size - 1 leaves a colour on both sides, however uneven the
    // counts. Counts 1, 1, 1, 5 (total 8) take below to 3 and stop at cut 3, leaving the 5 alone
    // above.
    std::size_t cut = 1;
    qint64 below = box.front().pixels;
    while (cut < box.size() - 1 && below * 2 < total) {
        below += box[cut].pixels;
        ++cut;
    }
    Box upper(box.begin() + cut, box.end());
    box.erase(box.begin() + cut, box.end());
    // Comes last because growing boxes may move its elements and leave the reference box dangling.
    boxes.push_back(std::move(upper));
}

std::vector<QRgb> medianCut(Box colours, int maxColours) {
    std::vector<Box> boxes{std::move(colours)};
    while (int(boxes.size()) < maxColours) {
        std::size_t widestBox = boxes.size();
        Spread widest;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Spread spread = widestChannel(boxes[i]);
            if (boxes[i].size() > 1 && spread.range > widest.range) {
                widestBox = i;
                widest = spread;
            }
        }
        // widestBox still has its starting value when no box holds two differing colours; going on
        // would index past the end.
        if (widestBox == boxes.size()) {
            break;
        }
        splitAtMedian(boxes, widestBox, widest.channel);
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        palette.push_back(averageColour(box));
    }
    return palette;
}

int squaredDistance(QRgb a, QRgb b) {
    int sum = 0;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const int difference = channelOf(a, channel) - channelOf(b, channel);
        sum += difference * difference;
    }
    return sum;
}

} // namespace

// Counts the colours, builds the palette, then maps the pixels to it. maxColours may not exceed
// 256, as an Indexed8 pixel is one byte.
QImage toPaletteImage(const QImage& picture, int maxColours) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = source.pixel(0, source.height() - 1);

    QHash<QRgb, qint64> histogram;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb colour = source.pixel(x, y);
            if (colour != transparent) {
                ++histogram[colour];
            }
        }
    }

    // Entry 0 is the transparent colour; the others stand for the rest.
    QList<QRgb> palette{transparent};
    const int otherColours = maxColours - 1;
    // Sorted, so that the palette does not depend on the hash's order.
    Box colours;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it) {
        colours.push_back({it.key(), it.value()});
    }
    std::sort(colours.begin(), colours.end(),
              [](const auto& a, const auto& b) { return a.colour < b.colour; });
    // With few enough colours each gets its own entry, so the search below finds it at distance 0
    // and the drawing is unchanged.
    if (int(colours.size()) <= otherColours) {
        for (const ColourCount& entry : colours) {
            palette.append(entry.colour);
        }
    } else {
        for (QRgb colour : medianCut(std::move(colours), otherColours)) {
            // An average that happens to hit the transparent colour is moved
            // off it by one step, so that it stays drawn.
            palette.append(colour == transparent ? colour ^ 1u : colour);
        }
    }

    QImage result(source.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    // Remembers the entry found for a colour, so the palette is searched once per distinct colour.
    // The transparent colour is seeded with 0 and the search starts at 1, so no other colour can
    // land on entry 0.
    QHash<QRgb, int> indexOf{{transparent, 0}};
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb colour = source.pixel(x, y);
            auto found = indexOf.find(colour);
            if (found == indexOf.end()) {
                int nearest = 1;
                for (int i = 2; i < palette.size(); ++i) {
                    if (squaredDistance(colour, palette[i]) <
                        squaredDistance(colour, palette[nearest])) {
                        nearest = i;
                    }
                }
                found = indexOf.insert(colour, nearest);
            }
            result.setPixel(x, y, uint(found.value()));
        }
    }
    return result;
}
