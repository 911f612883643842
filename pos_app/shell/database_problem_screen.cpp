// Builds the database problem screen.
#include "pos_app/shell/database_problem_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/platform/data_folder.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/step_card.h"
#include "pos_app/ui/themed_text.h"

#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace pos::app {
namespace {

// Builds the page for a local database that could not be opened: a card with the reason, a
// paragraph about keeping the data folder, the folder's path when it can be found, and the app's
// version. databaseProblemText() chooses the reason from the exception's failure, and the small
// helpers make the widgets. They are created without a parent and handed to the StepCard in the
// order of the list, so that order is the order on the page.
ThemedText* paragraph(const QString& text, const char* name, TextRole role = TextRole::bodyMedium)
{
    auto* widget = new ThemedText(text, role);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setMaxLines(0);
    return widget;
}

// The card takes a list of widgets, so a space between two texts has to be a widget as well.
QWidget* gap(int height)
{
    auto* space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

// A path or version inside a right-to-left sentence keeps its own order: without the isolate,
// "2.3.1+233" would read "233+2.3.1" and a path's leading "/" would move to its end.
QString leftToRight(const AppLocalizations& l, const QString& text)
{
    if (!isRightToLeft(l.localeName()))
        return text;
    return QChar(0x2066) + text + QChar(0x2069); // LEFT-TO-RIGHT ISOLATE ... POP
}

std::optional<QString> dataFolder()
{
    // Finding the folder can fail too, and the problem screen must still appear then. Only this
    // exception becomes an empty result; others reach the caller.
    try {
        return QString::fromStdString(localDataDirectory().string());
    } catch (const DataFolderUnavailable&) {
        return std::nullopt;
    }
}

// The folder line: plain text the user can select and copy, 8 below the text above it.
QWidget* folderLine(const AppLocalizations& l, const QString& folder)
{
    auto* label = new QLabel(l.dataFolder(leftToRight(l, folder)));
    label->setObjectName(QStringLiteral("data-folder"));
    // By default a QLabel guesses the format, and a folder name that looks like markup would be
    // rendered instead of shown.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setProperty("textStyle", QStringLiteral("body-medium"));
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(label);
    return box;
}

} // namespace

QString databaseProblemText(const AppLocalizations& l, DatabaseOpenFailure failure)
{
    // Without a default case, compilers can warn when a new failure has no text. A value outside
    // the enum falls through to the corrupt text below.
    switch (failure) {
    case DatabaseOpenFailure::keyMissing:
        return l.dataKeyMissing();
    case DatabaseOpenFailure::unreadable:
        return l.dataUnreadable();
    case DatabaseOpenFailure::newerSchema:
        return l.dataNewerVersion();
    case DatabaseOpenFailure::corrupt:
        return l.dataCorrupt();
    case DatabaseOpenFailure::migrationFailed:
        return l.dataMigrationFailed();
    }
    return l.dataCorrupt();
}

DatabaseProblemScreen::DatabaseProblemScreen(const DatabaseOpenException& exception,
                                             QWidget* parent)
    : QWidget(parent)
{
    const AppLocalizations l = AppLocalizations::of(this);
    QList<QWidget*> content{paragraph(databaseProblemText(l, exception.failure()), "data-problem"),
                            gap(16), paragraph(l.dataKeepFolder(), "data-keep-folder")};
    // Without a folder the line is left out and the list has five entries instead of six.
    if (const auto folder = dataFolder())
        content.append(folderLine(l, *folder));
    content.append(gap(8));
    content.append(paragraph(l.dataVersion(leftToRight(l, QStringLiteral(POS_APP_VERSION))),
                             "data-version", TextRole::bodySmall));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new StepCard(l.dataProblemTitle(), content, 440));
}

} // namespace pos::app
