#include "pos_app/l10n/ui_language.h"

#include "pos_app/l10n/app_localizations.h"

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
    // Widgets copy the default locale when they are made; the ones already shown follow it only
    // when told.
    for (QWidget* widget : QApplication::allWidgets())
        if (!widget->testAttribute(Qt::WA_SetLocale))
            widget->setLocale(locale), widget->setAttribute(Qt::WA_SetLocale, false);
    QApplication::setLayoutDirection(isRightToLeft(languageCode) ? Qt::RightToLeft
                                                                 : Qt::LeftToRight);
    m_current = languageCode;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

AppLocalizations AppLocalizations::of(const QWidget* widget)
{
    return lookupAppLocalizations(widget->locale());
}

} // namespace pos::app
