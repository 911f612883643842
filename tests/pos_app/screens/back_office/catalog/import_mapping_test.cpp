// The import's header sniff: which known columns a file's first line names, whatever its byte
// order mark, quotes, blanks, line ending or length.
#include "pos_app/screens/back_office/catalog/import_mapping.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using Mapping = QList<std::pair<QString, QString>>;

// Builds the expected pairs in the order given: "name" becomes ("mapping[name]", "name"). That
// order counts, because two QLists are equal only when their items match in sequence.
Mapping mapped(std::initializer_list<const char*> columns)
{
    Mapping mapping;
    for (const char* column : columns)
        mapping.append({QStringLiteral("mapping[%1]").arg(QLatin1String(column)),
                        QString::fromLatin1(column)});
    return mapping;
}

TEST(ImportMappingTest, TheHeaderRowNamesTheKnownColumnsInTheirOwnOrder)
{
    // The price cell starts at byte 3997, after 5 bytes of "name,", 3990 of filler and a comma. A
    // cut at 4000 bytes leaves "pric", which is no known column, so only the name is mapped.
    const QByteArray longHeader = "name," + QByteArray(3990, 'x') + ",price\nA,1\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        Mapping expected;
    };
    // Matching ignores case, so "SKU" gives sku. Quotes do not protect a comma: "pack_name,name"
    // is split in two, each half loses its stray quote, and both are recognised.
    const Case cases[] = {
        {"a byte-order mark before the header", "\xEF\xBB\xBFName,Price,SKU\nAspirin,250,A1\n",
         mapped({"name", "sku", "price"})},
        {"quoted cells padded with blanks", "\"Name\" , \"Barcode\"\n",
         mapped({"name", "barcode"})},
        {"no name column", "product,price\n", mapped({"price"})},
        {"a line ending in CR LF", "sku,name,cost\r\nA1,Aspirin,100\r\n",
         mapped({"name", "sku", "cost"})},
        {"an empty file", "", {}},
        {"known columns sent in their own order", "sku,name", mapped({"name", "sku"})},
        {"a quoted comma splits the cell", "\"pack_name,name\",cost\n",
         mapped({"name", "cost", "pack_name"})},
        {"a header cut at 4000 bytes", longHeader, mapped({"name"})},
        {"bytes that are no UTF-8 leave the names alone", "name,\xff\xfe,opening_quantity\n",
         mapped({"name", "opening_quantity"})},
        {"a mark later in the line is removed too", "name\xEF\xBB\xBF,unit\n",
         mapped({"name", "unit"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::importMapping(c.bytes), c.expected);
    }
}

} // namespace
} // namespace pos::test
