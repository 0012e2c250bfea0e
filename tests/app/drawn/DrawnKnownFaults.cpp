#include "tests/app/drawn/DrawnKnownFaults.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

#include <cstdio>

namespace drawntest {

// The faults of the windows found as drawn whose mends are on their way in another branch. Each
// names the item of the issue it belongs to; once that branch is in, its entries go.
const QList<KnownFault> &knownFaults()
{
    static const QList<KnownFault> faults{
        // Item 1: the settings' pop-up buttons keep the stock delegate, which draws the
        // highlighted entry in the palette's white on a white bar.
        {Fault::contrast, QStringLiteral("/pop-up "), QStringLiteral("^MnemonicLabel#label"),
         QStringLiteral("item 1: a pop-up's highlighted entry is white on white")},
        // Items 1 and 5: a menu's highlighted entry sits on the stock highlight (#308cc6), where
        // the destructive red of "Delete …" and "Forget" cannot be read.
        {Fault::contrast, QStringLiteral("/menu "), QStringLiteral("on #308cc6"),
         QStringLiteral("items 1, 5: a menu's highlighted destructive entry is red on the stock highlight")},
        // Item 4: the pinboard editor's delete button carries the whole board name, never
        // elided, and runs out of its card.
        {Fault::outside, QStringLiteral("^settings/pinboards"), QStringLiteral("FormButton#deleteButton reaches .*past its card"),
         QStringLiteral("item 4: the pinboard editor's delete button runs out of its card")},
        // Item 3: dark mode is half dark; the pinboard editor's name field keeps the light
        // palette's black letters.
        {Fault::contrast, QStringLiteral(" dark "), QStringLiteral("^TextField#nameField"),
         QStringLiteral("item 3: the pinboard name field is black on dark grey in dark mode")},
        // Item 3: the footnote's link keeps the palette's pure blue, which its markup's inline
        // style keeps the view's link colour from replacing.
        {Fault::contrast, QStringLiteral(" dark "), QStringLiteral("in SettingsFootnote#footnote #0000ff on "),
         QStringLiteral("item 3: the General page's footnote link is #0000ff on dark grey")},
    };
    return faults;
}

// What the walk finds that is drawn so on purpose, and stays so.
const QList<KnownFault> &deliberate()
{
    static const QList<KnownFault> drawn{
        // A grid card's code excerpt is a picture of the copy: its lines run to the card's edge
        // and are cut there, as a picture's are.
        {Fault::cut, QStringLiteral("^library/grid/"), QStringLiteral("^Text#code .* in Loader#pictureKind"),
         QStringLiteral("a grid card's code excerpt is cut at the card's edge as a picture is")},
    };
    return drawn;
}

const KnownFault *knownAs(const Finding &finding)
{
    for (const QList<KnownFault> *list : {&knownFaults(), &deliberate()}) {
        for (const KnownFault &known : *list) {
            if (known.fault != finding.fault)
                continue;
            if (!QRegularExpression(known.state).match(finding.state).hasMatch())
                continue;
            if (!QRegularExpression(known.item).match(finding.item + QLatin1Char(' ') + finding.detail).hasMatch())
                continue;
            return &known;
        }
    }
    return nullptr;
}

void report(const QList<Finding> &findings, int states, const QString &what)
{
    QHash<const KnownFault *, int> expected;
    QStringList unexpected;
    for (const Finding &finding : findings) {
        if (const KnownFault *known = knownAs(finding))
            ++expected[known];
        else
            unexpected.append(finding.line());
    }
    unexpected.removeDuplicates();
    std::printf("drawn: %s: %d states looked at, %lld findings, %lld unexpected\n", qPrintable(what), states,
                static_cast<long long>(findings.size()), static_cast<long long>(unexpected.size()));
    for (const QList<KnownFault> *list : {&knownFaults(), &deliberate()}) {
        for (const KnownFault &known : *list) {
            if (const int count = expected.value(&known))
                std::printf("drawn:   %s %4d × [%s] %s\n", list == &knownFaults() ? "expected" : "drawn so",
                            count, qPrintable(faultName(known.fault)), qPrintable(known.why));
        }
    }
    if (qEnvironmentVariableIsSet("PELLMAR_DRAWN_ALL")) {
        for (const Finding &finding : findings)
            std::printf("drawn:   %s\n", qPrintable(finding.line()));
    }
    std::fflush(stdout);
    constexpr qsizetype shown = 80;
    for (qsizetype i = 0; i < std::min(unexpected.size(), shown); ++i)
        ADD_FAILURE() << unexpected.at(i).toStdString();
    if (unexpected.size() > shown)
        ADD_FAILURE() << "and " << unexpected.size() - shown << " more";
}

} // namespace drawntest
