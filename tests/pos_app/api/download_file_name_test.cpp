#include "pos_app/api/download_file_name.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

struct NameCase {
    QByteArray header;
    std::optional<QString> name;
};

void expectNames(std::initializer_list<NameCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(downloadFileName(c.header), c.name);
    }
}

TEST(DownloadFileName, TakesTheOfferedNameWithoutQuotes)
{
    expectNames({
        {"attachment; filename=\"report.csv\"", QStringLiteral("report.csv")},
        {"attachment; filename=report.csv", QStringLiteral("report.csv")},
        {"attachment; filename=report.csv; size=10", QStringLiteral("report.csv")},
        {"attachment; filename=\"stock 2026.xlsx\"; x=1", QStringLiteral("stock 2026.xlsx")},
        {"attachment; filename=\"Café.csv\"", QStringLiteral("Café.csv")},
        {"attachment", std::nullopt},
        {"attachment; FILENAME=report.csv", std::nullopt}, // the pattern is case-sensitive
        {"", std::nullopt},
    });
}

TEST(DownloadFileName, KeepsOnlyABareNameOfAHostileOffer)
{
    expectNames({
        {"attachment; filename=\"../../.bashrc\"", QStringLiteral(".bashrc")},
        {"attachment; filename=\"/etc/passwd\"", QStringLiteral("passwd")},
        {"attachment; filename=\"..\\..\\Windows\\win.ini\"", QStringLiteral("win.ini")},
        {"attachment; filename=\"C:\\Users\\x\\evil.exe\"", QStringLiteral("evil.exe")},
        {"attachment; filename=\"a/b/\"", std::nullopt},
        {"attachment; filename=\"..\"", std::nullopt},
        {"attachment; filename=\"x/..\"", std::nullopt},
        {"attachment; filename=\".\"", std::nullopt},
        {"attachment; filename=\"re\x01port\x1b.csv\"", QStringLiteral("report.csv")},
        {"attachment; filename=\"\x7f\"", std::nullopt},
    });
}

TEST(DownloadFileName, IsSafeToCreateOnWindowsToo)
{
    expectNames({
        {"attachment; filename=CON", QStringLiteral("_CON")},
        {"attachment; filename=\"nul.txt\"", QStringLiteral("_nul.txt")},
        {"attachment; filename=\"COM1.tar.gz\"", QStringLiteral("_COM1.tar.gz")},
        {"attachment; filename=\"lpt9 .log\"", QStringLiteral("_lpt9 .log")},
        {"attachment; filename=\"CONOUT$\"", QStringLiteral("_CONOUT$")},
        {"attachment; filename=\"COM\xc2\xb9\"", QStringLiteral("_COM\u00b9")},
        {"attachment; filename=\"console.txt\"", QStringLiteral("console.txt")},
        {"attachment; filename=\"COM10\"", QStringLiteral("COM10")},
        {"attachment; filename=\"C:evil.exe\"", QStringLiteral("C_evil.exe")},
        {"attachment; filename=\"report.csv:stream\"", QStringLiteral("report.csv_stream")},
        {"attachment; filename=\"a<b>c|d?e*f.txt\"", QStringLiteral("a_b_c_d_e_f.txt")},
        {"attachment; filename=\"report.csv. . \"", QStringLiteral("report.csv")},
        {"attachment; filename=\"...\"", std::nullopt},
        {"attachment; filename=\"invoice\xe2\x80\xaetxt.exe\"", QStringLiteral("invoicetxt.exe")},
        {"attachment; filename=\"a\xe2\x81\xa6"
         "b\xe2\x80\x8f\xd8\x9c.csv\"",
         QStringLiteral("ab.csv")},
        {"attachment; filename=\"\xc2\x85x\"", QStringLiteral("x")}, // a C1 control
    });
}

TEST(DownloadFileName, LongNamesAreCutKeepingTheExtension)
{
    const auto nameOf = [](const QString& offered) {
        return downloadFileName("attachment; filename=\"" + offered.toUtf8() + "\"").value();
    };
    const QString longName = nameOf(QString(100'000, u'a') + QStringLiteral(".csv"));
    EXPECT_EQ(longName, QString(196, u'a') + QStringLiteral(".csv"));

    // Two bytes each: cut on a whole character.
    const QString accented = nameOf(QString(150, u'\u00e9') + QStringLiteral(".xlsx"));
    EXPECT_EQ(accented, QString(97, u'\u00e9') + QStringLiteral(".xlsx"));

    // Four bytes each, two UTF-16 units: never half of one.
    const QString emoji = QStringLiteral("\U0001F600");
    EXPECT_EQ(nameOf(emoji.repeated(60)), emoji.repeated(50));

    // A "extension" too long to be one is cut with the rest.
    const QString noExtension = nameOf(QStringLiteral("a.") + QString(300, u'b'));
    EXPECT_EQ(noExtension, QStringLiteral("a.") + QString(198, u'b'));
}

} // namespace
} // namespace pos::app
