// Screens on the real services: the state fixture's container over a temporary data folder and
// the fake business server, with a themed window to show a screen in, found by object names.
#pragma once

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/state/state_fixture.h"

#include <QAbstractButton>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace pos::test {

// A themed, shown window of its own around one screen.
class ScreenWindow {
public:
    explicit ScreenWindow(QSize size = {800, 700}, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        m_window->setLayoutDirection(direction);
        applyTheme(app::AppTheme::light(app::brandingProvider()), *m_window);
        new QVBoxLayout(m_window.get());
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        m_window->resize(size);
    }
    template <class W>
    W* hold(W* screen)
    {
        m_window->layout()->addWidget(screen);
        m_window->show();
        QCoreApplication::processEvents();
        return screen;
    }
    QWidget& window() { return *m_window; }

    // The one the window shows when several bear the name: a page that was rebuilt stays a
    // hidden child until its deferred deletion, and it comes first among the children.
    template <class W = QWidget>
    W* find(const QString& name) const
    {
        const QList<W*> found = m_window->findChildren<W*>(name);
        for (W* widget : found)
            if (widget->isVisibleTo(m_window.get()))
                return widget;
        return found.isEmpty() ? nullptr : found.front();
    }
    // The text of a kit text or error line; none when it is hidden or absent.
    std::optional<QString> text(const QString& name) const
    {
        if (auto* error = find<app::ErrorText>(name))
            return error->text();
        auto* shown = find<app::ThemedText>(name);
        if (!shown || !shown->isVisibleTo(m_window.get()))
            return std::nullopt;
        return shown->text();
    }
    bool shown(const QString& name) const
    {
        auto* widget = find(name);
        return widget && widget->isVisibleTo(m_window.get());
    }
    bool enabled(const QString& name) const
    {
        auto* widget = find(name);
        return widget && widget->isEnabled();
    }
    void click(const QString& name) const
    {
        auto* button = find<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isVisibleTo(m_window.get()) && button->isEnabled())
            << name.toStdString();
        button->click();
    }

private:
    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
};

inline app::AppLocalizations english()
{
    return app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
}

// The screens read the catalogue of the default locale; the tests read English.
class EnglishLocale {
public:
    EnglishLocale() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
};

} // namespace pos::test

namespace pos::test {

// A sync status set by the test: the controller's state without its loop.
class StillSyncController : public app::SyncController {
public:
    app::SyncStatus build() override { return {}; }
};

// A container whose sync status the test sets by hand.
class StatusTest : public ::testing::Test {
protected:
    StatusTest()
    {
        providers.overrideWith(app::syncControllerProvider,
                               app::NotifierProvider<app::SyncController>(
                                   [] { return std::make_unique<StillSyncController>(); }));
    }
    void setStatus(const app::SyncStatus& status)
    {
        providers.notifier(app::syncControllerProvider).setState(status);
        QCoreApplication::processEvents();
    }

    EnglishLocale locale;
    app::AppLocalizations l = english();
    app::Providers providers;
};

} // namespace pos::test
