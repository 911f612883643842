// The right-to-left test for language tags.
#include "pos_app/l10n/language_direction.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace pos::app {
namespace {

bool oneOf(QStringView subtag, std::initializer_list<const char*> names)
{
    return std::ranges::any_of(names, [&](const char* name) {
        return subtag.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0;
    });
}

bool rightToLeftLanguage(QStringView subtag)
{
    return oneOf(subtag,
                 {"ar", "ckb", "dv", "he", "iw", "fa", "nqo", "ps", "sd", "ug", "ur", "yi"});
}

bool rightToLeftScript(QStringView subtag)
{
    return oneOf(subtag, {"Arab", "Hebr", "Thaa", "Nkoo", "Tfng"});
}

bool leftToRightScript(QStringView subtag)
{
    return oneOf(subtag, {"Latn", "Cyrl"});
}

} // namespace

bool isRightToLeft(QStringView languageTag)
{
    QString tag = languageTag.toString();
    tag.replace(u'_', u'-');
    const QList<QStringView> subtags = QStringView(tag).split(u'-');
    bool rightToLeft = rightToLeftLanguage(subtags.front());
    for (QStringView subtag : subtags.sliced(1)) {
        if (rightToLeftScript(subtag))
            rightToLeft = true;
        else if (leftToRightScript(subtag))
            rightToLeft = false;
    }
    return rightToLeft;
}

QString ltrIsolated(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069); // LEFT-TO-RIGHT ISOLATE … POP DIRECTIONAL ISOLATE
}

QString nameIsolated(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069); // FIRST STRONG ISOLATE … POP DIRECTIONAL ISOLATE
}

} // namespace pos::app
