#include "core/texts/DateSkeleton.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace vavi {

namespace {

icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

using FormatKey = std::tuple<QString, QString, QByteArray>;

// Building a pattern generator reads the locale's data and takes about a millisecond, while
// rows redraw their dates constantly: formatters are kept per thread, since an ICU formatter
// must not be shared between threads. Few distinct keys ever occur (a handful of skeletons,
// the user's locale and zone), and the cache starts over if that ever stops being true.
std::shared_ptr<icu::SimpleDateFormat> formatter(QStringView skeleton, const QLocale &locale, const QTimeZone &timeZone)
{
    thread_local std::map<FormatKey, std::shared_ptr<icu::SimpleDateFormat>> cache;
    FormatKey key{skeleton.toString(), locale.name(), timeZone.id()};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    if (cache.size() > 64)
        cache.clear();

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !generator)
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_shared<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status))
        return nullptr;
    const QByteArray zoneID = timeZone.isValid() ? timeZone.id() : QByteArray("UTC");
    format->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromLatin1(zoneID))));
    cache.emplace(std::move(key), format);
    return format;
}

} // namespace

QString dateSkeletonText(kit::Date date, QStringView skeleton, const QLocale &locale, const QTimeZone &timeZone)
{
    const double unixSeconds = date.unixSeconds();
    if (!std::isfinite(unixSeconds))
        return {};
    const std::shared_ptr<icu::SimpleDateFormat> format = formatter(skeleton, locale, timeZone);
    if (!format)
        return {};
    icu::UnicodeString text;
    format->format(static_cast<UDate>(unixSeconds * 1000.0), text);
    return fromIcu(text);
}

} // namespace vavi
