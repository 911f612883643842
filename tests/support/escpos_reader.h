// Reads back what a receipt printer was sent: commands, text lines and raster bands, so tests
// assert on a capture by its meaning rather than its bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace pos::test {

struct EscPosItem {
    enum Kind { command, text, raster };
    Kind kind;
    QByteArray bytes;  // the whole command; a text line without its line feed; a band's dots
    int widthDots = 0; // raster bands only
    int rows = 0;      // raster bands only

    QString line() const { return QString::fromLatin1(bytes); }
};

// The length of the item at the front of `bytes`; none while it is not complete yet. A line
// without its line feed is complete only as the capture's end (`atEnd`).
std::optional<qsizetype> escPosItemLength(QByteArrayView bytes, bool atEnd);
// A whole capture, item by item.
std::vector<EscPosItem> readEscPos(const QByteArray& capture);
// Only the commands, in order (their bytes), for sequence checks.
std::vector<QByteArray> escPosCommands(const QByteArray& capture);

} // namespace pos::test
