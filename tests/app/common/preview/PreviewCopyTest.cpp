/*
 * Checks what a preview says about the copy it shows: the kind, the language or application, the
 * time, the identity of its text and its counts. A PreviewMaker built on a panel's engine makes
 * the previews, with the panel's clock set to a fixed moment so that "Today" and "Yesterday" are
 * stable. Short texts are counted on the spot and long ones on a worker, whose result the maker
 * keeps for later previews. The last fixture loads the header view over such a preview and checks
 * that it displays the same choices in light and dark.
 */
#include "app/common/preview/PreviewMaker.h"

#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 2026-12-14 14:05 UTC, the panel's clock in these tests.
const kit::Date now = kit::Date::fromDateTime(QDateTime(QDate(2026, 12, 14), QTime(14, 5), QTimeZone::utc()));
// A fixed locale keeps the expected texts, such as the 24-hour time, independent of the machine's
// settings.
const QLocale british(QLocale::English, QLocale::UnitedKingdom);

const QString python = u"import os\n\ndef greet(name):\n    print(f\"hi {name}\")\n    return os.getcwd()\n"_s;

// Id and fingerprint are fixed because the text identities are made from them. The age is counted
// back from `now`, so 86,400 seconds gives the same time on the day before.
vavi::VaviItem copyOf(vavi::VaviKind kind, const QString &text, std::optional<QString> app, double secondsAgo = 0)
{
    vavi::VaviItem item;
    item.id = QUuid(u"{5B0A3C1E-2D4F-4A6B-8C7D-9E0F1A2B3C4D}"_s);
    item.kind = kind;
    item.text = text;
    item.fingerprint = u"fp"_s;
    // Without an application both the id and the name stay unset, as the header would otherwise
    // have something to show.
    if (app) {
        item.appID = u"org.kde.kate"_s;
        item.appName = app;
    }
    item.date = now.adding(-secondsAgo);
    return item;
}

struct HeaderCase {
    const char *name;
    vavi::VaviItem item;
    QString badge;
    bool showsLanguage;
    QString language;
    QString timeText;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const HeaderCase &c, std::ostream *out)
{
    *out << c.name;
}

class PreviewCopyHeader : public testing::TestWithParam<HeaderCase> {
protected:
    void SetUp() override
    {
        // The clock is set before the panel is made, so nothing is built from the real time.
        panel.rig.rig.clock->setNow(now);
        panel.make();
        previews = std::make_unique<app::PreviewMaker>(panel.engine());
    }

    // The maker is built on the panel's engine, so the panel is declared first and outlives it.
    // `owner` comes last and goes before both.
    paneltest::PanelRig panel;
    std::unique_ptr<app::PreviewMaker> previews;
    QObject owner;
};

