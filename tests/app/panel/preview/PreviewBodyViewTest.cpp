/*
 * Checks the body of the preview: when a sensitive copy is hidden or revealed, when a result
 * replaces the copy's text, and how one text view is reused from copy to copy. The fixture builds
 * a panel model and a preview maker, turns items into preview objects and loads PreviewBody.qml
 * with them. Tests then change the view's properties in place, as reloading would lose the state
 * under test, and read the outcome through showing(), which sums up the visible card as a short
 * string. The tests run in both light and dark appearance.
 */
#include "app/common/preview/PreviewMaker.h"
#include "app/common/preview/text/PreviewTextDocument.h"

#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QPointer>
#include <QTest>
#include <QTextOption>

using namespace Qt::StringLiterals;

namespace {

// The id is parsed from its braced text form; a malformed one would give a null id and make copies
// indistinguishable. Passing it in lets a test present the same copy again or a different one at
// will.
vavi::VaviItem textCopy(const char *id, const QString &text, bool sensitive)
{
    vavi::VaviItem item;
    item.id = QUuid(QString::fromLatin1(id));
    item.kind = vavi::VaviKind::text;
    item.text = text;
    item.fingerprint = text;
    item.isSensitive = sensitive;
    return item;
}

// These two differ in id, text and sensitivity but share a kind, so switching between them keeps
// the same sort of card.
const vavi::VaviItem secret = textCopy("{11111111-1111-4111-8111-111111111111}", u"hunter2 secret"_s, true);
const vavi::VaviItem plain = textCopy("{22222222-2222-4222-8222-222222222222}", u"plain words"_s, false);

class PreviewBodyViewTest : public previewtest::ViewTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the view engine is used on the next line. The panel must
        // be made before the preview maker, which takes its engine, and before copy(), which
        // dereferences its model.
        ViewTest::SetUp();
        rig.pictures.install(engine);
        panel.make();
        previews = std::make_unique<app::PreviewMaker>(panel.engine(),
                                                        app::PreviewMaker::Sources{.pictures = &rig.pictures});
    }

    // Asks the maker anew on every call, so copy(secret) twice stands for the same copy being
    // handed to the view again.
    QVariant copy(const vavi::VaviItem &item)
    {
        return QVariant::fromValue(previews->copy(item, *panel.model, QLocale(), &owner));
    }

    // An invalid QVariant as the replacement means that there is no result and the copy's own text
    // is to be shown.
    QQuickItem *show(const vavi::VaviItem &item, QVariant replacement, bool ring)
    {
        return load(u"qrc:/Pellmar/Panel/PreviewBody.qml"_s,
                    {{u"item"_s, copy(item)},
                     {u"previews"_s, QVariant::fromValue(previews.get())},
                     {u"replacement"_s, replacement},
                     {u"ring"_s, ring}});
    }

    // What the body shows: "hidden", "text: …" with the text in its view, "replacement: …".
    QString showing(QQuickItem *view)
    {
        // Settles first so that bindings and loaders have caught up. The hidden card is looked for
        // before the others, so "hidden" wins over whatever else may be present.
        settle();
        if (item(view, u"hiddenCard"_s))
            return u"hidden"_s;
        for (const auto &[card, label] : {std::pair{u"textCard"_s, u"text"_s}, std::pair{u"replacementCard"_s, u"replacement"_s}}) {
            if (QQuickItem *found = item(view, card)) {
                QQuickItem *edit = item(found, u"previewTextEdit"_s);
                const bool ringed = item(found, u"ring"_s)->isVisible();
                // A card without a text edit reads "<no view>", which keeps it apart from a card
                // whose text is empty.
                return label + u": "_s + (edit ? edit->property("text").toString() : u"<no view>"_s)
                       + (ringed ? u" (ring)"_s : QString());
            }
        }
        return u"nothing"_s;
    }
    // Clicks through the window at the button's centre, so the button must really be laid out and
    // reachable, and settles so that the caller sees the revealed state.
    void pressShow(QQuickItem *view)
    {
        QQuickItem *button = item(view, u"showButton"_s);
        ASSERT_TRUE(button);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(button));
        settle();
    }

    // The maker is declared after the panel and the pictures it uses, so it is destroyed before
    // them.
    paneltest::PanelRig panel;
    PicturesRig rig;
    std::unique_ptr<app::PreviewMaker> previews;
};

