#include "kit/foundation/StandardOrder.h"

#include "kit/foundation/IcuText.h"

#include <QString>

#include <unicode/coll.h>

#include <algorithm>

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

QByteArray StandardOrder::sortKey(QStringView text) const
{
    // Without a collator, the case-folded UTF-16 units, high byte first, so that bytes compare
    // as `compare` falls back to comparing.
    if (!m_collator) {
        const QString folded = text.toString().toCaseFolded();
        QByteArray key;
        key.reserve(folded.size() * 2);
        for (const QChar unit : folded)
            key.append(char(unit.unicode() >> 8)).append(char(unit.unicode() & 0xff));
        return key;
    }
    const auto *units = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    QByteArray key(text.size() * 2 + 16, Qt::Uninitialized);
    // The key's length, its closing zero included, whatever room it was given.
    int32_t needed = m_collator->getSortKey(units, length, reinterpret_cast<uint8_t *>(key.data()),
                                            static_cast<int32_t>(key.size()));
    if (needed > key.size()) {
        key.resize(needed);
        needed = m_collator->getSortKey(units, length, reinterpret_cast<uint8_t *>(key.data()), needed);
    }
    // The closing zero is left out: QByteArray compares by length after the common bytes.
    key.truncate(std::max(needed - 1, 0));
    return key;
}

int compareCanonically(QStringView a, QStringView b)
{
    const icu::UnicodeString left = toIcu(a.toString().normalized(QString::NormalizationForm_C));
    const icu::UnicodeString right = toIcu(b.toString().normalized(QString::NormalizationForm_C));
    return left.compareCodePointOrder(right);
}

} // namespace kit
