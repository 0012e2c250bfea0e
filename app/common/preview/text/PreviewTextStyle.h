#pragma once

#include "core/analysis/code/VaviCodeToken.h"

#include <QColor>
#include <QFont>

namespace app {

// Light or dark: texts built outside the views bake their colours in for one of the two.
enum class Appearance { light, dark };

// The fonts, colours and spacings of the preview's texts, kept in one place so that the panel
// style can take them over: previewTextFont and previewCodeFont become its tokens.
struct PreviewTextStyle {
    PreviewTextStyle() = delete;

    static constexpr qreal textPointSize = 14;
    static constexpr qreal codePointSize = 12;
    // Extra space between lines, in points.
    static constexpr qreal textLineSpacing = 5;
    static constexpr qreal codeLineSpacing = 4.3;
    // Rich text keeps its own sizes within these bounds, so a copy can neither shrink to
    // unreadable nor fill the pane with a headline.
    static constexpr qreal smallestRichPointSize = 10;
    static constexpr qreal largestRichPointSize = 26;

    // The system font at the preview's size.
    static QFont previewTextFont();
    // The monospaced system font, regular or semibold.
    static QFont previewCodeFont(QFont::Weight weight = QFont::Normal);
    static QColor textColor(Appearance appearance);
    static QColor tokenColor(vavi::VaviCodeToken::Kind kind, Appearance appearance);
};

} // namespace app
