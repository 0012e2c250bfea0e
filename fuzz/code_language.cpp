// libFuzzer target for the code detector and the guess of a copy's language: any text must be
// judged without a crash or a hang.
#include "FuzzInput.h"

#include "core/analysis/code/CodeDetector.h"
#include "core/analysis/code/VaviCodeLanguage.h"

PELLMAR_FUZZ_TARGET(code_language)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    static_cast<void>(vavi::CodeDetector::looksLikeCode(text));
    static_cast<void>(vavi::guessCodeLanguage(text));
    return 0;
}
