// The gallery's blocks: every piece of the UI kit and the theme with sample data, each on a canvas
// of a fixed size, in English or in Arabic.
#pragma once

#include "pos_app/l10n/app_localizations.h"

#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace pos::gallery {

// English and Arabic are drawn in every size; the languages whose texts run longest are drawn too,
// so a text cut in them shows. Their sample data (names, products) stays English.
enum class Language {
    english,
    arabic,
    french,
    russian,
    portuguese,
    spanish,
    hindi,
    turkish,
    urdu,
    chinese
};

// "en", "ar", "fr", "ru", "pt", "es", "hi", "tr", "ur" or "zh".
QString codeOf(Language language);
// The locale of the language (Portuguese as written in Portugal).
QLocale localeOf(Language language);
// Sample data written in the block's language: Arabic, else English.
QString sampleText(Language language, const char* english, const char* arabic);
// The same as the UTF-8 text of a server answer.
std::string sampleString(Language language, const char* english, const char* arabic);
// The app's messages in the block's language.
app::AppLocalizations sampleLocalizations(Language language);
// The parts one under the other with a page's margins, the room left below them.
QWidget* paddedSample(const QList<QWidget*>& parts);
inline QWidget* paddedSample(QWidget* part)
{
    return paddedSample(QList<QWidget*>{part});
}

// A till page as the shell shows it in its window of 1280: in the room beside the expanded
// sidebar, which is left empty.
QWidget* besideTheSidebar(QWidget* page);

// A piece of the kit is drawn at its own size; a screen and a dialog are also checked for their
// layout at the phone, tablet and desktop window sizes.
enum class BlockKind { piece, screen, dialog };

struct GalleryBlock {
    QString name;
    QSize size;
    std::function<QWidget*(Language)> make;
    BlockKind kind = BlockKind::piece;
    // The least window width the app shows it at (a dialog that a phone shows as a page of its
    // own): narrower windows are not checked.
    int shownFromWidth = 0;
};

QList<GalleryBlock> galleryBlocks();

} // namespace pos::gallery
