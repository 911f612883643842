// The UI gallery: renders every block of the kit and the theme, light and dark, left to right in
// English and right to left in Arabic, to <block>-<light|dark>-<ltr|rtl>.png, and lists the files
// with their sizes in manifest.tsv. With --show it opens real windows and grabs them from the
// screen (run it under xvfb-run on a machine without a display). With --check it draws every
// screen in a window of the desktop, phone and tablet sizes and opens every dialog over one, in
// English and Arabic, and again at the desktop size in the languages whose texts run longest;
// writes each as check-<block>-<width>x<height>-<ltr|rtl|language>.png, prints the layout faults
// it sees and fails when there are any.
//
//   ui_gallery [--out FOLDER] [--show | --check] [--french] [--only BLOCK[,BLOCK...]]
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/motion.h"
#include "tools/ui_gallery/account_blocks.h"
#include "tools/ui_gallery/business_settings_blocks.h"
#include "tools/ui_gallery/frame_blocks.h"
#include "tools/ui_gallery/gallery_blocks.h"
#include "tools/ui_gallery/customer_blocks.h"
#include "tools/ui_gallery/purchasing_blocks.h"
#include "tools/ui_gallery/kit_list_blocks.h"
#include "tools/ui_gallery/sales_report_blocks.h"
#include "tools/ui_gallery/layout_check.h"
#include "tools/ui_gallery/online_blocks.h"
#include "tools/ui_gallery/printer_blocks.h"
#include "tools/ui_gallery/scanner_blocks.h"
#include "tools/ui_gallery/settings_blocks.h"
#include "tools/ui_gallery/shift_blocks.h"
#include "tools/ui_gallery/status_blocks.h"
#include "tools/ui_gallery/shell_blocks.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QLocale>

#include <utility>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace pos::app;
using namespace pos::gallery;

