#include "bilan/ScaleLabels.h"

#include "quiz/ScaleTypes.h"

#include <array>

namespace bilan {
namespace {

// In the order of the types; each names what sets the scale apart from the
// others ("harm." and "asc." as in the full names).
constexpr std::array<const char16_t*, quiz::ScaleTypeCount> ShortNames{
    u"Majeure",    u"Mineure harm.", u"Mélodique asc.", u"Mélodique desc.",
    u"Par tons",   u"Pentatonique",  u"Mode de SOL",    u"Mode de FA",
    u"Mode de RE", u"Mode de MI",    u"Majeure harm.",  u"Bartok",
    u"Messiaen 2", u"Messiaen 3",    u"Messiaen 4",     u"Messiaen 5",
};

} // namespace

QString shortScaleName(int type) {
    return type >= 1 && type <= quiz::ScaleTypeCount ? QString::fromUtf16(ShortNames[type - 1])
                                                     : QString();
}

} // namespace bilan
