// libFuzzer target for the recognisers every copied text meets, texts of up to a million
// characters: the secret detector, the details (e-mail, code, number, phone), the one-time
// code and number counts, the link recogniser of pins and the link's parts. Each input is
// recognised as it is and repeated to a million characters, the longest text a copy keeps.
// Any text must be answered without a crash and in time: a recogniser may take 100 ms for a
// million characters in the program as built. The fuzzing build's instrumentation makes them
// seven to ten times slower (the slowest, the link's parts, took 13 ms on a seed repeated to a
// million characters built with -O2, 95 ms here), so there one recogniser taking more than
// 700 ms of the thread's processor time on a text ends the run as a finding.
// The replay test, which must not time, repeats each text to ten thousand characters and
// checks it for faults only.
#include "FuzzInput.h"

#include "core/analysis/text/LinkParts.h"
#include "core/analysis/text/SensitiveDetector.h"
#include "core/analysis/text/TextDetails.h"
#include "core/analysis/text/TextPatterns.h"
#include "kit/documents/pins/PinIDs.h"

#include <ctime>

namespace {

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

#ifdef PELLMAR_FUZZ_REPLAY
constexpr qsizetype longestText = 10'000;
#else
constexpr qsizetype longestText = 1'000'000;
#endif

// Runs one recogniser, in the fuzzing build within its time.
template <typename Recogniser>
void timed(Recogniser recogniser)
{
    const double started = threadSeconds();
    recogniser();
#ifndef PELLMAR_FUZZ_REPLAY
    fuzz::require(threadSeconds() - started <= 0.7);
#else
    static_cast<void>(started);
#endif
}

void recognise(QStringView text)
{
    timed([text] { static_cast<void>(vavi::SensitiveDetector::isSensitive(text)); });
    timed([text] { static_cast<void>(vavi::SensitiveDetector::isCardNumber(text)); });
    timed([text] { fuzz::require(vavi::TextDetails::details(text).size() <= 3); });
    timed([text] { static_cast<void>(vavi::isOneTimeCode(text)); });
    timed([text] { fuzz::require(vavi::countNumberCharacters(text) <= text.size()); });
    timed([text] {
        if (const auto url = kit::PinIDs::linkURL(text))
            fuzz::require(url->isValid() && (url->scheme() == u"http" || url->scheme() == u"https"));
    });
    timed([text] { static_cast<void>(vavi::linkParts(text)); });
}

} // namespace

PELLMAR_FUZZ_TARGET(text_recognisers)
{
    // The patterns compile on their first use, which is not the input's time.
    static const bool warmed = (recognise(u"warm up 1234"), true);
    static_cast<void>(warmed);
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const QString repeated = text.isEmpty() ? QString() : text.repeated(longestText / text.size() + 1).first(longestText);
    recognise(text);
    recognise(repeated);
    return 0;
}
