// The report words of the languages the demo business writes reports in.
#include "tests/support/report_words.h"

#include <algorithm>
#include <cctype>

namespace pos::test {
namespace {

using Words = std::map<std::string, std::string>;

// Also the fallback for a French or Arabic title that its own table lacks. There is no English
// table of labels, because the labels are asked for by their English text.
const Words englishTitles = {
    {"general-ledger", "General ledger"},
    {"journal", "Journal"},
    {"expenses", "Expenses"},
    {"profit-and-loss", "Profit and loss"},
    {"balance-sheet", "Balance sheet"},
    {"trial-balance", "Trial balance"},
    {"cash-flow", "Cash flow"},
    {"bank-reconciliation", "Bank reconciliation"},
    {"tax-summary", "Tax summary"},
    {"receivables-ageing", "Receivables ageing"},
    {"customer-statement", "Customer statement"},
    {"payables-ageing", "Payables ageing"},
    {"supplier-statement", "Supplier statement"},
    {"stock-vs-ledger", "Stock vs ledger"},
};

const Words frenchTitles = {
    {"general-ledger", "Grand livre"},
    {"journal", "Journal"},
    {"expenses", "Dépenses"},
    {"profit-and-loss", "Compte de résultat"},
    {"balance-sheet", "Bilan"},
    {"trial-balance", "Balance générale"},
    {"cash-flow", "Flux de trésorerie"},
    {"bank-reconciliation", "Rapprochement bancaire"},
    {"tax-summary", "Récapitulatif des taxes"},
    {"receivables-ageing", "Balance âgée clients"},
    {"customer-statement", "Relevé de compte client"},
    {"payables-ageing", "Balance âgée fournisseurs"},
    {"supplier-statement", "Relevé de compte fournisseur"},
    {"stock-vs-ledger", "Stock et comptabilité"},
};

// Keyed by the exact English label, case included, and kept apart from the titles because one
// English word can need two translations: the "expenses" report is "Dépenses", the "Expenses" row
// is "Charges".
const Words frenchWords = {
    {"Date", "Date"},
    {"Entry", "Écriture"},
    {"Account", "Compte"},
    {"Debit", "Débit"},
    {"Credit", "Crédit"},
    {"Number", "Numéro"},
    {"Code", "Code"},
    {"Total", "Total"},
    {"Assets", "Actif"},
    {"Liabilities", "Passif"},
    {"Equity", "Capitaux propres"},
    {"Income", "Produits"},
    {"Expenses", "Charges"},
    {"Profit for the period", "Résultat de l'exercice"},
    {"Net profit", "Résultat net"},
    {"Debits", "Total débit"},
    {"Credits", "Total crédit"},
};

const Words arabicTitles = {
    {"general-ledger", "دفتر الأستاذ العام"},
    {"journal", "دفتر اليومية"},
    {"expenses", "المصروفات"},
    {"profit-and-loss", "قائمة الأرباح والخسائر"},
    {"balance-sheet", "الميزانية العمومية"},
    {"trial-balance", "ميزان المراجعة"},
    {"cash-flow", "التدفقات النقدية"},
    {"bank-reconciliation", "التسوية البنكية"},
    {"tax-summary", "ملخص الضرائب"},
    {"receivables-ageing", "أعمار الذمم المدينة"},
    {"customer-statement", "كشف حساب العميل"},
    {"payables-ageing", "أعمار الذمم الدائنة"},
    {"supplier-statement", "كشف حساب المورد"},
    {"stock-vs-ledger", "المخزون مقابل الدفاتر"},
};

// Holds the same keys as frenchWords. A label added to one table only would show in English in the
// other language.
const Words arabicWords = {
    {"Date", "التاريخ"},
    {"Entry", "القيد"},
    {"Account", "الحساب"},
    {"Debit", "مدين"},
    {"Credit", "دائن"},
    {"Number", "الرقم"},
    {"Code", "الرمز"},
    {"Total", "الإجمالي"},
    {"Assets", "الأصول"},
    {"Liabilities", "الخصوم"},
    {"Equity", "حقوق الملكية"},
    {"Income", "الإيرادات"},
    {"Expenses", "المصروفات"},
    {"Profit for the period", "ربح الفترة"},
    {"Net profit", "صافي الربح"},
    {"Debits", "إجمالي المدين"},
    {"Credits", "إجمالي الدائن"},
};

// Lower-cases up to the first '_' or '-', so "fr_FR" gives "fr" and "AR-eg" gives "ar". Nothing is
// trimmed or split on commas: "fr,en" stays whole, matches no table and so reads English. No
// locale gives an empty string.
std::string languageOf(const std::optional<QByteArray>& locale)
{
    if (!locale)
        return {};
    std::string language;
    for (const char c : *locale) {
        if (c == '_' || c == '-')
            break;
        // tolower is undefined for negative values other than EOF, which a plain char can hold for
        // non-ASCII bytes, hence the cast to unsigned char.
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}

// A null table counts as one without the key, so callers need no check of their own for English.
// The pointer returned leads into the map, which is constant and lives as long as the program.
const std::string* find(const Words* words, const std::string& key)
{
    if (!words)
        return nullptr;
    const auto found = words->find(key);
    return found != words->end() ? &found->second : nullptr;
}

} // namespace

ReportWords::ReportWords(const std::optional<QByteArray>& locale)
{
    // Both pointers are set together or both stay null; null means English. They point at the
    // shared tables, so copying a ReportWords is cheap and owns nothing.
    const std::string language = languageOf(locale);
    if (language == "fr") {
        m_words = &frenchWords;
        m_titles = &frenchTitles;
    } else if (language == "ar") {
        m_words = &arabicWords;
        m_titles = &arabicTitles;
    }
}

std::string ReportWords::title(const std::string& key) const
{
    // Looks in the reader's language first, then in English, and only then makes a title from the
    // key.
    if (const std::string* own = find(m_titles, key))
        return *own;
    if (const std::string* english = find(&englishTitles, key))
        return *english;
    // An unknown "stock-count" becomes "Stock count": dashes turn to spaces and only the first
    // letter is raised. An empty key skips that step, having no first letter, and stays empty.
    std::string made = key;
    std::replace(made.begin(), made.end(), '-', ' ');
    if (!made.empty())
        made[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(made[0])));
    return made;
}

std::string ReportWords::operator()(const char* english) const
{
    // The label becomes a std::string for the lookup, so it must not be null.
    const std::string* own = find(m_words, english);
    return own ? *own : std::string(english);
}

} // namespace pos::test
