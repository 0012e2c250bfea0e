/*
 * Creates the QML text view on its own, without a window, and checks when it takes up new text,
 * how it wraps and scrolls, and what its indicators show. Two properties drive it: document holds
 * the text, and identity says which copy it belongs to. A different document is taken up only when
 * identity changes, while a replace inside the document on show comes through with the scroll
 * position kept. The tests set properties, call settle, and read the result back from the text
 * edit or the flickable.
 */
#include "app/common/preview/text/PreviewTextDocument.h"

#include "tests/app/panel/PreviewTextTestSupport.h"
#include "tests/support/HeardWarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

using namespace Qt::StringLiterals;
using app::Appearance;
using app::PreviewText;
using app::PreviewTextDocument;

namespace {

class PreviewTextViewTest : public testing::Test {
protected:
    std::unique_ptr<QQuickItem> make(QVariantMap properties)
    {
        QQmlComponent component(&m_engine, QUrl(u"qrc:/Pellmar/Panel/PreviewTextView.qml"_s));
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // Callers check the returned view themselves.
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The initial properties are in place before the view's bindings first run, so it starts
        // out with its document and identity.
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        EXPECT_TRUE(view);
        if (view) {
            // The tests count on this size: 200 is the width that text wraps to, and 100 the
            // height in the indicator sums.
            view->setSize(QSizeF(200, 100));
            settle();
        }
        return view;
    }

    PreviewTextDocument *document(const QString &text, Appearance appearance = Appearance::light)
    {
        return new PreviewTextDocument(PreviewText::plain(text, appearance), &m_owner);
    }

    // Reads the text held by the edit inside the view, not the document handed to it, so a
    // document held back does not show up here. A missing edit gives a text of its own.
    static QString shown(QQuickItem *view)
    {
        auto *edit = view->findChild<QQuickItem *>(u"previewTextEdit"_s);
        auto *quickDocument = edit ? edit->property("textDocument").value<QQuickTextDocument *>() : nullptr;
        return quickDocument ? quickDocument->textDocument()->toPlainText() : u"<no edit>"_s;
    }

    static QObject *flickable(QQuickItem *view) { return view->property("flickable").value<QObject *>(); }

