/*
 * Checks how a list of pasteboard type names is judged private or not. A table feeds whole lists
 * to isPrivate, and a second test inspects the marker set and passes each of its markers back
 * through isPrivate, so the set and the judgement cannot drift apart.
 */
#include "kit/system/PasteboardPrivacy.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PrivacyCase {
    const char *name;
    QStringList types;
    bool isPrivate;
};

class PasteboardPrivacyTest : public testing::TestWithParam<PrivacyCase> {};

TEST_P(PasteboardPrivacyTest, TellsMarkedContent)
{
    EXPECT_EQ(kit::PasteboardPrivacy::isPrivate(GetParam().types), GetParam().isPrivate);
}

// Names are compared exactly: another capital or a trailing space makes an unknown type, which is
// not private. One marker anywhere in the list is enough, even after plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteboardPrivacyTest,
    testing::Values(
        PrivacyCase{"NoTypes", {}, false},
        PrivacyCase{"PlainText", {u"public.utf8-plain-text"_s}, false},
        PrivacyCase{"ConcealedAfterText",
                    {u"public.utf8-plain-text"_s, u"org.nspasteboard.ConcealedType"_s}, true},
        PrivacyCase{"ConcealedInOtherCase", {u"org.nspasteboard.concealedtype"_s}, false},
        PrivacyCase{"ConcealedWithSpace", {u"org.nspasteboard.ConcealedType "_s}, false},
        PrivacyCase{"GeneratorType", {u"Pasteboard generator type"_s}, true},
        PrivacyCase{"GeneratorTypeOtherCapitals", {u"Pasteboard Generator Type"_s}, false},
        PrivacyCase{"SourceAlone", {u"org.nspasteboard.source"_s}, false},
        PrivacyCase{"KeeWeb", {u"public.utf8-plain-text"_s, u"net.antelle.keeweb"_s}, true},
        PrivacyCase{"TextExpander", {u"de.petermaurer.TransientPasteboardType"_s}, true}), testenv::caseName);

TEST(PasteboardPrivacy, ListsEightMarkersOfWhichThreeShared)
{
    const QSet<QString> &types = kit::PasteboardPrivacy::privateTypes();
    EXPECT_EQ(types.size(), 8);
    // Counts by prefix, so of the 8 markers the other 5 come from outside the shared naming.
    const auto shared = std::ranges::count_if(
        types, [](const QString &type) { return type.startsWith("org.nspasteboard."_L1); });
    EXPECT_EQ(shared, 3);
    EXPECT_FALSE(types.contains(QString(kit::PasteboardPrivacy::sourceType)));
    // Every marker alone marks content as private.
    for (const QString &type : types)
        EXPECT_TRUE(kit::PasteboardPrivacy::isPrivate({type})) << type.toStdString();
}

} // namespace
