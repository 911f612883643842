#include "pos_app/l10n/ui_language.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

namespace pos::app {

UiLanguage::UiLanguage() = default;

UiLanguage::~UiLanguage()
{
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
}

void UiLanguage::install(const QString& languageCode)
{
    const QLocale locale(languageCode);
    lookupAppLocalizations(locale); // refuses an unsupported language before anything changes

    if (m_qtTexts) {
        QCoreApplication::removeTranslator(m_qtTexts.get());
        m_qtTexts.reset();
    }
    auto qtTexts = std::make_unique<QTranslator>();
    if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts.get());
        m_qtTexts = std::move(qtTexts);
    }

    QLocale::setDefault(locale);
    // A widget copies the default locale when it is made; one that was not given a locale of its
    // own takes the new default (and passes it on to its children) when its locale is unset.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->testAttribute(Qt::WA_SetLocale))
            window->unsetLocale();
    QApplication::setLayoutDirection(isRightToLeft(languageCode) ? Qt::RightToLeft
                                                                 : Qt::LeftToRight);
    m_current = languageCode;
    // Each window passes the event on to its children, which retranslate themselves.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    for (QWidget* window : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(window, &change);
}

AppLocalizations AppLocalizations::of(const QWidget* widget)
{
    return lookupAppLocalizations(widget->locale());
}

} // namespace pos::app