    static void settle()
    {
        // Two passes, so that work queued during the first gets its turn as well.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    static QString lines(int count)
    {
        QStringList all;
        for (int i = 0; i < count; ++i)
            all << u"line "_s + QString::number(i);
        return all.join(u'\n');
    }

    // Members are destroyed in reverse order, so m_owner goes before the engine.
    QQmlEngine m_engine;
    QObject m_owner;
};

TEST_F(PreviewTextViewTest, ReplacesTheTextOnlyForANewIdentity)
{
    // 200 lines are far higher than the 100-point view, which leaves room to scroll to 300.
    auto view = make({{u"document"_s, QVariant::fromValue(document(lines(200)))},
                      {u"identity"_s, u"one"_s}});
    ASSERT_TRUE(view);
    EXPECT_EQ(shown(view.get()), lines(200));
    flickable(view.get())->setProperty("contentY", 300);

    // Same identity, new text: unchanged, scroll kept.
    view->setProperty("document", QVariant::fromValue(document(u"other"_s)));
    settle();
    EXPECT_EQ(shown(view.get()), lines(200));
    EXPECT_EQ(flickable(view.get())->property("contentY").toReal(), 300);

    // New identity: replaced, from the top.
    view->setProperty("identity", u"two"_s);
    // The document was already set above and held back; the change of identity alone brings it in.
    settle();
    EXPECT_EQ(shown(view.get()), u"other"_s);
    EXPECT_EQ(flickable(view.get())->property("contentY").toReal(), 0);
}

TEST_F(PreviewTextViewTest, AReplacedTextFillsOnlyTheViewThatStillShowsIt)
{
    PreviewTextDocument *first = document(lines(150));
    auto view = make({{u"document"_s, QVariant::fromValue(first)}, {u"identity"_s, u"first"_s}});
    ASSERT_TRUE(view);
    flickable(view.get())->setProperty("contentY", 300);

    // Its finished form arrives: shown where the view stands.
    first->replace(PreviewText::plain(lines(160), Appearance::light));
    settle();
    EXPECT_EQ(shown(view.get()), lines(160));
    EXPECT_EQ(flickable(view.get())->property("contentY").toReal(), 300);

    // Another copy is shown; a text arriving late for the first changes nothing.
    view->setProperty("document", QVariant::fromValue(document(u"second"_s)));
    // The document is set before the identity, so the new text is in place when the identity asks
    // for it.
    view->setProperty("identity", u"second"_s);
    settle();
    // The first document still exists and accepts the text, but the view has moved on to another
    // one.
    first->replace(PreviewText::plain(u"late"_s, Appearance::light));
    settle();
    EXPECT_EQ(shown(view.get()), u"second"_s);
}

TEST_F(PreviewTextViewTest, AnEmptyIdentityStillShowsItsText)
{
    auto view = make({{u"document"_s, QVariant::fromValue(document(u"shown"_s))}, {u"identity"_s, u""_s}});
    ASSERT_TRUE(view);
    EXPECT_EQ(shown(view.get()), u"shown"_s);
}

TEST_F(PreviewTextViewTest, UnwrappedLinesScrollSideways)
{
    // The line has no space to break at, so wrapping it to 200 means breaking inside the word.
    const QString longLine = QString(400, u'x');
    auto unwrapped = make({{u"document"_s, QVariant::fromValue(document(longLine))},
                           {u"identity"_s, u"a"_s},
                           {u"wraps"_s, false}});
    // wraps is left out here, which shows that a view wraps by default.
    auto wrapped = make({{u"document"_s, QVariant::fromValue(document(longLine))}, {u"identity"_s, u"a"_s}});
    ASSERT_TRUE(unwrapped && wrapped);
    // 400 characters pass 1000 once each is wider than 2.5 points, so the check does not hang on
    // one exact font.
    EXPECT_GT(flickable(unwrapped.get())->property("contentWidth").toReal(), 1000);
    EXPECT_LE(flickable(wrapped.get())->property("contentWidth").toReal(), 200);
    EXPECT_GT(flickable(wrapped.get())->property("contentHeight").toReal(),
              flickable(unwrapped.get())->property("contentHeight").toReal());

    // Wrapping is fixed until the content is replaced; a view kept for the next copy takes its.
    unwrapped->setProperty("wraps", true);
    settle();
    EXPECT_GT(flickable(unwrapped.get())->property("contentWidth").toReal(), 1000);
    // Only the identity changes. The document stays the same, yet the text is laid out again with
    // the wraps value set above.
    unwrapped->setProperty("identity", u"b"_s);
    settle();
    EXPECT_LE(flickable(unwrapped.get())->property("contentWidth").toReal(), 200);
}

// A text kept on whole lines sizes its scrolled area from its own width without Qt giving up on
// a binding that feeds on itself: the area's width was the text's, and the text's the area's.
TEST_F(PreviewTextViewTest, UnwrappedTextSizesItsAreaWithoutABindingLoop)
{
    // Listening starts before the first view is made, so a loop reported during creation is heard
    // too.
    const testenv::HeardWarnings warnings;
    for (const QString &text : {u"short"_s, QString(400, u'x'), lines(30)}) {
        auto view = make({{u"document"_s, QVariant::fromValue(document(text))},
                          {u"identity"_s, u"a"_s},
                          {u"inset"_s, QSizeF(14, 12)},
                          {u"wraps"_s, false}});
        ASSERT_TRUE(view);
        // The widths go back and forth between wider and narrower than the text, so the area has
        // to be sized again each time. The last one, 200, is what the check on contentWidth below
        // relies on.
        for (const qreal width : {600.0, 120.0, 2000.0, 200.0}) {
            view->setWidth(width);
            settle();
        }
        view->setProperty("document", QVariant::fromValue(document(text + u" and more"_s)));
        // The new identity makes the view take up the longer text, so the area is also sized again
        // for changed content.
        view->setProperty("identity", u"b"_s);
        settle();
        // Even the short text gets an area at least as wide as the view.
        EXPECT_GE(flickable(view.get())->property("contentWidth").toReal(), 200);
    }
    const QStringList loops = warnings.containing(u"Binding loop"_s);
    EXPECT_TRUE(loops.isEmpty()) << loops.join(u'\n').toStdString();
}

// Each indicator shows only where the text overflows the view, its thumb as long as the part
// in view, and it moves with the scroll.
TEST_F(PreviewTextViewTest, IndicatorsShowWhereTheTextOverflows)
{
    auto shortText = make({{u"document"_s, QVariant::fromValue(document(u"short"_s))}, {u"identity"_s, u"a"_s}});
    auto tall = make({{u"document"_s, QVariant::fromValue(document(lines(80)))}, {u"identity"_s, u"b"_s}});
    auto wide = make({{u"document"_s, QVariant::fromValue(document(QString(400, u'x')))},
                      {u"identity"_s, u"c"_s},
                      {u"wraps"_s, false}});
    ASSERT_TRUE(shortText && tall && wide);
    const auto indicator = [](QQuickItem *view, const QString &name) {
        return view->findChild<QQuickItem *>(name);
    };
    EXPECT_FALSE(indicator(shortText.get(), u"verticalIndicator"_s)->isVisible());
    EXPECT_FALSE(indicator(shortText.get(), u"horizontalIndicator"_s)->isVisible());
    EXPECT_TRUE(indicator(wide.get(), u"horizontalIndicator"_s)->isVisible());
    // One unwrapped line overflows sideways only.
    EXPECT_FALSE(indicator(wide.get(), u"verticalIndicator"_s)->isVisible());

    QQuickItem *bar = indicator(tall.get(), u"verticalIndicator"_s);
    ASSERT_TRUE(bar->isVisible());
    QQuickItem *thumb = bar->findChild<QQuickItem *>(u"thumb"_s);
    QObject *view = flickable(tall.get());
    // The share of the text in view: 100 points of a text 1000 high would be 0.1.
    const qreal ratio = 100 / view->property("contentHeight").toReal();
    // The thumb takes that share of the bar but never less than 16. On a bar of 100, a share of
    // 0.1 would give 10, so the thumb would be 16.
    EXPECT_NEAR(thumb->height(), std::max(16.0, ratio * bar->height()), 0.5);
    EXPECT_EQ(thumb->y(), 0);
    // The furthest scroll position is the text's height less the view's height of 100; there the
    // thumb's lower edge meets the end of the bar.
    const qreal end = view->property("contentHeight").toReal() - 100;
    view->setProperty("contentY", end);
    // No settle is needed, because QML bindings follow a property change at once.
    EXPECT_NEAR(thumb->y() + thumb->height(), bar->height(), 0.5);
}

TEST_F(PreviewTextViewTest, ALinkIsOnlyText)
{
    // The field keeps its address in the instruction and its words in the result; only the words
    // may reach the shown text.
    const QByteArray rtf = R"({\rtf1{\field{\*\fldinst HYPERLINK "https://x.example/"}{\fldrslt the link}}})";
    auto *built = new PreviewTextDocument(
        PreviewText::rich(previewtest::textItem(vavi::VaviKind::richText, u"x"_s, rtf), Appearance::light), &m_owner);
    auto view = make({{u"document"_s, QVariant::fromValue(built)}, {u"identity"_s, u"a"_s}});
    ASSERT_TRUE(view);
    EXPECT_EQ(shown(view.get()), u"the link"_s);
    auto *edit = view->findChild<QQuickItem *>(u"previewTextEdit"_s);
    QString link;
    // The point is near the top left, where the linked words begin, so a link kept in the document
    // would be reported here.
    QMetaObject::invokeMethod(edit, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, 10), Q_ARG(qreal, 5));
    EXPECT_TRUE(link.isEmpty());
    EXPECT_TRUE(edit->property("readOnly").toBool());
}

} // namespace
