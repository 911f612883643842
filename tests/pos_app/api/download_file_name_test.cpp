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

} // namespace
} // namespace pos::app
