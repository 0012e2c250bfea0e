#include "core/analysis/text/OpenableLink.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct OpenableLinkRow {
    const char *name;
    QString text;
    bool opens;
};

class OpenableLink : public ::testing::TestWithParam<OpenableLinkRow> {};

TEST_P(OpenableLink, OpensOnlyWebAndMailAddresses)
{
    const OpenableLinkRow &row = GetParam();
    EXPECT_EQ(vavi::isOpenableLink(QUrl(row.text, QUrl::StrictMode)), row.opens) << row.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenableLink,
    ::testing::Values(OpenableLinkRow{"http", u"http://example.com/a?b=c"_s, true},
                      OpenableLinkRow{"https", u"https://example.com"_s, true},
                      OpenableLinkRow{"upperCaseScheme", u"HTTPS://example.com"_s, true},
                      OpenableLinkRow{"mailto", u"mailto:someone@example.com"_s, true},
                      OpenableLinkRow{"mailtoWithoutAddress", u"mailto:"_s, true},
                      OpenableLinkRow{"webWithoutHost", u"http://"_s, false},
                      OpenableLinkRow{"webWithoutSlashes", u"https:example.com"_s, false},
                      OpenableLinkRow{"javascript", u"javascript:alert(1)"_s, false},
                      OpenableLinkRow{"file", u"file:///etc/passwd"_s, false},
                      OpenableLinkRow{"ftp", u"ftp://example.com/a"_s, false},
                      OpenableLinkRow{"customScheme", u"vscode://file/tmp/x"_s, false},
                      OpenableLinkRow{"relative", u"example.com/a"_s, false},
                      OpenableLinkRow{"invalid", u"http://exa mple.com/%zz"_s, false},
                      OpenableLinkRow{"empty", QString(), false}),
    testenv::caseName);

} // namespace
