#include "app/common/preview/PreviewCopy.h"

#include "app/common/preview/PreviewMaker.h"
#include "app/common/preview/text/PreviewTextDocument.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/EnumNames.h"

#include <QUuid>

#include <array>

using namespace Qt::StringLiterals;

namespace app {

namespace {

Appearance appearanceOf(bool dark)
{
    return dark ? Appearance::dark : Appearance::light;
}

} // namespace

PreviewCopy::PreviewCopy(vavi::VaviItem item, Facts facts, PreviewMaker *previews, QObject *parent)
    : QObject(parent), m_item(std::move(item)), m_facts(std::move(facts)), m_previews(previews)
{
}

void PreviewCopy::setStats(QStringList stats)
{
    if (stats == m_facts.stats)
        return;
    m_facts.stats = std::move(stats);
    Q_EMIT statsChanged();
}

const PreviewCopy::Badge &PreviewCopy::badge(vavi::VaviKind kind)
{
    using K = vavi::VaviKind;
    static constexpr std::array<Badge, 7> badges{{
        {K::text, "text.alignleft"_L1, "Text"_L1},
        {K::richText, "text.alignleft"_L1, "Text"_L1},
        {K::link, "link"_L1, "Link"_L1},
        {K::image, "photo"_L1, "Image"_L1},
        {K::file, "doc"_L1, "File"_L1},
        {K::color, "circle.lefthalf.filled"_L1, "Colour"_L1},
        {K::code, "chevron.left.forwardslash.chevron.right"_L1, "Code"_L1},
    }};
    for (const Badge &each : badges) {
        if (each.kind == kind)
            return each;
    }
    return badges.front();
}

QString PreviewCopy::id() const
{
    return m_item.id.toString(QUuid::WithoutBraces).toUpper();
}

QString PreviewCopy::kind() const
{
    return kit::enumName(m_item.kind);
}

QString PreviewCopy::kindTitle() const
{
    return badge(m_item.kind).title;
}

QString PreviewCopy::kindSymbol() const
{
    return badge(m_item.kind).symbol;
}

QString PreviewCopy::languageName() const
{
    return m_facts.language ? kit::enumTitle(*m_facts.language) : QString();
}

bool PreviewCopy::showsLanguage() const
{
    return m_item.kind == vavi::VaviKind::code && m_facts.language.has_value();
}

bool PreviewCopy::hintApplies() const
{
    return (m_item.kind == vavi::VaviKind::text || m_item.kind == vavi::VaviKind::richText) && !m_item.isSensitive;
}

QSizeF PreviewCopy::textInset() const
{
    return m_item.kind == vavi::VaviKind::code ? QSizeF(14, 12) : QSizeF(16, 14);
}

bool PreviewCopy::wraps() const
{
    return m_item.kind != vavi::VaviKind::code;
}

QObject *PreviewCopy::textDocument(bool dark, QObject *owner) const
{
    if (!m_previews)
        return nullptr;
    // A view shows one text at a time and asks again for every copy it shows: the texts it was
    // given before go, so a view kept from copy to copy holds only the one it shows. They go
    // once the view has let go of them, later.
    if (owner) {
        for (PreviewTextDocument *earlier : owner->findChildren<PreviewTextDocument *>(Qt::FindDirectChildrenOnly))
            earlier->deleteLater();
    }
    return m_previews->texts().document(m_item, m_facts.language, appearanceOf(dark), owner);
}

QString PreviewCopy::textIdentity(bool dark) const
{
    return id() + m_item.fingerprint + (dark ? u"true"_s : u"false"_s);
}

QObject *PreviewCopy::replacementDocument(const QString &text, bool dark) const
{
    return new PreviewTextDocument(PreviewText::plain(text, appearanceOf(dark)));
}

QString PreviewCopy::replacementIdentity(const QString &text, bool dark) const
{
    // The appearance is part of it as for the copy's own text: the colours are baked in, so a
    // switch to dark must build the text again.
    return u"r"_s + vavi::VaviItem::digest(text.toUtf8()) + (dark ? u"true"_s : u"false"_s);
}

} // namespace app
