/*
 * Reduces an error text to a pair: its non-blank lines, trimmed, become `full`, and the first of
 * them, shortened, becomes `shortText`. Text without content gives the same fallback sentence in
 * both.
 */
#include "kit/widgets/dev/EngineContainerFailure.h"

#include "kit/widgets/dev/ContainerListing.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kit {

EngineContainerFailure EngineContainerFailure::fromErrorText(QStringView errorText)
{
    const QString unknown = u"Docker didn’t say why"_s;
    QStringList lines;
    for (const QString &line : ContainerListing::lines(errorText)) {
        QString kept = ContainerListing::trimmedOfBlanks(line).toString();
        if (!kept.isEmpty())
            lines.append(std::move(kept));
    }
    EngineContainerFailure failure;
    failure.full = lines.isEmpty() ? unknown : lines.join(u'\n');
    QString text = lines.isEmpty() ? unknown : lines.first();
    // Each prefix is tried once, in this order, so "Error response from daemon: Error: no space"
    // loses both and leaves "no space".
    for (const QString &prefix : {u"Error response from daemon: "_s, u"Error: "_s, u"error: "_s}) {
        if (text.startsWith(prefix))
            text.remove(0, prefix.size());
    }
    // A long message is usually a chain of causes; its last link says the most in one row.
    if (text.size() > 44) {
        // A last link of 11 characters or fewer, such as "EOF", says too little alone, so the
        // whole text stays.
        const QString last = text.split(u": "_s).last();
        if (last.size() > 11)
            text = last;
    }
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    failure.shortText = text;
    return failure;
}

} // namespace kit