namespace {

struct Pass {
    const char* brightness;
    const char* direction;
    AppTheme theme;
    Language language;
};

void useDirection(const Pass& pass)
{
    QApplication::setLayoutDirection(QString::fromLatin1(pass.direction) == QLatin1String("rtl")
                                         ? Qt::RightToLeft
                                         : Qt::LeftToRight);
}

std::unique_ptr<QWidget> canvasFor(const GalleryBlock& block, const Pass& pass)
{
    auto canvas = std::make_unique<QWidget>();
    canvas->setAutoFillBackground(true);
    applyTheme(pass.theme, *canvas);
    auto* layout = new QVBoxLayout(canvas.get());
    layout->setContentsMargins(16, 16, 16, 16);
    // Widgets read their texts while they are made, before they have a window: as in the app,
    // the language is in place first.
    QLocale::setDefault(localeOf(pass.language));
    layout->addWidget(block.make(pass.language));
    canvas->setFixedSize(block.size);
    return canvas;
}

QPixmap render(QWidget& canvas, bool onScreen)
{
    if (!onScreen) {
        canvas.setAttribute(Qt::WA_DontShowOnScreen);
        canvas.show();
        QCoreApplication::processEvents();
        return canvas.grab();
    }
    canvas.move(0, 0);
    canvas.show();
    if (!QTest::qWaitForWindowExposed(&canvas))
        return {};
    QTest::qWait(50); // let the window system finish drawing before reading the screen
    return canvas.screen()->grabWindow(canvas.winId());
}

// The windows a screen is checked in: the desktop till, a phone and a tablet upright.
const QList<QSize> everyWindow{{1280, 720}, {400, 800}, {768, 1024}};

// A language the layout check draws, named in its pictures' names, in the windows given. Its
// pictures are written for every drawing, or only for those with a fault.
struct CheckedLanguage {
    Pass pass;
    QString name;
    QList<QSize> windows;
    bool everyPicture = true;
};

// English and Arabic in every window; every one of the ten languages, light and dark, at the
// desktop size, where rows hold the most side by side (Russian, French, Portuguese and Spanish
// make the widest texts, a fifth to a third wider than English; Hindi, Urdu and Chinese set
// other scripts, Urdu right to left). Those are pictured only where they show a fault (writing a
// picture takes longer than drawing it), to keep the check short; their sample data stays
// English.
QList<CheckedLanguage> checkedLanguages(const AppTheme& light, const AppTheme& dark)
{
    QList<CheckedLanguage> checked{
        {{"light", "ltr", light, Language::english}, QStringLiteral("ltr"), everyWindow},
        {{"light", "rtl", light, Language::arabic}, QStringLiteral("rtl"), everyWindow}};
    const QList<QSize> desktop{everyWindow.first()};
    checked.append(
        {{"dark", "ltr", dark, Language::english}, QStringLiteral("ltr-dark"), desktop, false});
    checked.append(
        {{"dark", "rtl", dark, Language::arabic}, QStringLiteral("rtl-dark"), desktop, false});
    for (const Language other :
         {Language::russian, Language::french, Language::portuguese, Language::spanish,
          Language::hindi, Language::turkish, Language::urdu, Language::chinese}) {
        const char* direction = other == Language::urdu ? "rtl" : "ltr";
        for (const auto& [brightness, theme] : {std::pair{"light", &light}, {"dark", &dark}})
            checked.append(
                {{brightness, direction, *theme, other},
                 codeOf(other) +
                     (QLatin1String(brightness) == QLatin1String("dark") ? QStringLiteral("-dark")
                                                                         : QString()),
                 desktop,
                 false});
    }
    return checked;
}

// Draws the block in a window of `size` (a dialog opened over it) and answers its faults.
QStringList checkedBlock(const GalleryBlock& block, const Pass& pass, QSize size, QPixmap& picture)
{
    QLocale::setDefault(localeOf(pass.language));
    QWidget window;
    applyTheme(pass.theme, window);
    window.setFixedSize(size);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.show();
    QWidget* made = block.make(pass.language);
    auto* dialog = block.kind != BlockKind::dialog ? nullptr
        : qobject_cast<QDialog*>(made)             ? qobject_cast<QDialog*>(made)
                                                   : made->findChild<QDialog*>();
    if (dialog) {
        // The sample that holds the dialog's providers stays, out of sight.
        if (made != dialog) {
            made->setParent(&window);
            made->hide();
        }
        // The gallery made it a plain widget; here it is the window of its own it is in the app.
        dialog->setParent(&window, Qt::Dialog);
        applyTheme(pass.theme, *dialog);
        dialog->show();
    } else {
        layout->addWidget(made);
    }
    // Layouts settle over some turns of the event loop: a scroll bar that shows narrows its page,
    // whose texts then wrap again (a return dialog's product names, in Portuguese, took four).
    for (int turn = 0; turn < 6; ++turn)
        QCoreApplication::processEvents();
    picture = dialog ? dialog->grab() : window.grab();
    // The layout first: typing into the focused field changes what the dialog shows.
    QStringList faults = dialog ? dialogFaults(*dialog, window) : layoutFaults(window);
    faults << focusFaults(dialog ? static_cast<QWidget&>(*dialog) : window);
    return faults;
}

int checkLayouts(const QList<GalleryBlock>& blocks, const QList<CheckedLanguage>& languages,
                 const QDir& out)
{
    int faults = 0;
    for (const CheckedLanguage& language : languages) {
        useDirection(language.pass);
        for (const GalleryBlock& block : blocks) {
            if (block.kind == BlockKind::piece)
                continue;
            for (const QSize size : language.windows) {
                if (size.width() < block.shownFromWidth)
                    continue;
                const QString name = QStringLiteral("check-%1-%2x%3-%4.png")
                                         .arg(block.name)
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(language.name);
                QPixmap picture;
                const QStringList found = checkedBlock(block, language.pass, size, picture);
                if (language.everyPicture || !found.isEmpty())
                    picture.save(out.filePath(name));
                for (const QString& fault : found)
                    QTextStream(stderr) << name << ": " << fault << "\n";
                faults += int(found.size());
            }
        }
    }
    QTextStream(stdout) << faults << " layout faults\n";
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                      QStringLiteral("folder"), QStringLiteral("ui-gallery")});
    parser.addOption({QStringLiteral("show"),
                      QStringLiteral("Open real windows and grab them from the screen.")});
    parser.addOption(
        {QStringLiteral("check"), QStringLiteral("Check the layout of every screen and dialog.")});
    parser.addOption({QStringLiteral("french"),
                      QStringLiteral("Render French too, as <block>-<light|dark>-fr.png: its texts "
                                     "run a fifth longer than English.")});
    parser.addOption({QStringLiteral("only"),
                      QStringLiteral("Render only these blocks (names separated by commas)."),
                      QStringLiteral("blocks")});
    parser.process(app);

    const QDir out(parser.value(QStringLiteral("out")));
    if (!out.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << out.path() << "\n";
        return 1;
    }
    // Stills show the finished state: bars at their length, skeletons opaque.
    setReducedMotion(true);

    const Branding& brand = brandingProvider();
    QList<Pass> passes{
        {"light", "ltr", AppTheme::light(brand), Language::english},
        {"dark", "ltr", AppTheme::dark(brand), Language::english},
        {"light", "rtl", AppTheme::light(brand), Language::arabic},
        {"dark", "rtl", AppTheme::dark(brand), Language::arabic},
    };
    if (parser.isSet(QStringLiteral("french")))
        passes << Pass{"light", "fr", AppTheme::light(brand), Language::french}
               << Pass{"dark", "fr", AppTheme::dark(brand), Language::french};
    QFile manifestFile(out.filePath(QStringLiteral("manifest.tsv")));
    if (!manifestFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "cannot write " << manifestFile.fileName() << "\n";
        return 1;
    }
    QTextStream manifest(&manifestFile);
    const QStringList only =
        parser.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<GalleryBlock> blocks;
    for (const GalleryBlock& block : galleryBlocks() + statusBlocks() + shellBlocks() +
             shiftBlocks() + accountBlocks() + scannerBlocks() + printerBlocks() +
             settingsBlocks() + frameBlocks() + kitListBlocks() + onlineBlocks() +
             customerBlocks() + salesReportBlocks() + businessSettingsBlocks() + purchasingBlocks())
        if (only.isEmpty() || only.contains(block.name))
            blocks.append(block);
    if (parser.isSet(QStringLiteral("check")))
        return checkLayouts(blocks, checkedLanguages(passes[0].theme, passes[1].theme), out);
    int failures = 0;
    for (const Pass& pass : passes) {
        useDirection(pass);
        for (const GalleryBlock& block : blocks) {
            const QString name =
                QStringLiteral("%1-%2-%3.png").arg(block.name, pass.brightness, pass.direction);
            const std::unique_ptr<QWidget> canvas = canvasFor(block, pass);
            const QPixmap picture = render(*canvas, parser.isSet(QStringLiteral("show")));
            if (picture.isNull() || !picture.save(out.filePath(name))) {
                QTextStream(stderr) << "could not render " << name << "\n";
                ++failures;
                continue;
            }
            manifest << name << '\t' << picture.width() << '\t' << picture.height() << '\n';
        }
    }
    return failures == 0 ? 0 : 1;
}