// When code comes with a known language, the pill takes the place of the application, whose name
// moves into the time text. Today's date is then left out, giving "Kate · 14:05", while an older
// copy keeps its day.
TEST_P(PreviewCopyHeader, NamesTheKindTheLanguageOrAppAndTheTime)
{
    const HeaderCase &c = GetParam();
    const app::PreviewCopy *copy = previews->copy(c.item, *panel.model, british, &owner);
    EXPECT_EQ(copy->kindTitle(), c.badge);
    EXPECT_EQ(copy->showsLanguage(), c.showsLanguage);
    EXPECT_EQ(copy->languageName(), c.language);
    EXPECT_EQ(copy->timeText(), c.timeText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewCopyHeader,
    testing::Values(
        // Code from Kate with a language: the pill takes the app's place, the time names the app.
        HeaderCase{"PythonFromKateToday", copyOf(vavi::VaviKind::code, python, u"Kate"_s), u"Code"_s, true,
                   u"Python"_s, u"Kate · 14:05"_s},
        HeaderCase{"CodeWithoutALanguage", copyOf(vavi::VaviKind::code, u"zz yy\nxx"_s, u"Kate"_s), u"Code"_s, false,
                   QString(), u"Kate · 14:05"_s},
        HeaderCase{"CodeFromYesterdayKeepsItsDay", copyOf(vavi::VaviKind::code, u"zz yy"_s, u"Kate"_s, 86'400),
                   u"Code"_s, false, QString(), u"Kate · Yesterday, 14:05"_s},
        HeaderCase{"CodeWithoutAnApp", copyOf(vavi::VaviKind::code, python, std::nullopt), u"Code"_s, true,
                   u"Python"_s, u"Today, 14:05"_s},
        HeaderCase{"TextKeepsTheWholeDate", copyOf(vavi::VaviKind::text, u"hello"_s, u"Kate"_s), u"Text"_s, false,
                   QString(), u"Today, 14:05"_s},
        HeaderCase{"RichTextIsText", copyOf(vavi::VaviKind::richText, u"hello"_s, std::nullopt), u"Text"_s, false,
                   QString(), u"Today, 14:05"_s},
        HeaderCase{"Colour", copyOf(vavi::VaviKind::color, u"#102030"_s, u"<b>Kate</b>"_s), u"Colour"_s, false,
                   QString(), u"Today, 14:05"_s}), testenv::caseName);

// Uses the fixture without a parameter, so GetParam must not be called here.
TEST_F(PreviewCopyHeader, TextIdentitiesFollowTheCopyTheAppearanceAndTheResult)
{
    vavi::VaviItem code = copyOf(vavi::VaviKind::code, python, u"Kate"_s);
    const app::PreviewCopy *copy = previews->copy(code, *panel.model, british, &owner);
    // The identity is the id without braces, then the fingerprint "fp", then the appearance flag.
    // A change in any one of them gives another identity, so a view cannot mistake old content for
    // current.
    EXPECT_EQ(copy->textIdentity(false), u"5B0A3C1E-2D4F-4A6B-8C7D-9E0F1A2B3C4Dfpfalse"_s);
    EXPECT_EQ(copy->textIdentity(true), u"5B0A3C1E-2D4F-4A6B-8C7D-9E0F1A2B3C4Dfptrue"_s);
    EXPECT_EQ(copy->textInset(), QSizeF(14, 12));
    EXPECT_FALSE(copy->wraps());
    // A result is known by its whole text, so two results never share a view's content.
    EXPECT_EQ(copy->replacementIdentity(u"abc"_s, false),
              u"rba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s + u"false"_s);
    // The two results differ in their last letter alone, so neither the length nor a shared
    // beginning would tell them apart.
    EXPECT_NE(copy->replacementIdentity(u"abc"_s, false), copy->replacementIdentity(u"abd"_s, false));

    const app::PreviewCopy *text = previews->copy(copyOf(vavi::VaviKind::text, u"x"_s, {}), *panel.model, british, &owner);
    EXPECT_EQ(text->textInset(), QSizeF(16, 14));
    EXPECT_TRUE(text->wraps());
    EXPECT_TRUE(text->hintApplies());
    vavi::VaviItem secret = copyOf(vavi::VaviKind::text, u"x"_s, {});
    // Being sensitive is the one difference from the item above, so the missing hint is due to it.
    secret.isSensitive = true;
    const app::PreviewCopy *hidden = previews->copy(secret, *panel.model, british, &owner);
    EXPECT_FALSE(hidden->hintApplies());
    EXPECT_TRUE(hidden->showsStatsRow()) << "its counts still show";
}

TEST_F(PreviewCopyHeader, ALongTextIsCountedOnAWorkerAndCountedOnce)
{
    // Three lines of 20,000 characters, beyond what is counted where the preview is made.
    const QString line(20'000, u'a');
    const vavi::VaviItem item = copyOf(vavi::VaviKind::text, line + u'\n' + line + u'\n' + line, {});
    // Makes sure the text is long enough to be counted later; otherwise the wait below would have
    // no signal to receive.
    ASSERT_TRUE(app::PreviewTextCounts::countsLater(item));
    app::PreviewCopy *copy = previews->copy(item, *panel.model, british, &owner);
    // The spy is attached before the event loop runs again, so the signal cannot be missed.
    QSignalSpy counted(copy, &app::PreviewCopy::statsChanged);
    EXPECT_TRUE(copy->stats().isEmpty()) << "counted later, not on the UI thread";
    ASSERT_TRUE(counted.wait(10'000));
    // Three lines of 20,000 and two line breaks make 60,002, and each unbroken line is one word.
    const QStringList expected{u"60,002 characters"_s, u"3 words"_s, u"3 lines"_s};
    EXPECT_EQ(copy->stats(), expected);
    EXPECT_TRUE(copy->showsStatsRow());

    // Shown again, the copy's counts are known at once; a preview gone before its count
    // ends takes nothing with it.
    EXPECT_EQ(previews->copy(item, *panel.model, british, &owner)->stats(), expected);
    vavi::VaviItem other = item;
    // A new fingerprint makes this a copy whose counts are not yet known, although id and text are
    // the same.
    other.fingerprint = u"other"_s;
    // Made without an owner, so the test deletes it itself, at once and before its count can have
    // been delivered. The count must still reach the maker's store.
    delete previews->copy(other, *panel.model, british, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(previews->counts().contains(other), 10'000);
}

// The header view shows the pill or the app as the copy says.
class PreviewHeaderViewTest : public previewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the pictures are installed into the engine straight
        // after, before any view is loaded.
        ViewTest::SetUp();
        rig.pictures.install(engine);
        panel.rig.rig.clock->setNow(now);
        panel.make();
        previews = std::make_unique<app::PreviewMaker>(panel.engine(),
                                                        app::PreviewMaker::Sources{.pictures = &rig.pictures});
    }

    QQuickItem *show(const vavi::VaviItem &item)
    {
        return load(u"qrc:/Pellmar/Panel/PreviewHeader.qml"_s,
                    {{u"item"_s, QVariant::fromValue(previews->copy(item, *panel.model, british, &owner))},
                     {u"showsAppIcon"_s, true},
                     {u"previews"_s, QVariant::fromValue(previews.get())}},
                    {400, 22});
    }
    // An item that is missing and one that is hidden both count as not shown.
    static bool shown(QQuickItem *root, const QString &name)
    {
        QQuickItem *found = item(root, name);
        return found && found->isVisible();
    }

    paneltest::PanelRig panel;
    // The maker holds a pointer to these pictures, so they are declared before it and outlive it.
    PicturesRig rig;
    std::unique_ptr<app::PreviewMaker> previews;
};

TEST_P(PreviewHeaderViewTest, ShowsThePillOrTheApplication)
{
    QQuickItem *view = show(copyOf(vavi::VaviKind::code, python, u"Kate"_s));
    ASSERT_TRUE(view);
    EXPECT_TRUE(shown(view, u"languagePill"_s));
    EXPECT_EQ(item(view, u"languageText"_s)->property("text").toString(), u"Python"_s);
    EXPECT_FALSE(shown(view, u"appName"_s));
    EXPECT_EQ(item(view, u"time"_s)->property("text").toString(), u"Kate · 14:05"_s);

    // The application's name contains markup. It must appear letter for letter, so both the raw
    // text and the plain text format are checked.
    view = show(copyOf(vavi::VaviKind::text, u"words"_s, u"<b>Kate</b>"_s));
    ASSERT_TRUE(view);
    EXPECT_FALSE(shown(view, u"languagePill"_s));
    EXPECT_TRUE(shown(view, u"appName"_s));
    EXPECT_EQ(item(view, u"appName"_s)->property("text").toString(), u"<b>Kate</b>"_s);
    EXPECT_EQ(item(view, u"appName"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(item(view, u"kindBadge"_s)->property("title").toString(), u"Text"_s);

    // With no application known, the name and its glyph both disappear and the time stands alone.
    view = show(copyOf(vavi::VaviKind::text, u"words"_s, std::nullopt));
    ASSERT_TRUE(view);
    EXPECT_FALSE(shown(view, u"appName"_s));
    EXPECT_FALSE(shown(view, u"appGlyph"_s));
    EXPECT_EQ(item(view, u"time"_s)->property("text").toString(), u"Today, 14:05"_s);
}

INSTANTIATE_TEST_SUITE_P(Appearances, PreviewHeaderViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
