// The words a financial report carries (its title, its columns' and rows' labels) in the
// language a request names in "X-Locale", as a server writes its reports for the reader.
#pragma once

#include <QByteArray>

#include <map>
#include <optional>
#include <string>

namespace pos::test {

class ReportWords {
public:
    // "ar", "ar-EG", "fr_FR", ...: the language before any region. Arabic and French have their
    // own words; every other language, and none, reads English.
    explicit ReportWords(const std::optional<QByteArray>& locale);

    // The report's title, by its key ("balance-sheet"); from the key itself when not known.
    std::string title(const std::string& key) const;
    // A label as English writes it, in the reader's language; English when not known.
    std::string operator()(const char* english) const;

private:
    const std::map<std::string, std::string>* m_words = nullptr;
    const std::map<std::string, std::string>* m_titles = nullptr;
};

} // namespace pos::test
