// Team, stores and devices blocks over canned answers.
#include "tools/ui_gallery/team_blocks.h"

#include "pos_app/screens/back_office/stores/devices_screen.h"
#include "pos_app/screens/back_office/stores/stores_screen.h"
#include "pos_app/screens/back_office/team/access_dialog.h"
#include "pos_app/screens/back_office/team/add_member_dialog.h"
#include "pos_app/screens/back_office/team/team_screen.h"
#include "pos_core/json.h"
#include "tools/ui_gallery/canned_network.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace pos::gallery {
namespace {

using namespace pos::app;

// The staff list that ownerSample cans for the team screen. The rows share one shape and differ
// where a screen has a case to show: extra permissions, a suspension with its reason, and a member
// who has never been active.
Json staffRows(Language language)
{
    const auto person = [&](const char* id, const char* english, const char* arabic,
                            const char* role, Json extra = Json::object()) {
        Json row = {{"id", id},
                    {"name", sampleString(language, english, arabic)},
                    {"email", std::string(id) + "@corner.test"},
                    {"role", role},
                    {"status", "active"},
                    {"last_active_at", "2026-12-18T09:30:00Z"}};
        // An extra replaces a usual value with the same key and otherwise adds one: Tom's "active"
        // becomes "suspended" and he gains a suspension_reason, while Noor's last activity becomes
        // null.
        for (auto& [key, value] : extra.items())
            row[key] = value;
        return row;
    };
    return {person("amira", "Amira Haddad", "أميرة حداد", "owner"),
            person("jonas", "Jonas Berg", "يوناس برغ", "manager",
                   {{"permissions", Json::array({"refunds", "cash_drawer"})}}),
            person("lena", "Lena Ortiz", "لينا أورتيز", "cashier"),
            person("tom", "Tom Reed", "توم ريد", "cashier",
                   {{"status", "suspended"},
                    {"suspension_reason",
                     sampleString(language, "Till short three times in one week",
                                  "نقص في الصندوق ثلاث مرات في أسبوع واحد")}}),
            person("noor", "Noor Saleh", "نور صالح", "stock_clerk", {{"last_active_at", nullptr}}),
            person("helper", "Weekend helper", "مساعد نهاية الأسبوع", "")};
}

// Three stores and a warehouse. loc-3 is inactive and loc-4 has no is_active key. The id loc-1 is
// also part of the checkbox name that addMember waits for.
Json locationRows(Language language)
{
    return {{{"id", "loc-1"},
             {"name", sampleString(language, "Main Street", "الشارع الرئيسي")},
             {"type", "store"},
             {"is_active", true}},
            {{"id", "loc-2"},
             {"name", sampleString(language, "Harbour Road", "طريق الميناء")},
             {"type", "store"},
             {"is_active", true}},
            {{"id", "loc-3"},
             {"name", sampleString(language, "Old Town", "البلدة القديمة")},
             {"type", "store"},
             {"is_active", false}},
            {{"id", "loc-4"},
             {"name", sampleString(language, "Central warehouse", "المستودع المركزي")},
             {"type", "warehouse"}}};
}

// One device for each of the statuses active, inactive and revoked, all nested under the same
// store so that only the status sets them apart.
Json deviceRows(Language language)
{
    const Json store = {{"id", "loc-1"},
                        {"name", sampleString(language, "Main Street", "الشارع الرئيسي")}};
    return {{{"id", "d1"},
             {"name", sampleString(language, "Front till", "الصندوق الأمامي")},
             {"status", "active"},
             {"location", store}},
            {{"id", "d2"},
             {"name", sampleString(language, "Dispensary tablet", "جهاز الصرف اللوحي")},
             {"status", "inactive"},
             {"location", store}},
            {{"id", "d3"},
             {"name", sampleString(language, "Warehouse handheld", "جهاز المستودع المحمول")},
             {"status", "revoked"},
             {"location", store}}};
}

// A container with the back office canned and its owner signed in.
Sample* ownerSample(Language language)
{
    auto* sample = new Sample(language);
    // The canned answers go in before anyone signs in, so that whatever the new session sets off
    // already finds them.
    cannedBackOffice(sample->providers(),
                     {{QStringLiteral("staff"), {{"data", staffRows(language)}}},
                      {QStringLiteral("locations"), {{"data", locationRows(language)}}},
                      {QStringLiteral("devices"), {{"data", deviceRows(language)}}}},
                     sample);
    // The session's user has the id "amira", the same as the owner's row in staffRows, so the list
    // contains the person who is signed in.
    sample->providers()
        .notifier(managerSessionProvider)
        .adopt("corner", "gallery-token",
               {"amira",
                sampleString(language, "Amira Haddad", "أميرة حداد"),
                "amira@corner.test",
                {std::string("owner")}});
    return sample;
}

// The common path of the screen blocks: make builds the screen from the prepared providers, the
// sample takes it, and its loaders are settled before the sample is returned. The screen is
// therefore drawn with its rows and not while loading.
QWidget* loaded(Language language, const std::function<QWidget*(Providers&)>& make)
{
    Sample* sample = ownerSample(language);
    QWidget* screen = make(sample->providers());
    sample->hold(screen);
    settleLoaders(screen);
    return sample;
}

// Like stores and devices below, this differs only in the screen it creates; ownerSample cans the
// answers of all three.
QWidget* team(Language language)
{
    return loaded(language, [](Providers& providers) { return new TeamScreen(providers); });
}

QWidget* stores(Language language)
{
    return loaded(language, [](Providers& providers) { return new StoresScreen(providers); });
}

QWidget* devices(Language language)
{
    return loaded(language, [](Providers& providers) { return new DevicesScreen(providers); });
}

// The form with the refusals of a short password and a PIN with a letter, its stores loaded.
QWidget* addMember(Language language)
{
    Sample* sample = ownerSample(language);
    auto* dialog = new AddTeamMemberDialog(sample, sample->providers());
    // Waits until the store checkboxes have been loaded. The awaited name ends in an id from
    // locationRows, so renaming loc-1 there means renaming it here as well.
    settle(
        [dialog] { return dialog->findChild<QCheckBox*>(QStringLiteral("member-store-loc-1")); });
    const auto type = [dialog](const char* key, const QString& value) {
        dialog->findChild<QLineEdit*>(QString::fromLatin1(key))->setText(value);
    };
    // The name is the one valid entry to compare with; the email lacks a dot after the @, the
    // password has five characters, and the PIN mixes a letter into its digits.
    type("member-name", sampleText(language, "Lena Ortiz", "لينا أورتيز"));
    type("member-email", QStringLiteral("lena@corner"));
    type("member-password", QStringLiteral("short"));
    type("member-pin", QStringLiteral("12a4"));
    // Saving comes last, after the fields are filled, because the refusals answer what has been
    // typed by then.
    dialog->findChild<QPushButton*>(QStringLiteral("member-save"))->click();
    return sample->hold(embedded(dialog, language));
}

// Needs no canned answers: the member is made on the spot with an id and a name, the reason is
// typed, and no button is pressed, so the dialog is shown just before the decision.
QWidget* suspend(Language language)
{
    TeamMember member{.id = "tom", .name = sampleString(language, "Tom Reed", "توم ريد")};
    auto* dialog = new AccessDialog(dialogOwner(language), member);
    dialog->findChild<QLineEdit*>(QStringLiteral("access-reason"))
        ->setText(sampleText(language, "Till short again", "نقص في الصندوق مرة أخرى"));
    return embedded(dialog, language);
}

} // namespace

// The kind separates whole screens from dialogs, and the dialog builders return their dialog
// embedded in a view instead of as a window of its own.
QList<GalleryBlock> teamBlocks()
{
    return {
        {QStringLiteral("team"), QSize(960, 860), team, BlockKind::screen},
        {QStringLiteral("team-add-member"), QSize(480, 860), addMember, BlockKind::dialog},
        {QStringLiteral("team-suspend"), QSize(520, 420), suspend, BlockKind::dialog},
        {QStringLiteral("stores"), QSize(760, 480), stores, BlockKind::screen},
        {QStringLiteral("devices"), QSize(760, 480), devices, BlockKind::screen},
    };
}

} // namespace pos::gallery
