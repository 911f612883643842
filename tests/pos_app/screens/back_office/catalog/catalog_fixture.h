// The catalogue screens on the real services against the fake business server: the small lists,
// the import job and the export, the polls on timers the test moves, files chosen in place of
// the open dialog, and the export folder in a temporary home.
#pragma once

#include "pos_app/screens/back_office/kit/choose_file.h"
#include "pos_app/state/clock_providers.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/environment_override.h"
#include "tests/support/fake_catalog_lists.h"
#include "tests/support/manual_timers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pos::test {

class CatalogTest : public KitTest {
protected:
    CatalogTest()
    {
        providers.overrideWith(app::timersProvider,
                               app::Provider<std::shared_ptr<app::Timers>>([this](app::Ref) {
                                   return std::shared_ptr<app::Timers>(&pollTimers, [](auto*) {});
                               }));
        environment.set("HOME", home.path().toUtf8().constData());
        environment.set("XDG_CONFIG_HOME",
                        home.filePath(QStringLiteral("config")).toUtf8().constData());
        signIn();
    }
    ~CatalogTest() override { app::setFileChooser({}); }

    // The open dialog answers `path`, or none.
    void chooseFile(std::optional<QString> path)
    {
        app::setFileChooser(
            [path](const QString&, const QStringList&) -> std::optional<QString> { return path; });
    }
    // A file of `bytes` in the temporary home, chosen in the open dialog.
    QString chooseFileOf(const QByteArray& bytes, const QString& name = QStringLiteral("stock.csv"))
    {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        chooseFile(path);
        return path;
    }
    QString downloads(const QString& name = {}) const
    {
        return QDir::toNativeSeparators(home.filePath(QStringLiteral("Downloads/") + name));
    }

    QTemporaryDir home;
    EnvironmentOverride environment;
    ManualTimers pollTimers;
    FakeCatalogue catalogue{server, backOffice};
    FakeCatalogLists lists{server, backOffice, catalogue};
};

} // namespace pos::test
