// Editing an entry's text in place and giving back what it held before.
#include "core/records/VaviItem.h"

namespace vavi {

namespace {

void restoreFrom(VaviItem &item, const VaviOriginal &base)
{
    item.kind = base.kind;
    item.text = base.text;
    item.rtf = base.rtf;
    item.html = base.html;
    item.original.reset();
    item.fingerprint = item.contentFingerprint();
}

} // namespace

void VaviItem::applyEdit(const QString &newText)
{
    const VaviOriginal base = original ? *original : VaviOriginal{.kind = kind, .text = text, .rtf = rtf, .html = html};
    // Editing back to the first text is a revert: the rich forms of the capture come back too.
    if (base.text && *base.text == newText) {
        restoreFrom(*this, base);
        return;
    }
    original = base;
    text = newText;
    // The rich forms described the old text; kept beside the new one they would paste
    // something the user removed.
    rtf.reset();
    html.reset();
    if (kind == VaviKind::richText)
        kind = VaviKind::text;
    fingerprint = contentFingerprint();
}

void VaviItem::restoreOriginal()
{
    if (original)
        restoreFrom(*this, VaviOriginal(*original));
}

} // namespace vavi
