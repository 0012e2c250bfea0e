/*
 * Reads stored lists element by element, so that one bad element does not cost the others. Small
 * arrays check the list functions directly. The template helpers then take each widget document
 * type through a real SharedDocument in a test folder, once with its stored fixture and once with
 * a value of the wrong shape.
 */
#include "kit/documents/common/LenientList.h"
#include "kit/documents/colours/SharedColors.h"
#include "kit/documents/countdowns/SharedCountdowns.h"
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedDocuments.h"
#include "kit/documents/todos/SharedToDos.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

std::optional<int> evenNumber(const QJsonValue &element)
{
    // The type is tested first because toInt gives 0 for a text, and 0 would pass as even.
    if (!element.isDouble() || element.toInt() % 2 != 0)
        return std::nullopt;
    return element.toInt();
}

// Each widget document's stored fixture, read through a real shared document.
class LenientListTest : public SharedDocumentFolderTest {
protected:
    template <typename T>
    QString documentPath() const
    {
        return sharedFolder() + u'/' + T::name + u".json"_s;
    }

    // A stored document read, written and read again is the same value; what this program
    // does not know is not written back.
    template <typename T>
    void expectReadWriteReadKeepsTheValue()
    {
        SCOPED_TRACE(T::name.data());
        // The file must exist before the document is made, as the constructor reads it.
        writeAll(documentPath<T>(), testenv::fixture(u"documents/"_s + T::name + u".json"_s));
        const kit::SharedDocument<T> document(folder(), QString(T::name), T{}, m_center, m_clock);
        // A revision above 0 and a value unlike the default prove that the fixture was read.
        // Otherwise two empty values would compare equal below and the test would show nothing.
        EXPECT_GT(document.revision(), 0);
        EXPECT_FALSE(document.value() == T{});

        const std::optional<QByteArray> written =
            kit::SharedDocuments::encodeEnvelope(1, kit::json::Codec<T>::write(document.value()));
        ASSERT_TRUE(written.has_value());
        // The quotes make the search match a whole JSON string, not part of a longer one.
        for (const char *unknown : {"note", "colour", "extra", "pinned", "favourites"})
            EXPECT_FALSE(written->contains(QByteArray(QByteArray("\"") + unknown + "\""))) << unknown;
        const QJsonValue value = QJsonDocument::fromJson(*written).object().value(u"value"_s);
        const kit::json::Result<T> again = kit::json::Codec<T>::read(value);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, document.value());
        // Equal bytes, not just equal values: a second encoding may not reorder or change
        // anything.
        EXPECT_EQ(kit::SharedDocuments::encodeEnvelope(1, kit::json::Codec<T>::write(*again)), written);
    }

    // A value that is no object is moved aside whole and the document starts empty.
    template <typename T>
    void expectAValueThatIsNoObjectMovedAside()
    {
        SCOPED_TRACE(T::name.data());
        // The envelope itself is sound, with a revision and a value; the array fails only when the
        // document type reads it.
        const QByteArray stored = R"({"revision":3,"value":[1,2,3]})";
        writeAll(documentPath<T>(), stored);
        kit::SharedDocument<T> document(folder(), QString(T::name), T{}, m_center, m_clock);
        EXPECT_EQ(document.value(), T{});
        EXPECT_FALSE(QFile::exists(documentPath<T>()));
        // The name depends on the time, so the same clock is asked again to find the file.
        EXPECT_EQ(readAll(kit::SharedDocuments::quarantinePath(sharedFolder(), QString(T::name), m_clock.now())), stored);
        EXPECT_TRUE(document.update([](T &changed) { changed.version = 2; }).has_value());
        // The stored revision 3 went with the file: counting starts at 1 and does not go on to 4.
        EXPECT_EQ(document.revision(), 1);
    }
};

} // namespace

TEST_F(LenientListTest, ReadsEachElementOnItsOwn)
{
    const QJsonArray array{2, u"x"_s, 3, 4, QJsonValue(), 2, 6};
    EXPECT_EQ(kit::LenientList::read(array, evenNumber), (QList<int>{2, 4, 2, 6}));
    // The first of two equal keys is kept, so the second 2 is dropped and the order stays.
    EXPECT_EQ(kit::LenientList::readUnique(array, evenNumber, [](int n) { return n; }), (QList<int>{2, 4, 6}));
    EXPECT_TRUE(kit::LenientList::read(QJsonValue(u"2,4"_s), evenNumber).isEmpty());
    EXPECT_TRUE(kit::LenientList::read(QJsonObject{{u"a"_s, 2}}, evenNumber).isEmpty());
    EXPECT_EQ(kit::LenientList::texts(QJsonArray{u"a"_s, u"b"_s}), (QStringList{u"a"_s, u"b"_s}));
    // Unlike read, texts takes all or nothing: a single number empties the list.
    EXPECT_TRUE(kit::LenientList::texts(QJsonArray{u"a"_s, 1}).isEmpty());
}

TEST_F(LenientListTest, EveryWidgetDocumentReadsWritesAndReadsAlike)
{
    expectReadWriteReadKeepsTheValue<kit::SharedCountdowns>();
    expectReadWriteReadKeepsTheValue<kit::SharedToDos>();
    expectReadWriteReadKeepsTheValue<kit::SharedColors>();
}

TEST_F(LenientListTest, EveryWidgetDocumentMovesAsideAValueThatIsNoObject)
{
    expectAValueThatIsNoObjectMovedAside<kit::SharedCountdowns>();
    expectAValueThatIsNoObjectMovedAside<kit::SharedToDos>();
    expectAValueThatIsNoObjectMovedAside<kit::SharedColors>();
}
