#pragma once

#include "app/library/detail/DetailActionVariants.h"
#include "app/library/detail/DraftSaver.h"
#include "app/library/detail/NoticeTimer.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/preview/PreviewMaker.h"
#include "core/analysis/transforms/VaviTransform.h"
#include "core/records/VaviItem.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/Date.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Scheduler;
class Worker;
}

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

class LibraryActions;
class LibraryFileSizes;
class LibraryLanguages;

// The selected copy as the library's detail pane shows it: what it is, where it came from and
// when, its title, whether it is sensitive or edited, its information rows and the pinboards it
// is on, with the pane's operations on it (rename, pinboards, the editor's draft saver and the
// previews). Worked out again after every change of the view model or the pins, and announced
// only when something shown changed. A sensitive copy's content is not among what it offers:
// the previews and the editor read it only once they are made, after "Show". Main thread only;
// everything in `Services` outlives it.
class LibraryDetailModel final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LibraryDetailModel)
    QML_UNCREATABLE("made by the library window")
    Q_PROPERTY(bool shown READ shown NOTIFY itemIDChanged)
    // The copy's id as an upper-case UUID without braces; empty with no copy selected.
    Q_PROPERTY(QString itemID READ itemID NOTIFY itemIDChanged)
    // The kind's case name: "text", "richText", "link", "image", "file", "color", "code".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString kindTitle READ kindTitle NOTIFY changed)
    Q_PROPERTY(QString kindSymbol READ kindSymbol NOTIFY changed)
    // Empty when the copy does not name them.
    Q_PROPERTY(QString appID READ appID NOTIFY changed)
    Q_PROPERTY(QString appName READ appName NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    // The title shown; the fixed label of a sensitive copy whatever it was named.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The name the person gave the copy, empty without one.
    Q_PROPERTY(QString customTitle READ customTitle NOTIFY changed)
    Q_PROPERTY(bool sensitive READ sensitive NOTIFY changed)
    // The copy was edited and keeps what was first copied.
    Q_PROPERTY(bool edited READ edited NOTIFY changed)
    // {key, value, kind} in display order; kind is "plain", "source" or "pinboards".
    Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY changed)
    // The pinboards the copy is on, in the boards' order: {id, name, color, symbol}.
    Q_PROPERTY(QVariantList boards READ boards NOTIFY changed)
    // The application icons of the kind line and the source cell; may be null.
    Q_PROPERTY(app::ViewPictures *pictures READ pictures CONSTANT)
    // Makes the link, colour, image and file previews; may be null, and those show nothing.
    Q_PROPERTY(app::PreviewMaker *previews READ previews CONSTANT)
    // The copy is pinned (and shared with Pellmar Corvel).
    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    // Sharing is offered: the desktop has a way to share.
    Q_PROPERTY(bool canShare READ canShare CONSTANT)
    // The library's short-lived notice ("Copied"), empty for none.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    struct Services {
        vavi::VaviLibraryViewModel &model;
        LibraryLanguages &languages;
        LibraryFileSizes &fileSizes;
        kit::Scheduler &scheduler;
        // The moment dates are measured from, read at each update.
        std::function<kit::Date()> now;
        // The home folder, written "~" in a file's folder.
        QString home;
        ViewPictures *pictures = nullptr;
        PreviewMaker *previews = nullptr;
        // The window's closures the actions row runs; none runs nothing of the window.
        LibraryActions *actions = nullptr;
        // The default browser's name, empty when the desktop names none; asked when a link's
        // actions are worked out.
        std::function<QString()> browserName;
        std::function<bool()> canShare;
        // How long the selection must rest before the pane follows a selection that moves in
        // quick succession (a held arrow key), in seconds; 0 follows every selection at once.
        // A selection after a rest is followed at once either way.
        double selectionRest = 0;
    };

    explicit LibraryDetailModel(Services services, QObject *parent = nullptr);
    ~LibraryDetailModel() override;

    // The copy shown, as it stood at the last update.
    const std::optional<vavi::VaviItem> &item() const { return m_item; }

    bool shown() const { return m_item.has_value(); }
    QString itemID() const;
    QString kind() const { return m_shown.kind; }
    QString kindTitle() const { return m_shown.kindTitle; }
    QString kindSymbol() const { return m_shown.kindSymbol; }
    QString appID() const { return m_shown.appID; }
    QString appName() const { return m_shown.appName; }
    QString dateText() const { return m_shown.dateText; }
    QString title() const { return m_shown.title; }
    QString customTitle() const { return m_shown.customTitle; }
    bool sensitive() const { return m_shown.sensitive; }
    bool edited() const { return m_shown.edited; }
    bool pinned() const { return m_shown.pinned; }
    bool canShare() const { return m_canShare; }
    QVariantList infoRows() const { return m_shown.infoRows; }
    QVariantList boards() const { return m_shown.boards; }
    ViewPictures *pictures() const { return m_services.pictures; }
    PreviewMaker *previews() const { return m_services.previews; }

    // Names the copy shown: the engine trims the name, and an empty one clears it.
    Q_INVOKABLE void rename(const QString &title);
    // Every pinboard, in order, for the "Add to a pinboard…" menu: {id, name}.
    Q_INVOKABLE QVariantList allBoards() const;
    // Adds the copy shown to the end of a board, by the board's id as text.
    Q_INVOKABLE void addToBoard(const QString &boardID);
    // Makes "New Pinboard" with the copy shown on it, staying on the section shown.
    Q_INVOKABLE void addToNewPinboard();
    // Shows a board's section in the sidebar and list.
    Q_INVOKABLE void showBoard(const QString &boardID);
    // The draft saver of the editor of the copy shown, owned by `owner`; null with no copy.
    Q_INVOKABLE app::DraftSaver *draftSaver(QObject *owner);
    // The clearing of the notice for the actions row, owned by `owner`.
    Q_INVOKABLE app::NoticeTimer *noticeTimer(QObject *owner);

    QString notice() const;
    // The actions row's six variants for the copy shown as it stands now, each a list of
    // {title, key, primary}; `runAction` runs a button of the variants last worked out.
    Q_INVOKABLE QVariantList actionVariants();
    Q_INVOKABLE void runAction(int variant, int button);

    // The toolbar's commands on the copy shown.
    Q_INVOKABLE void togglePin();
    Q_INVOKABLE void share();
    Q_INVOKABLE void forget();
    // Every pinboard for the toolbar's menu, in order: {id, title}, the title "✓ " and the name
    // for a board that holds the copy, else four spaces and the name.
    Q_INVOKABLE QVariantList toolbarBoards() const;
    // Takes the copy off a board that holds it (when the copy still exists), else adds it to the
    // board's end.
    Q_INVOKABLE void toggleBoard(const QString &boardID);

    // The Actions menu of the copy shown, built now from the copy and the library as they are
    // (a list as libraryMenuValues makes it; `row` is not read); `choose(path)` runs one of its
    // entries on the copy as it stood.
    Q_INVOKABLE QVariantList menu(int row = 0);
    Q_INVOKABLE void choose(const QString &path);
    // The entries the last `menu` was built from, for tests.
    const QList<LibraryMenuEntry> &menuEntries() const { return m_menuEntries; }

