#include "core/texts/DateSkeleton.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

// The locale's best pattern for a skeleton. Making a pattern generator reads much of the
// locale's data and formats each of its standard patterns, about a millisecond and several on
// a busy machine, which the panel's first show paid once for every skeleton its rows write. One
// generator per locale now serves the whole process, and the patterns it finds are kept beside
// it, so the first show's warm-up on its own thread spares the UI thread the work. A generator
// must not be used by two threads at once, hence the lock; it is held for a map lookup, or for
// the one making of a locale's generator.
std::optional<icu::UnicodeString> bestPattern(QStringView skeleton, const QString &localeName)
{
    struct LocalePatterns {
        std::unique_ptr<icu::DateTimePatternGenerator> generator;
        std::map<QString, icu::UnicodeString, std::less<>> bySkeleton;
    };
    static std::mutex lock;
    static std::map<QString, LocalePatterns> byLocale;

    const std::scoped_lock held(lock);
    auto locale = byLocale.find(localeName);
    if (locale == byLocale.end()) {
        // A handful of locales ever occur; the cache starts over if that stops being true.
        if (byLocale.size() > 8)
            byLocale.clear();
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icu::Locale(localeName.toLatin1().constData()), status));
        if (U_FAILURE(status) || !generator)
            return std::nullopt;
        locale = byLocale.emplace(localeName, LocalePatterns{.generator = std::move(generator), .bySkeleton = {}}).first;
    }
    LocalePatterns &patterns = locale->second;
    if (const auto found = patterns.bySkeleton.find(skeleton); found != patterns.bySkeleton.end())
        return found->second;
    if (patterns.bySkeleton.size() > 64)
        patterns.bySkeleton.clear();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = patterns.generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return std::nullopt;
    patterns.bySkeleton.emplace(skeleton.toString(), pattern);
    return pattern;
}

using FormatKey = std::tuple<QString, QString, QByteArray>;

// Rows redraw their dates constantly: formatters are kept per thread, since an ICU formatter
// must not be shared between threads. Few distinct keys ever occur (a handful of skeletons, the
// user's locale and zone), and the cache starts over if that ever stops being true.
std::shared_ptr<icu::SimpleDateFormat> formatter(QStringView skeleton, const QLocale &locale, const QTimeZone &timeZone)
{
    thread_local std::map<FormatKey, std::shared_ptr<icu::SimpleDateFormat>> cache;
    FormatKey key{skeleton.toString(), locale.name(), timeZone.id()};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    if (cache.size() > 64)
        cache.clear();

    const std::optional<icu::UnicodeString> pattern = bestPattern(skeleton, std::get<1>(key));
    if (!pattern)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_shared<icu::SimpleDateFormat>(*pattern, icu::Locale(std::get<1>(key).toLatin1().constData()), status);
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
