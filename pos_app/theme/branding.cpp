// The brand record and its one constant instance.
#include "pos_app/theme/branding.h"

#include <QHashFunctions>

namespace pos::app {

// Holds the one brand record, built on the first call and returned by reference, and hashes the
// same four fields that equality compares, so equal records hash alike.
size_t qHash(const Branding& branding, size_t seed) noexcept
{
    return qHashMulti(seed, branding.primary, branding.accent, branding.name, branding.markAsset);
}

const Branding& brandingProvider()
{
    static const Branding brand{
        .primary = 0xFF102A43,
        .accent = 0xFF13B8A6,
        .name = QStringLiteral("Rovalen+"),
        .markAsset = QStringLiteral("assets/brand/rovalen_mark.png"),
    };
    return brand;
}

} // namespace pos::app
