#pragma once

#include "core/analysis/colour/VaviColorFormat.h"
#include "core/analysis/transforms/VaviTransform.h"
#include "core/models/VaviActionCategory.h"
#include "kit/foundation/EnumNames.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace vavi {

// One row of the panel's action list for the selected copy.
struct VaviPanelAction {
    // What the action does. The declaration order is the order in which the catalogue lists
    // the actions.
    class Kind {
    public:
        enum class Case {
            paste,
            pastePlain,
            copy,
            addToStack,
            transform,
            colour,
            pin,
            addToPinboard,
            delete_, // named "delete" in the table below
            openLink,
            showInFinder,
            quickLook,
            saveImage,
        };

        // A kind without a payload. The three cases that carry one are made by their own
        // makers; made here they carry none.
        constexpr explicit Kind(Case kind) : m_kind(kind) {}

        static Kind transform(VaviTransform transform)
        {
            Kind kind(Case::transform);
            kind.m_transform = transform;
            return kind;
        }
        static Kind colour(VaviColorFormat format)
        {
            Kind kind(Case::colour);
            kind.m_format = format;
            return kind;
        }
        static Kind addToPinboard(const QUuid &pinboardID)
        {
            Kind kind(Case::addToPinboard);
            kind.m_pinboardID = pinboardID;
            return kind;
        }

        constexpr Case kind() const { return m_kind; }
        std::optional<VaviTransform> transformation() const { return m_transform; }
        std::optional<VaviColorFormat> format() const { return m_format; }
        const std::optional<QUuid> &pinboardID() const { return m_pinboardID; }

        friend bool operator==(const Kind &, const Kind &) = default;

    private:
        Case m_kind;
        std::optional<VaviTransform> m_transform;
        std::optional<VaviColorFormat> m_format;
        std::optional<QUuid> m_pinboardID;
    };

    Kind kind{Kind::Case::paste};
    QString title;
    // The heading of the row's group; consecutive rows with one section form one group.
    QString section;
    // The tab the row is listed under; never `all`.
    VaviActionCategory category = VaviActionCategory::paste;
    // A system symbol name; the views map it to an icon.
    std::optional<QString> symbol;
    // A short text drawn in place of an icon.
    std::optional<QString> glyph;
    // The key hint at the row's end, in the reference captions ("⌘C").
    std::optional<QString> shortcut;
    // A short sample of the action's result.
    std::optional<QString> example;
    bool isDestructive = false;

    // The row's stable identifier, from its kind alone: "transform.uppercase", "colour.hex",
    // "pinboard.<upper-case id>", else the case name ("paste", "delete").
    QString id() const;

    friend bool operator==(const VaviPanelAction &, const VaviPanelAction &) = default;
};

// Combines the case's number, then the payload.
size_t qHash(const VaviPanelAction::Kind &kind, size_t seed = 0);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelAction::Kind::Case> {
    static constexpr std::array<std::string_view, 13> names{
        "paste",         "pastePlain", "copy",     "addToStack",   "transform", "colour",   "pin",
        "addToPinboard", "delete",     "openLink", "showInFinder", "quickLook", "saveImage"};
};
