// Which languages are written right to left, and how a left-to-right piece keeps its order
// inside their sentences: the UI's layout direction and printed receipts.
#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

namespace pos::app {

// True for the right-to-left languages (ar, ckb, dv, he, iw, fa, nqo, ps, sd, ug, ur, yi) and
// for any tag with a right-to-left script subtag (Arab, Hebr, Thaa, Nkoo, Tfng), unless a later
// subtag switches to Latin or Cyrillic ("az-Arab-Latn", "ar-Latn"). Subtags are separated by
// "-" or "_" and compared without regard to case.
bool isRightToLeft(QStringView languageTag);

// The text kept left to right as one piece inside any sentence: a date, a batch number or an
// amount stays readable, its minus in front, in a right-to-left language.
QString ltrIsolated(const QString& text);
// A name, whatever its script, as one piece inside a sentence: it keeps its own direction and
// pulls no neighbouring figure into it ("Grace · 3 lines" in Arabic keeps the 3 by its noun).
// An empty text stays empty, and a text that already is one isolated piece is left as it is.
// Isolates the text leaves open are closed, and closes without an open are left out, so the
// piece ends where the text does.
QString nameIsolated(const QString& text);

// The direction a text shown on its own reads in: that of its first letter outside the pieces
// it isolates ("30 tablets" left to right, an Arabic name right to left), or `otherwise` when it
// has no such letter (a figure, or pieces joined by marks, which keep the page's order).
Qt::LayoutDirection ownDirection(QStringView text, Qt::LayoutDirection otherwise);

} // namespace pos::app
