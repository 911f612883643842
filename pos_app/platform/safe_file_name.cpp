// Bare file names that are safe to create in a folder of the user's, on Linux and on Windows.
#include "pos_app/platform/safe_file_name.h"

#include <QRegularExpression>

#include <algorithm>

namespace pos::app {
namespace {

// Enough for any real name, and short of the 255 bytes (UTF-8 on Linux) or units (UTF-16 on
// Windows) a name may have, so a save dialog can still add " (2)".
constexpr qsizetype maxNameBytes = 200;
// A longer text after the last dot is no extension worth keeping whole.
constexpr qsizetype maxExtensionBytes = 32;

QString lastPathComponent(const QString& name)
{
    const qsizetype lastSeparator =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(lastSeparator + 1);
}

// Bidirectional controls make a name show other than it is: "invoice<U+202E>txt.exe" reads as
// "invoiceexe.txt".
bool isBidiControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
        (c >= 0x2066 && c <= 0x2069);
}

QString withoutControlCharacters(QString name)
{
    name.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control || isBidiControl(c.unicode()); });
    return name;
}

// Characters Windows does not allow in a name; ":" would also name a drive or a data stream.
QString withReservedCharactersReplaced(QString name)
{
    for (const QChar c : {u'<', u'>', u':', u'"', u'|', u'?', u'*'})
        name.replace(c, QLatin1Char('_'));
    return name;
}

// Windows drops them when it creates the file, so the name would not be the one checked here.
QString withoutTrailingDotsAndSpaces(QString name)
{
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

qsizetype utf8Size(const QString& text)
{
    return text.toUtf8().size();
}

// The longest start of the text within maxBytes of UTF-8, never splitting a character.
QString leadingPart(const QString& text, qsizetype maxBytes)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return text;
    // utf8[end] is the first byte left out; while it continues a character, that character
    // started before the cut and goes too.
    qsizetype end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.left(end));
}

QString withCappedLength(const QString& name)
{
    if (utf8Size(name) <= maxNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    if (utf8Size(extension) > maxExtensionBytes)
        return leadingPart(name, maxNameBytes);
    return leadingPart(name.left(dot), maxNameBytes - utf8Size(extension)) + extension;
}

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (and a few more) name devices on Windows,
// whatever extension follows.
QString withDeviceNamesPrefixed(const QString& name)
{
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9¹²³]|LPT[0-9¹²³]) *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name).hasMatch() ? QLatin1Char('_') + name : name;
}

} // namespace

std::optional<QString> safeFileName(const QString& offered)
{
    const QString name = withoutTrailingDotsAndSpaces(withCappedLength(
        withReservedCharactersReplaced(lastPathComponent(withoutControlCharacters(offered)))));
    if (name.isEmpty())
        return std::nullopt;
    return withDeviceNamesPrefixed(name);
}

} // namespace pos::app
