// The real program on a private X server of 1280 x 720 without a window manager (as a till in
// kiosk mode runs), against the demo pharmacy on a fake server inside the test, driven by key
// presses alone. Each step waits on what can be seen from outside the program (the server's
// requests and records, a dialog's window title, what the window shows) and leaves its picture
// in the build folder.
#pragma once

#include "tests/runner/x_display.h"
#include "tests/support/demo_business.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/temp_data_folder.h"

#include <QImage>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pos::test {

// More than a caret, a focus ring or a typed digit: another screen, or a new part of one.
inline constexpr qsizetype changedPixels = 3000;

// The sell screen's white panels and tiles cover far more of the window than a card on the
// background, a loading page or the staff list.
bool showsWorkingScreen(const QImage& picture);

// A staff avatar is a disc of 40 pixels across.
qsizetype avatarsShown(const QImage& picture);

class DemoRoad : public testing::Test {
protected:
    DemoRoad();
    ~DemoRoad() override;

    // Starts the program, in the language of `systemLanguage` ("ar") when given, as the
    // system's own, and waits for its window.
    void startTill(const QString& systemLanguage = {});

    // Waits until the screen shows what `shows` looks for, and saves it as the step's picture in
    // the road's folder of pictures.
    QImage step(const QString& name, const std::function<bool(const QImage&)>& shows,
                int seconds = 60);

    // As `step`, once the screen has also stayed the same for half a second: a place to tap is
    // found only where the page has come to rest (a scroll ended, a chart grown).
    QImage restingStep(const QString& name, const std::function<bool(const QImage&)>& shows);

    bool asked(const char* apiPath) const;
    // Whether `runs` runs of the sync have pulled everything, the documents last.
    bool syncsEnded(qsizetype runs) const;
    bool received(const std::string& type) const;
    bool dialogShown(const QString& title) const;

    void press(const QStringList& keys) const;
    // What is typed lands in the focused field: each entry screen focuses its first field.
    void type(const std::string& text) const;

    // On the sell screen pictured in `selling`: the first demo barcode typed, paid in cash five
    // over the amount due, and its receipt (titled `receipt`) closed. Answers the new sale's
    // picture.
    QImage sellTheFirstBarcode(const QImage& selling, const QString& payment,
                               const QString& receipt);

    // The welcome card's "Sign in", then the account's e-mail and password.
    void signInWithAccount(const DemoPerson& person);

    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    TempDataFolder home;
    XDisplay display{false, {1280, 720}};
    std::unique_ptr<QProcess> till;

private:
    QString m_pictures;
    int m_steps = 0;
};

inline const QString tab = QStringLiteral("Tab");
inline const QString backTab = QStringLiteral("shift+Tab");
inline const QString enter = QStringLiteral("Return");
inline const QString space = QStringLiteral("space");

} // namespace pos::test
