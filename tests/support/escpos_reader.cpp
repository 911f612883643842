// The ESC/POS commands the encoder and the print service send, with their lengths.
#include "tests/support/escpos_reader.h"

namespace pos::test {
namespace {

// Splits the bytes sent to a receipt printer into commands, text lines and raster bands.
// `escPosItemLength` measures the item at the front, and `readEscPos` repeats that over a whole
// capture, cutting off one item at a time. `escPosCommands` then filters that result. No state is
// kept between calls, so bytes that arrive in pieces can be measured again once more have come.
constexpr char DLE = 0x10;
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;
constexpr qsizetype rasterHeader = 8; // GS v 0 m xL xH yL yH

int byteAt(QByteArrayView bytes, qsizetype at)
{
    // Plain char may be signed, so without the cast a size byte of 0x80 would count as -128.
    return static_cast<unsigned char>(bytes[at]);
}

// Length of a command that starts with `prefix`, from its second byte; -1 for a command this
// reader does not know, which is taken as two bytes.
qsizetype fixedCommandLength(char prefix, char command)
{
    switch (prefix) {
    case ESC:
        switch (command) {
        case '@':
            return 2;
        case 't':
        case 'a':
        case 'E':
            return 3;
        case 'p':
            return 5;
        }
        break;
    case GS:
        switch (command) {
        case '!':
            return 3;
        case 'V':
            return 4;
        }
        break;
    case DLE:
        if (command == 0x04)
            return 3;
        break;
    }
    return 2;
}

std::optional<qsizetype> rasterLength(QByteArrayView bytes)
{
    // The size fields can be read only once all eight header bytes are there.
    if (bytes.size() < rasterHeader)
        return std::nullopt;
    // Sizes come low byte first: bytes 48, 0 and 24, 0 give 48 bytes by 24 rows, so 8 + 48 * 24 =
    // 1160 bytes in all.
    const qsizetype rowBytes = byteAt(bytes, 4) + 256 * byteAt(bytes, 5);
    const qsizetype rows = byteAt(bytes, 6) + 256 * byteAt(bytes, 7);
    const qsizetype total = rasterHeader + rowBytes * rows;
    if (bytes.size() < total)
        return std::nullopt;
    return total;
}

bool isCommandStart(char byte)
{
    return byte == ESC || byte == GS || byte == DLE;
}

} // namespace

std::optional<qsizetype> escPosItemLength(QByteArrayView bytes, bool atEnd)
{
    if (bytes.isEmpty())
        return std::nullopt;
    if (isCommandStart(bytes[0])) {
        if (bytes.size() < 2)
            return std::nullopt;
        if (bytes[0] == GS && bytes[1] == 'v')
            return rasterLength(bytes);
        const qsizetype length = fixedCommandLength(bytes[0], bytes[1]);
        if (bytes.size() < length)
            return std::nullopt;
        return length;
    }
    // The first byte starts no command here, so a returned length is at least 1 and `readEscPos`
    // moves forward on each turn.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == LF)
            return at + 1;
        if (isCommandStart(bytes[at]))
            return at; // a line cut short by a command
    }
    return atEnd ? std::optional(bytes.size()) : std::nullopt;
}

std::vector<EscPosItem> readEscPos(const QByteArray& capture)
{
    std::vector<EscPosItem> items;
    QByteArrayView rest(capture);
    while (!rest.isEmpty()) {
        // A command cut off by the capture's end has no length, so it takes all the bytes left.
        const qsizetype length = escPosItemLength(rest, true).value_or(rest.size());
        const QByteArrayView item = rest.first(length);
        if (!isCommandStart(item[0])) {
            // A band with a header but no dots fails the size test and is listed as a command.
            items.push_back(
                {EscPosItem::text, item.chopped(item.endsWith(LF) ? 1 : 0).toByteArray()});
        } else if (item.size() > rasterHeader && item[0] == GS && item[1] == 'v') {
            items.push_back({EscPosItem::raster, item.sliced(rasterHeader).toByteArray(),
                             8 * (byteAt(item, 4) + 256 * byteAt(item, 5)),
                             byteAt(item, 6) + 256 * byteAt(item, 7)});
        } else {
            items.push_back({EscPosItem::command, item.toByteArray()});
        }
        rest = rest.sliced(length);
    }
    return items;
}

std::vector<QByteArray> escPosCommands(const QByteArray& capture)
{
    std::vector<QByteArray> commands;
    for (const EscPosItem& item : readEscPos(capture))
        if (item.kind == EscPosItem::command)
            commands.push_back(item.bytes);
    return commands;
}

} // namespace pos::test
