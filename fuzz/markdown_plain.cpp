// libFuzzer target for Markdown to plain text: any text a copy holds must give plain text no
// longer than itself, without a crash or a hang.
#include "FuzzInput.h"

#include "core/analysis/text/MarkdownToPlain.h"

PELLMAR_FUZZ_TARGET(markdown_plain)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const QString plain = vavi::markdownToPlain(text);
    fuzz::require(plain.size() <= text.size());
    return 0;
}
