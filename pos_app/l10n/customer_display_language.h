// The customer display's language: it faces the customer, so it follows the operating system's
// preferred languages, never the language chosen in the app.
#pragma once

#include <QString>
#include <QStringList>

namespace pos::app {

// The first of the system's preferred languages that has a catalogue, else English.
QString customerDisplayLanguage(const QStringList& systemLanguages);
// "Customer display" in that language, the display window's title.
QString customerDisplayTitle(const QStringList& systemLanguages);

} // namespace pos::app
