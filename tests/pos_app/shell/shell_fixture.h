// What the shell's widget tests share: English texts, a themed window and the catalogue of a role.
#pragma once

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/shell/business_modules.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/motion.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QWidget>
#include <gmock/gmock.h>

#include <memory>

namespace pos::test {

inline app::AppLocalizations english()
{
    return app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
}

// The four till locations as the shell hands them over.
inline std::vector<app::RouteRecord> tillRoutes()
{
    using app::BusinessGroup;
    std::vector<app::RouteRecord> routes;
    for (const char* path : {"/sell", "/sales", "/quotations", "/shift"})
        routes.push_back({BusinessGroup::sales, app::appIcon(app::Icon::cart),
                          QString::fromLatin1(path), QString::fromLatin1(path + 1)});
    return routes;
}

inline std::vector<app::BusinessModule> modulesFor(const std::string& role,
                                                   std::optional<int> pending = std::nullopt)
{
    return app::businessModules(english(), pending, role, tillRoutes());
}

// A copy: callers often pass a catalogue made for the call.
inline app::BusinessModule moduleById(const std::vector<app::BusinessModule>& modules,
                                      const QString& id)
{
    for (const app::BusinessModule& module : modules)
        if (module.id == id)
            return module;
    throw std::out_of_range(id.toStdString());
}

// Widgets made while it lives take English texts, and animations end at once.
class ShellTest : public testing::Test {
protected:
    ShellTest()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        app::setReducedMotion(true);
    }
    ~ShellTest() override { app::setReducedMotion(false); }

    // A themed window holding `content`, shown offscreen.
    QWidget& show(QWidget* content, QSize size = {1000, 800},
                  Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        m_window = std::make_unique<QWidget>();
        m_window->setLayoutDirection(direction);
        app::applyTheme(app::AppTheme::light(app::brandingProvider()), *m_window);
        auto* layout = new QHBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        m_window->resize(size);
        m_window->show();
        QCoreApplication::processEvents();
        return *m_window;
    }
    QWidget& window() { return *m_window; }
    // Before the providers the window's widgets follow go.
    void closeWindow()
    {
        m_window.reset();
        settle();
    }
    // Runs what is posted, deletions included (the event loop's top level leaves those alone).
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    std::unique_ptr<QWidget> m_window;
};

} // namespace pos::test
