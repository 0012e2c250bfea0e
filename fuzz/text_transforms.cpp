// libFuzzer target for the rewrites a user applies to a copy before pasting it (case, lines,
// quotes, URL and base64 coding, JSON, tracking parameters, colours, Markdown): any text must
// give a text or nothing for every transform, without a crash or a hang; and the cleaner of a
// shell command's output (its terminal control sequences, the tail kept of it, its last line).
#include "FuzzInput.h"

#include "core/analysis/transforms/VaviTransform.h"
#include "kit/foundation/Graphemes.h"
#include "kit/widgets/shell/ShellCommandOutput.h"

PELLMAR_FUZZ_TARGET(text_transforms)
{
    const QByteArrayView input = fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(input);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (const vavi::VaviTransform transform : kit::allCases<vavi::VaviTransform>())
        static_cast<void>(vavi::apply(transform, text, locale));

    fuzz::require(kit::ShellCommandOutput::tail(input, 4096).bytes.size() <= 4096);
    const QString cleaned = kit::ShellCommandOutput::cleaned(text);
    // The last line is cut to characters as shown: clusters, not UTF-16 units.
    qsizetype shown = 0;
    kit::forEachGrapheme(kit::ShellCommandOutput::lastLine(cleaned, 200), [&shown](QStringView) { ++shown; });
    fuzz::require(shown <= 200);
    return 0;
}