TEST_P(PreviewBodyViewTest, ASensitiveCopyStaysHiddenUntilShowAndHidesAgainForAnotherCopy)
{
    QQuickItem *view = show(secret, QVariant(), false);
    ASSERT_TRUE(view);
    EXPECT_EQ(showing(view), u"hidden"_s);
    EXPECT_FALSE(item(view, u"previewTextEdit"_s)) << "the secret reaches no text view before Show";
    EXPECT_EQ(item(view, u"hiddenText"_s)->property("text").toString(),
              u"Looks sensitive, so it’s hidden and forgotten soon."_s);

    pressShow(view);
    EXPECT_EQ(showing(view), u"text: hunter2 secret"_s);
    // The same copy again (the column remakes it on every change) stays revealed.
    view->setProperty("item", copy(secret));
    EXPECT_EQ(showing(view), u"text: hunter2 secret"_s);

    // Showing another copy ends the reveal: coming back to the secret needs Show again, even
    // though it was revealed a moment ago.
    view->setProperty("item", copy(plain));
    EXPECT_EQ(showing(view), u"text: plain words"_s);
    view->setProperty("item", copy(secret));
    EXPECT_EQ(showing(view), u"hidden"_s);
}

TEST_P(PreviewBodyViewTest, AResultForASensitiveCopyIsHiddenFirstThenShownWithItsRing)
{
    QQuickItem *view = show(secret, u"HUNTER2 SECRET"_s, true);
    ASSERT_TRUE(view);
    EXPECT_EQ(showing(view), u"hidden"_s);
    pressShow(view);
    EXPECT_EQ(showing(view), u"replacement: HUNTER2 SECRET (ring)"_s);

    // A new result for the same copy does not hide it again. Clearing the result falls back to the
    // copy's own text, and the ring stays because it is a property of its own.
    view->setProperty("replacement", u"hunter2-secret"_s);
    EXPECT_EQ(showing(view), u"replacement: hunter2-secret (ring)"_s);
    view->setProperty("replacement", QVariant());
    EXPECT_EQ(showing(view), u"text: hunter2 secret (ring)"_s);
}

TEST_P(PreviewBodyViewTest, AnOrdinaryCopyShowsItsText)
{
    QQuickItem *view = show(plain, QVariant(), false);
    ASSERT_TRUE(view);
    EXPECT_EQ(showing(view), u"text: plain words"_s);
    EXPECT_EQ(item(view, u"textView"_s)->property("inset").toSizeF(), QSizeF(16, 14));
}

// The text view is kept from one text to the next: each copy still starts at the top with
// nothing selected and its own layout, and the view holds only the text it shows.
TEST_P(PreviewBodyViewTest, TheTextViewStartsEachCopyAfreshAndHoldsOnlyItsText)
{
    // Two hundred lines make the text far taller than the view, so that it can be scrolled to 400
    // before the switch.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << u"line "_s + QString::number(i);
    const vavi::VaviItem tall = textCopy("{33333333-3333-4333-8333-333333333333}", lines.join(u'\n'), false);
    vavi::VaviItem code = textCopy("{44444444-4444-4444-8444-444444444444}", u"int main() { return 0; }"_s, false);
    code.kind = vavi::VaviKind::code;

    QQuickItem *view = show(tall, QVariant(), false);
    ASSERT_TRUE(view);
    // QPointers turn null when their object is destroyed, so the check inside the loop notices a
    // text view that was rebuilt instead of reused.
    const QPointer<QObject> card = item(view, u"textCard"_s);
    const QPointer<QQuickItem> edit = item(view, u"previewTextEdit"_s);
    const QPointer<QObject> flickable = item(view, u"textView"_s)->property("flickable").value<QObject *>();
    ASSERT_TRUE(card && edit && flickable);
    flickable->setProperty("contentY", 400);
    QMetaObject::invokeMethod(edit, "selectAll");
    ASSERT_FALSE(edit->property("selectedText").toString().isEmpty());

    // Code comes first to change the wrapping and padding, then plain has to undo both. The tall
    // text returns in third place, where an old scroll offset could still take effect.
    for (const vavi::VaviItem &next : {code, plain, tall, plain}) {
        view->setProperty("item", copy(next));
        settle();
        // Objects released with deleteLater go only when this event is delivered. Sending it here
        // means that the count of documents below sees just those the card still keeps.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SCOPED_TRACE(next.text->toString().left(20).toStdString());
        ASSERT_TRUE(card && edit && flickable) << "the text view was made again";
        EXPECT_EQ(showing(view), u"text: "_s + next.text->toString());
        EXPECT_EQ(flickable->property("contentY").toReal(), 0);
        EXPECT_TRUE(edit->property("selectedText").toString().isEmpty());
        const bool isCode = next.kind == vavi::VaviKind::code;
        // Code keeps its long lines unwrapped and has a left padding of 14; other text wraps and
        // has 16.
        EXPECT_EQ(edit->property("wrapMode").toInt(), isCode ? int(QTextOption::NoWrap) : int(QTextOption::WrapAtWordBoundaryOrAnywhere));
        EXPECT_EQ(edit->property("leftPadding").toReal(), isCode ? 14 : 16);
        EXPECT_EQ(card->findChildren<app::PreviewTextDocument *>(Qt::FindDirectChildrenOnly).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, PreviewBodyViewTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
