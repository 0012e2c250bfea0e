#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/models/library/VaviLibraryNameOrder.h"
#include "core/models/library/VaviLibrarySection.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace vavi {

class VaviEngine;
class VaviLibraryItemList;

// A smaller model of the library: a section, a search text, an order of its own and a
// list-or-grid flag, and the copies the engine's search gives for them with one selected copy.
// Unlike the library window's model it keeps its order out of the settings, refreshes on every
// write of section, query or order (equal or not), asks for today through the search's time
// word, sorts a board's copies like any other list, and never writes to the engine. Main
// thread only; the owner keeps the engine alive longer than this model.
class VaviLibraryModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool showsGrid READ showsGrid WRITE setShowsGrid NOTIFY showsGridChanged)
    Q_PROPERTY(QUuid selectedID READ selectedIDOrNull WRITE setSelectedUuid NOTIFY selectedIDChanged)
    Q_PROPERTY(QObject *itemList READ itemListObject CONSTANT)

public:
    using Section = VaviLibrarySection;
    // The list order; titled through `kit::enumTitle`, made from a raw value by `kit::enumFromName`.
    enum class Sort { newest, mostPasted, name };

    // Runs the first refresh before returning.
    VaviLibraryModel(VaviEngine &engine, Calendar calendar, QLocale locale, QObject *parent = nullptr);
    ~VaviLibraryModel() override;

    VaviEngine &engine() const { return m_engine; }
    const Section &section() const { return m_section; }
    void setSection(const Section &section);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    Sort sort() const { return m_sort; }
    void setSort(Sort sort);
    bool showsGrid() const { return m_showsGrid; }
    void setShowsGrid(bool showsGrid);
    const QList<VaviItem> &items() const { return m_items; }
    const std::optional<QUuid> &selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QUuid> &id);

    // One engine search, one sort; keeps the selection while the copy is still listed.
    void refresh();
    std::optional<VaviItem> selected() const;

    VaviLibraryItemList &itemList() const { return *m_itemList; }

Q_SIGNALS:
    void sectionChanged();
    void queryChanged();
    void sortChanged();
    void showsGridChanged();
    void itemsChanged();
    void selectedIDChanged();

private:
    QUuid selectedIDOrNull() const { return m_selectedID.value_or(QUuid()); }
    void setSelectedUuid(const QUuid &id);
    QObject *itemListObject() const;

    VaviEngine &m_engine;
    Calendar m_calendar;
    Section m_section;
    QString m_query;
    Sort m_sort = Sort::newest;
    bool m_showsGrid = false;
    QList<VaviItem> m_items;
    std::optional<QUuid> m_selectedID;
    VaviLibraryNameOrder m_nameOrder;
    VaviLibraryItemList *m_itemList = nullptr;
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviLibraryModel::Sort> {
    static constexpr std::array<std::string_view, 3> names{"newest", "mostPasted", "name"};
    static constexpr std::array<std::string_view, 3> titles{"Newest", "Most pasted", "Name"};
};
