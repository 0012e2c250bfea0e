#include "kit/foundation/StandardOrder.h"

#include "kit/foundation/IcuText.h"

#include <QString>

#include <unicode/coll.h>

namespace kit {

StandardOrder::StandardOrder(const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !m_collator) {
        status = U_ZERO_ERROR;
        m_collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (!m_collator)
        return;
    // Secondary strength ignores case but keeps accents apart; numeric collation reads a run
    // of digits as one number.
    m_collator->setStrength(icu::Collator::SECONDARY);
    status = U_ZERO_ERROR;
    m_collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
}

StandardOrder::~StandardOrder() = default;

int StandardOrder::compare(QStringView a, QStringView b) const
{
    if (!m_collator)
        return a.compare(b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = m_collator->compare(reinterpret_cast<const UChar *>(a.utf16()),
                                                        static_cast<int32_t>(a.size()),
                                                        reinterpret_cast<const UChar *>(b.utf16()),
                                                        static_cast<int32_t>(b.size()), status);
    if (U_FAILURE(status))
        return a.compare(b, Qt::CaseInsensitive);
    return static_cast<int>(result);
}

int compareCanonically(QStringView a, QStringView b)
{
    const icu::UnicodeString left = toIcu(a.toString().normalized(QString::NormalizationForm_C));
    const icu::UnicodeString right = toIcu(b.toString().normalized(QString::NormalizationForm_C));
    return left.compareCodePointOrder(right);
}

} // namespace kit