Q_SIGNALS:
    void itemIDChanged();
    void changed();
    void noticeChanged();

private:
    struct Shown {
        QString kind;
        QString kindTitle;
        QString kindSymbol;
        QString appID;
        QString appName;
        QString dateText;
        QString title;
        QString customTitle;
        bool sensitive = false;
        bool edited = false;
        bool pinned = false;
        QVariantList infoRows;
        QVariantList boards;

        friend bool operator==(const Shown &, const Shown &) = default;
    };

    void update();
    // A new selection: followed at once after a rest, else once the selection rests.
    void followSelection();
    Shown shownOf(const vavi::VaviItem &item) const;
    const std::shared_ptr<kit::Worker> &worker();
    // Starts working out the transforms a long text offers, so that its menu opens at once.
    void workOutTransforms(const vavi::VaviItem &item);
    QList<vavi::VaviTransform> transformsFor(const vavi::VaviItem &item) const;

    Services m_services;
    bool m_canShare = false;
    std::optional<vavi::VaviItem> m_item;
    Shown m_shown;
    std::optional<vavi::VaviItem> m_menuItem;
    QList<LibraryMenuEntry> m_menuEntries;
    std::optional<vavi::VaviItem> m_variantsItem;
    QList<QList<DetailButton>> m_variants;
    // The transforms worked out for one copy's content, or being worked out when `transforms`
    // is still empty.
    struct WorkedOutTransforms {
        QUuid id;
        QString fingerprint;
        std::optional<QList<vavi::VaviTransform>> transforms;
    };
    std::optional<WorkedOutTransforms> m_transforms;
    // Counts the editor's long texts and works out the transforms of long ones; made when
    // first needed.
    std::shared_ptr<kit::Worker> m_counter;
    // Armed by each followed selection for the rest delay; a selection made while it is armed
    // waits for it.
    kit::ScheduledWork m_restWait;
    bool m_selectionWaiting = false;
};

} // namespace app
