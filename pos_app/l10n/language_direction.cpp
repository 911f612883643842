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

bool opensIsolate(QChar c)
{
    const QChar::Direction direction = c.direction();
    return direction == QChar::DirLRI || direction == QChar::DirRLI || direction == QChar::DirFSI;
}

// The text with each isolate it opens closed at its end and each close without an open left
// out: a name the server sent can neither swallow the sentence after it nor end the piece it is
// set in.
QString balancedIsolates(const QString& text)
{
    QString balanced;
    balanced.reserve(text.size());
    int depth = 0;
    for (const QChar c : text) {
        if (opensIsolate(c)) {
            ++depth;
        } else if (c.direction() == QChar::DirPDI) {
            if (depth == 0)
                continue;
            --depth;
        }
        balanced += c;
    }
    return balanced + QString(depth, QChar(0x2069));
}

// Whether the isolate the text opens with is closed by its last character, and nothing of the
// text is outside it.
bool isOneIsolate(QStringView text)
{
    if (text.size() < 2 || !opensIsolate(text.front()) || text.back().direction() != QChar::DirPDI)
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size() - 1; ++i) {
        if (opensIsolate(text[i]))
            ++depth;
        else if (text[i].direction() == QChar::DirPDI && --depth == 0)
            return false;
    }
    return depth == 1;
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
    if (text.isEmpty())
        return text;
    const QString balanced = balancedIsolates(text);
    if (isOneIsolate(balanced))
        return balanced;
    return QChar(0x2068) + balanced +
        QChar(0x2069); // FIRST STRONG ISOLATE … POP DIRECTIONAL ISOLATE
}

Qt::LayoutDirection ownDirection(QStringView text, Qt::LayoutDirection otherwise)
{
    int depth = 0;
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++depth;
            break;
        case QChar::DirPDI:
            depth = std::max(depth - 1, 0);
            break;
        case QChar::DirL:
            if (depth == 0)
                return Qt::LeftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (depth == 0)
                return Qt::RightToLeft;
            break;
        default:
            break;
        }
    }
    return otherwise;
}

} // namespace pos::app
