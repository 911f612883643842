#include "pos_app/api/download_file_name.h"

#include <QRegularExpression>

namespace pos::app {
namespace {

std::optional<QString> offeredName(const QByteArray& contentDisposition)
{
    static const QRegularExpression pattern(QStringLiteral("filename=\"?([^\";]+)\"?"));
    const auto match = pattern.match(QString::fromUtf8(contentDisposition));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

QString lastPathComponent(const QString& name)
{
    const qsizetype lastSeparator =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(lastSeparator + 1);
}

QString withoutControlCharacters(QString name)
{
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return name;
}

} // namespace

std::optional<QString> downloadFileName(const QByteArray& contentDisposition)
{
    const auto offered = offeredName(contentDisposition);
    if (!offered)
        return std::nullopt;
    const QString name = lastPathComponent(withoutControlCharacters(*offered));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

} // namespace pos::app
