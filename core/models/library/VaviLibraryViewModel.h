#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/capture/VaviPayload.h"
#include "core/capture/PasteOutcome.h"
#include "core/models/library/LibraryCopyEdits.h"
#include "core/models/library/LibraryPinboards.h"
#include "core/models/library/VaviLibraryCounts.h"
#include "core/models/library/VaviLibraryGroup.h"
#include "core/models/library/VaviLibraryNameOrder.h"
#include "core/models/library/VaviLibrarySection.h"
#include "core/capture/VaviTargetApp.h"
#include "core/records/Pinboard.h"
#include "core/records/VaviItem.h"
#include "core/records/settings/VaviSettingsChoices.h"
#include "kit/foundation/Clock.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace vavi {

class VaviEngine;
class VaviLibraryItemList;
class VaviLibraryAppList;

// The state behind the library window and the settings window's pinboards page: the chosen
// section and search text, the copies listed for them in display order and in day groups, the
// sidebar counts, the selected copy, a notice line, and one pending text edit. Everything is
// recomputed from the engine by `refresh`, after every change the engine announces and after
// every change of section, search text or order. The window only reads and binds this state
// and calls the actions; main thread only.
//
// It is a face over the listing and the selection, and holds two parts a caller may hold on
// their own: the pinboard actions (`pinboards()`) and the edits of one copy with its pending
// draft (`edits()`). The engine, the clock and the calendar are given by the owner, which keeps
// the engine alive longer than this model.
class VaviLibraryViewModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QUuid selectedID READ selectedIDOrNull WRITE setSelectedUuid NOTIFY selectedIDChanged)
    Q_PROPERTY(QString notice READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY textsChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY textsChanged)
    Q_PROPERTY(qint64 allCount READ allCount NOTIFY countsChanged)
    Q_PROPERTY(qint64 todayCount READ todayCount NOTIFY countsChanged)
    Q_PROPERTY(qint64 pinnedCount READ pinnedCount NOTIFY countsChanged)
    Q_PROPERTY(QObject *itemList READ itemListObject CONSTANT)
    Q_PROPERTY(QObject *appList READ appListObject CONSTANT)

public:
    // Whether a refresh keeps the selected copy while it is still listed.
    enum class KeepSelection { no, yes };

    // Runs the first refresh before returning, so the first copy is selected when there is one.
    VaviLibraryViewModel(VaviEngine &engine, std::shared_ptr<kit::Clock> clock, Calendar calendar, QLocale locale,
                         QObject *parent = nullptr);
    ~VaviLibraryViewModel() override;

    VaviEngine &engine() const { return m_engine; }

    // The chosen section; choosing another one refreshes and selects its first copy.
    const VaviLibrarySection &section() const { return m_section; }
    void setSection(const VaviLibrarySection &section);
    // The search text; any change, spaces included, refreshes and selects the first copy.
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    const std::optional<QUuid> &selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QUuid> &id);
    const QList<VaviItem> &items() const { return m_items; }
    const QList<VaviLibraryGroup> &groups() const { return m_groups; }
    const VaviLibraryCounts &counts() const { return m_counts; }
    const std::optional<QString> &notice() const { return m_notice; }
    // The application a paste from the library goes to.
    const std::optional<VaviTargetApp> &target() const { return m_target; }
    void setTarget(const std::optional<VaviTargetApp> &target) { m_target = target; }
    const Calendar &calendar() const { return m_calendar; }
    const QLocale &locale() const { return m_locale; }
    void setLocale(const QLocale &locale);

    // Recomputes counts, items and groups (each assigned, also when equal) and fixes the
    // selection.
    void refresh(KeepSelection keep);
    // Whether a window shows the library. While none does, the engine's changes are only noted,
    // so a history that changes with every copy costs the hidden library nothing; the first
    // show after them refreshes once, before anything is drawn. Shown until told otherwise.
    void setShown(bool shown);
    // The selected copy: from the list, else the engine's copy with that id.
    std::optional<VaviItem> selected() const;
    // The board of a `pinboard` section, while it exists.
    std::optional<Pinboard> currentPinboard() const;
    // False only in the section of an existing board, whose own order the list keeps.
    bool sorts() const { return !currentPinboard(); }
    // True when the query holds more than spaces and tabs.
    bool isSearching() const;

    // Texts (VaviLibraryViewModelTexts.cpp).
    QString title() const;
    QString subtitle() const;
    QString sortLabel() const;
    // The list cut into day blocks, or one untitled block when the list is not by date.
    QList<VaviLibraryGroup> groups(const QList<VaviItem> &items) const;
    // The order and layout live in the engine's settings; writing the current value does nothing.
    VaviLibrarySort sort() const;
    void setSort(VaviLibrarySort sort);
    VaviLibraryLayout layout() const;
    void setLayout(VaviLibraryLayout layout);

    // Actions on copies (VaviLibraryViewModelActions.cpp).
    void moveSelection(int offset);
    // Pastes into `target`; the outcome, also in the notice, arrives once the engine answers.
    void paste(const VaviItem &item, std::optional<VaviPayload::Form> form, std::function<void(PasteOutcome)> done);
    void copy(const VaviItem &item, VaviPayload::Form form);
    void togglePin(const VaviItem &item);
    // Removes the copy everywhere and selects the one that takes its place in the list.
    void deleteItem(const VaviItem &item);
    void clearNotice() { setNotice(std::nullopt); }

    // The parts.
    LibraryPinboards &pinboards() { return m_pinboards; }
    LibraryCopyEdits &edits() { return m_edits; }

    // The lists as views bind them.
    VaviLibraryItemList &itemList() const { return *m_itemList; }
    VaviLibraryAppList &appList() const { return *m_appList; }

Q_SIGNALS:
    void sectionChanged();
    void queryChanged();
    void selectedIDChanged();
    void itemsChanged();
    void groupsChanged();
    void countsChanged();
    void noticeChanged();
    void sortChanged();
    void layoutChanged();
    // The title, subtitle or sort label may read differently.
    void textsChanged();

private:
    VaviLibraryCounts computeCounts() const;
    QList<VaviItem> computeItems() const;
    void order(QList<VaviItem> &items) const;
    void setNotice(std::optional<QString> notice);
    kit::Date startOfToday() const;

    // For the properties views read.
    QUuid selectedIDOrNull() const { return m_selectedID.value_or(QUuid()); }
    void setSelectedUuid(const QUuid &id);
    QString noticeText() const { return m_notice.value_or(QString()); }
    qint64 allCount() const { return m_counts.all; }
    qint64 todayCount() const { return m_counts.today; }
    qint64 pinnedCount() const { return m_counts.pinned; }
    QObject *itemListObject() const;
    QObject *appListObject() const;

    VaviEngine &m_engine;
    std::shared_ptr<kit::Clock> m_clock;
    Calendar m_calendar;
    QLocale m_locale;
    VaviLibrarySection m_section;
    QString m_query;
    std::optional<QUuid> m_selectedID;
    QList<VaviItem> m_items;
    QList<VaviLibraryGroup> m_groups;
    VaviLibraryCounts m_counts;
    std::optional<QString> m_notice;
    std::optional<VaviTargetApp> m_target;
    // Sort keys of titles, kept between refreshes.
    mutable VaviLibraryNameOrder m_nameOrder;
    VaviLibraryItemList *m_itemList = nullptr;
    VaviLibraryAppList *m_appList = nullptr;
    LibraryPinboards m_pinboards;
    LibraryCopyEdits m_edits;
    bool m_shown = true;
    // The engine changed while the library was not shown.
    bool m_stale = false;
};

} // namespace vavi
