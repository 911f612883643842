// How a printed document writes what it takes from the records: every stored text cut to a
// length the paper can carry, and, in a right-to-left document, every number, code, date and
// amount kept left to right inside its sentence.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace pos::app {

class PrintedText {
public:
    // About fifteen lines of 80 mm paper: more than any real name, reason or note, and little
    // enough that a stored text of any size lays out at once.
    static constexpr qsizetype fieldLimit = 512;

    explicit PrintedText(const QString& language);

    // A stored text, cut to fieldLimit characters ending in "…" when it is longer.
    static QString field(std::string_view stored);
    // A number, code or date set into a sentence or a column.
    QString embedded(const QString& text) const;
    // A stored code (a lot, a document number, a phone number): cut, then embedded.
    QString code(std::string_view stored) const { return embedded(field(stored)); }
    // A stored text of the store's own (its name, address lines, tax number, footer): cut, and
    // on a right-to-left receipt each line one piece in its own direction, as the screen shows
    // it, so "12 Main Street" keeps its number in front.
    QString ownLines(std::string_view stored) const;
    QString money(std::int64_t amount) const;
    // An amount taken off, printed as its negative; core::StateError for the one amount whose
    // negative no 64-bit integer holds.
    QString deduction(std::int64_t amount) const;
    QString count(std::int64_t number) const { return embedded(QString::number(number)); }

private:
    bool m_isolate;
};

} // namespace pos::app
