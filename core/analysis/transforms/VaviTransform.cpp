#include "core/analysis/transforms/VaviTransform.h"

#include "core/analysis/text/CaseMapping.h"
#include "core/analysis/text/CodingTransforms.h"
#include "core/analysis/transforms/ColorTransforms.h"
#include "core/analysis/transforms/JsonTransforms.h"
#include "core/analysis/text/MarkdownToPlain.h"
#include "core/analysis/text/StripTracking.h"
#include "core/analysis/transforms/TextTransforms.h"

namespace vavi {

QList<VaviTransform> availableTransforms(const VaviItem &item)
{
    using T = VaviTransform;
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::richText:
    case VaviKind::code: {
        QList<VaviTransform> all;
        for (const VaviTransform transform : kit::allCases<VaviTransform>()) {
            if (transform != T::stripTracking && transform != T::colorToHex && transform != T::colorToRGB
                && transform != T::colorToHSL)
                all.append(transform);
        }
        return all;
    }
    case VaviKind::link: return {T::stripTracking, T::urlEncode, T::urlDecode, T::lowercase};
    case VaviKind::color: return {T::colorToHex, T::colorToRGB, T::colorToHSL, T::uppercase, T::lowercase};
    case VaviKind::image:
    case VaviKind::file: return {};
    }
    return {};
}

std::optional<QString> apply(VaviTransform transform, QStringView text, const QLocale &locale)
{
    switch (transform) {
    case VaviTransform::uppercase: return upperCased(text);
    case VaviTransform::lowercase: return lowerCased(text);
    case VaviTransform::titleCase: return titleCased(text);
    case VaviTransform::sentenceCase: return sentenceCased(text);
    case VaviTransform::trimSpaces: return trimmedSpaces(text);
    case VaviTransform::removeLineBreaks: return withoutLineBreaks(text);
    case VaviTransform::sortLines: return sortedLines(text, locale);
    case VaviTransform::removeDuplicateLines: return withoutDuplicateLines(text);
    case VaviTransform::straightenQuotes: return straightenedQuotes(text);
    case VaviTransform::urlEncode: return urlEncoded(text);
    case VaviTransform::urlDecode: return urlDecoded(text);
    case VaviTransform::base64Encode: return base64Encoded(text);
    case VaviTransform::base64Decode: return base64Decoded(text);
    case VaviTransform::jsonFormat: return jsonFormatted(text);
    case VaviTransform::jsonMinify: return jsonMinified(text);
    case VaviTransform::stripTracking: return vavi::stripTracking(text);
    case VaviTransform::colorToHex: return colorAsHex(text);
    case VaviTransform::colorToRGB: return colorAsRGB(text);
    case VaviTransform::colorToHSL: return colorAsHSL(text);
    case VaviTransform::markdownToPlain: return markdownToPlain(text);
    }
    return std::nullopt;
}

std::optional<QString> apply(VaviTransform transform, QStringView text)
{
    return apply(transform, text, QLocale());
}

} // namespace vavi
