#pragma once

#include <QByteArray>
#include <QStringView>

#include <unicode/locid.h>

#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace kit {

// The order a file manager lists names in: case-insensitive, runs of digits compared by their
// value ("Anna 2" before "anna 10"), by the rules of one locale. Names it cannot tell apart
// compare equal, so a caller's own tie-break decides between them.
class StandardOrder {
public:
    explicit StandardOrder(const icu::Locale &locale);
    ~StandardOrder();
    StandardOrder(const StandardOrder &) = delete;
    StandardOrder &operator=(const StandardOrder &) = delete;

    // Negative when `a` comes first, 0 when the two compare the same, positive otherwise.
    int compare(QStringView a, QStringView b) const;
    // Bytes that compare (as unsigned bytes, `QByteArray`'s order) as `compare` compares the
    // texts: for sorting many texts, or the same texts often, without comparing them each time.
    QByteArray sortKey(QStringView text) const;

private:
    std::unique_ptr<icu::Collator> m_collator;
};

// Ordinary string order for identifiers: Unicode code points of the canonically composed
// (NFC) text, so two spellings of the same text are equal and characters beyond the basic
// plane sort after all others, which plain UTF-16 order gets wrong.
int compareCanonically(QStringView a, QStringView b);

} // namespace kit
