#include "tests/app/drawn/DrawnKnownFaults.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

#include <cstdio>

namespace drawntest {

// Faults the walk finds that are known and waiting for their mend, each with the reason it is
// let pass for now. Empty while every window is drawn as it should be: a fault goes in only
// with the change that finds it, named for its mend, and out with the mend.
const QList<KnownFault> &knownFaults()
{
    static const QList<KnownFault> faults{
        // The action preview's run button takes the whole title of "Add to" a pinboard of a
        // 200-letter name, and the column it stands in grows to that width: the title and the
        // column's text, address and colour values are cut at the card's edge.
        {Fault::cut, QStringLiteral("^panel/copy \\d+/actions entry \\d+ "),
         QStringLiteral("^(Text#title \"Add to Work stuff|TextEdit#previewTextEdit|TextEdit#address|TextInput#value)"),
         QStringLiteral("the action preview's button for a pinboard of a long name widens its column")},
        // In a detail pane as short as the library's at 1280 x 800 and a scale of 1.5 the colour
        // swatch is squeezed and its fade reaches up under its captions.
        {Fault::contrast, QStringLiteral("^library/list/"), QStringLiteral("^Text#(pastesAs|caption) .* in Item#swatch"),
         QStringLiteral("a squeezed colour swatch fades under its captions")},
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
