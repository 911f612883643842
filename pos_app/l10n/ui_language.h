// Makes a language the application's UI language: default locale, writing direction, Qt's own
// texts, and a LanguageChange event so every widget retranslates.
#pragma once

#include <QString>

#include <memory>

class QTranslator;

namespace pos::app {

class UiLanguage {
public:
    UiLanguage();
    ~UiLanguage();
    UiLanguage(const UiLanguage&) = delete;
    UiLanguage& operator=(const UiLanguage&) = delete;

    // Installs a supported language code (resolveUiLanguage gives one); throws
    // UnsupportedLocaleError for any other. Needs a QApplication.
    void install(const QString& languageCode);

    // The installed code, empty before the first install.
    const QString& current() const { return m_current; }

    // Whether Qt's own texts (dialog buttons, context menus) are translated for the installed
    // language; the installed Qt translations do not cover every language.
    bool hasQtTexts() const { return m_qtTexts != nullptr; }

private:
    QString m_current;
    std::unique_ptr<QTranslator> m_qtTexts;
};

} // namespace pos::app
