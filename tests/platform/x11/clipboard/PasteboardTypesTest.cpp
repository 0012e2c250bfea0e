/*
 * Checks the translation between X11 selection targets and pasteboard type names in both
 * directions, as plain function calls with no clipboard involved. A table drives the single lookup
 * one target at a time, and two further tests cover whole target lists and the targets that a type
 * asks for. The last test joins the two directions: every target that a listed type asks for has
 * to read back as that same type.
 */
#include "platform/x11/clipboard/PasteboardTypes.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace types = platform::PasteboardTypes;

namespace {

// An empty type means the target must give no type at all, which is a different result from a name
// that passes through unchanged.
struct TargetCase {
    const char *target;
    std::optional<QString> type;
};

// Names the case in test output, instead of dumping its bytes.
void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.target;
}

class PasteboardTypesTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(PasteboardTypesTarget, ReadsAsItsType)
{
    EXPECT_EQ(types::typeOfTarget(QByteArrayView(GetParam().target)), GetParam().type) << GetParam().target;
}

// The rows show three outcomes. Several targets can fold into one type, as text/plain and STRING
// do; a name such as image/gif comes back as it is; and TARGETS, TIMESTAMP and the like, as well
// as the empty name, give no type.
INSTANTIATE_TEST_SUITE_P(
    Table, PasteboardTypesTarget,
    testing::Values(TargetCase{"UTF8_STRING", u"public.utf8-plain-text"_s},
                    TargetCase{"text/plain;charset=utf-8", u"public.utf8-plain-text"_s},
                    TargetCase{"text/plain", u"public.utf8-plain-text"_s},
                    TargetCase{"STRING", u"public.utf8-plain-text"_s},
                    TargetCase{"TEXT", u"public.utf8-plain-text"_s}, TargetCase{"text/rtf", u"public.rtf"_s},
                    TargetCase{"application/rtf", u"public.rtf"_s}, TargetCase{"text/html", u"public.html"_s},
                    TargetCase{"text/x-moz-url", u"public.url"_s},
                    TargetCase{"text/uri-list", u"public.file-url"_s},
                    TargetCase{"x-special/gnome-copied-files", u"public.file-url"_s},
                    TargetCase{"image/png", u"public.png"_s}, TargetCase{"image/tiff", u"public.tiff"_s},
                    TargetCase{"image/jpeg", u"public.jpeg"_s}, TargetCase{"image/heic", u"public.heic"_s},
                    TargetCase{"x-kde-passwordManagerHint", u"org.nspasteboard.ConcealedType"_s},
                    TargetCase{"org.nspasteboard.ConcealedType", u"org.nspasteboard.ConcealedType"_s},
                    TargetCase{"app.orlanthe.vavi.own", u"app.orlanthe.vavi.own"_s},
                    TargetCase{"org.nspasteboard.source", u"org.nspasteboard.source"_s},
                    TargetCase{"image/gif", u"image/gif"_s}, TargetCase{"TARGETS", std::nullopt},
                    TargetCase{"MULTIPLE", std::nullopt}, TargetCase{"TIMESTAMP", std::nullopt},
                    TargetCase{"SAVE_TARGETS", std::nullopt}, TargetCase{"COMPOUND_TEXT", std::nullopt},
                    TargetCase{"", std::nullopt}), testenv::caseName);

// Eight targets come down to four types here. TARGETS drops out, the three text targets become one
// entry at the place of the first, and the hint and the concealed marker share the last entry.
TEST(PasteboardTypes, TargetListsKeepTheOwnersOrderOnce)
{
    EXPECT_EQ(types::typesOfTargets({"TARGETS", "text/html", "UTF8_STRING", "STRING", "text/plain", "app.orlanthe.vavi.own",
                                     "x-kde-passwordManagerHint", "org.nspasteboard.ConcealedType"}),
              (QStringList{u"public.html"_s, u"public.utf8-plain-text"_s, u"app.orlanthe.vavi.own"_s,
                           u"org.nspasteboard.ConcealedType"_s}));
}

TEST(PasteboardTypes, TypesAskForTheirTargetsInOrderOfPreference)
{
    // The lists are compared in order, so moving a target within the list fails here even when the
    // set of targets stays the same.
    EXPECT_EQ(types::targetsOfType(u"public.utf8-plain-text"),
              (QList<QByteArray>{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING", "TEXT"}));
    EXPECT_EQ(types::targetsOfType(u"public.png"), QList<QByteArray>{"image/png"});
    EXPECT_EQ(types::targetsOfType(u"org.nspasteboard.source"), QList<QByteArray>{"org.nspasteboard.source"});
    // Every row reads back as its own type.
    for (const QString &type : {u"public.rtf"_s, u"public.html"_s, u"public.url"_s, u"public.file-url"_s,
                                u"public.tiff"_s, u"public.jpeg"_s, u"org.nspasteboard.ConcealedType"_s}) {
        for (const QByteArray &target : types::targetsOfType(type))
            EXPECT_EQ(types::typeOfTarget(target), type) << target.constData();
    }
}

} // namespace
