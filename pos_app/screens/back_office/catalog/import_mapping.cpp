// The header sniff of the product import.
#include "pos_app/screens/back_office/catalog/import_mapping.h"

#include <QStringList>

namespace pos::app {
namespace {

// A header longer than this is cut here; the server still reads the whole file.
constexpr qsizetype sniffedBytes = 4000;

QStringList headerCells(const QByteArray& bytes)
{
    QString text = QString::fromLatin1(bytes.left(sniffedBytes));
    const QString byteOrderMark = QStringLiteral("\u00EF\u00BB\u00BF");
    if (const qsizetype mark = text.indexOf(byteOrderMark); mark >= 0)
        text.remove(mark, byteOrderMark.size());
    QString line = text.section(u'\n', 0, 0);
    if (line.endsWith(u'\r'))
        line.chop(1);
    QStringList cells;
    for (const QString& cell : line.split(u','))
        cells << cell.trimmed().remove(u'"').toLower();
    return cells;
}

} // namespace

QList<std::pair<QString, QString>> importMapping(const QByteArray& bytes)
{
    const QStringList cells = headerCells(bytes);
    QList<std::pair<QString, QString>> mapping;
    for (const char* column : knownImportColumns) {
        const QString name = QString::fromLatin1(column);
        if (cells.contains(name))
            mapping.append({QStringLiteral("mapping[%1]").arg(name), name});
    }
    return mapping;
}

} // namespace pos::app
