#include "app/settings/controls/SettingsMarkup.h"

using namespace Qt::StringLiterals;

namespace app {

QString SettingsMarkup::footnote(const QString &text, const QString &link, const QColor &linkColour)
{
    // Rich text folds runs of blanks and breaks lines only at <br>; the texts keep theirs.
    const auto escaped = [](const QString &plain) -> QString {
        return plain.toHtmlEscaped().replace(u"  "_s, u" &nbsp;"_s).replace(u'\n', u"<br>"_s);
    };
    QString markup = escaped(text);
    if (!link.isEmpty()) {
        markup += u" <a href=\""_s + linkMarker + u"\" style=\"color:"_s + linkColour.name() +
                  u"; text-decoration:none; font-weight:600\">"_s +
                  escaped(link) + u"</a>."_s;
    }
    return markup;
}

} // namespace app
