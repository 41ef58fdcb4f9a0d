/*
 * Holds the fixed table of scale names and codes and looks entries up by type number, answering an
 * unknown number with an empty text.
 */
#include "quiz/ScaleTypes.h"

namespace quiz {
namespace {

struct ScaleTypeEntry {
    const char16_t* name;
    const char16_t* code;
};

// The position is the type number less one. The order matters beyond the lookup: a level asks
// types 1 to n, so moving an entry changes which levels include it and what stored type numbers
// mean.
constexpr std::array<ScaleTypeEntry, ScaleTypeCount> Catalogue{{
    {u"Gamme Majeure habituelle", u"maj"},
    {u"Gamme mineure harmonique", u"harm"},
    {u"Gamme mineure mélodique ascendant", u"asc"},
    {u"Gamme mineure mélodique descendant", u"desc"},
    {u"Gamme par tons", u"tons"},
    {u"Gamme pentatonique chinoise", u"penta"},
    {u"Mode de SOL", u"msol"},
    {u"Mode de FA", u"mfa"},
    {u"Mode de RE", u"mre"},
    {u"Mode de MI", u"mmi"},
    {u"Gamme Majeure harmonique", u"majh"},
    {u"Mode de Bartok", u"bart"},
    {u"Mode 2 de Messiaen", u"mess2"},
    {u"Mode 3 de Messiaen", u"mess3"},
    {u"Mode 4 de Messiaen", u"mess4"},
    {u"Mode 5 de Messiaen", u"mess5"},
}};

// Guards both lookups, so that 0, a give-up's answer, never becomes index -1.
bool known(int type) {
    return type >= 1 && type <= ScaleTypeCount;
}

} // namespace

QString scaleName(int type) {
    return known(type) ? QString::fromUtf16(Catalogue[type - 1].name) : QString();
}

QString scaleCode(int type) {
    return known(type) ? QString::fromUtf16(Catalogue[type - 1].code) : QString();
}

} // namespace quiz
