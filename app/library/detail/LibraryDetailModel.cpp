#include "app/library/detail/LibraryDetailModel.h"

#include "app/library/detail/DetailActionsMenu.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryItemMenu.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListTexts.h"
#include "app/library/state/LibraryActions.h"
#include "app/common/preview/PreviewCopy.h"
#include "kit/concurrency/Worker.h"
#include "app/common/ViewText.h"
#include "core/capture/VaviPaster.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/texts/VaviLibraryText.h"
#include "core/texts/VaviPanelText.h"
#include "kit/foundation/EnumNames.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace app {

namespace {

QString idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QVariantMap boardEntry(const vavi::Pinboard &board)
{
    return {{u"id"_s, idText(board.id)}, {u"name"_s, board.name}, {u"color"_s, board.color},
            {u"symbol"_s, board.symbol}};
}

QString rowKind(vavi::VaviLibraryText::InfoRow::Kind kind)
{
    using Kind = vavi::VaviLibraryText::InfoRow::Kind;
    switch (kind) {
    case Kind::plain:
        return u"plain"_s;
    case Kind::source:
        return u"source"_s;
    case Kind::pinboards:
        return u"pinboards"_s;
    }
    return u"plain"_s;
}

// What a row shows. A file's folder and the source application's name came from the copy and
// from another program, so they are shown as they are ("~/⌘ Projects" stays); only the
// program's own texts read as on this desktop.
QString infoRowValue(const vavi::VaviLibraryText::InfoRow &row)
{
    const bool fromTheCopy = row.kind == vavi::VaviLibraryText::InfoRow::Kind::source || row.key == u"Where";
    return LibraryListTexts::shownTitle(fromTheCopy ? row.value : viewText(row.value));
}

} // namespace

LibraryDetailModel::LibraryDetailModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_canShare(m_services.canShare && m_services.canShare())
{
    vavi::VaviLibraryViewModel &model = m_services.model;
    // The view model refreshes after every change the engine announces; the pins and the
    // boards are read from the engine, and a file's size may come in later.
    connect(&model, &vavi::VaviLibraryViewModel::selectedIDChanged, this, &LibraryDetailModel::followSelection);
    connect(&model, &vavi::VaviLibraryViewModel::itemsChanged, this, &LibraryDetailModel::update);
    for (auto signal : {&vavi::VaviEngine::pinsChanged, &vavi::VaviEngine::pinboardsChanged})
        connect(&model.engine(), signal, this, &LibraryDetailModel::update);
    connect(&m_services.fileSizes, &LibraryFileSizes::sizeKnown, this, &LibraryDetailModel::update);
    connect(&model, &vavi::VaviLibraryViewModel::noticeChanged, this, &LibraryDetailModel::noticeChanged);
    update();
}

LibraryDetailModel::~LibraryDetailModel() = default;

QString LibraryDetailModel::itemID() const
{
    return m_item ? idText(m_item->id) : QString();
}

void LibraryDetailModel::followSelection()
{
    // A held arrow key moves the selection every 25 to 35 ms. The pane's body for a copy costs
    // more than that to build and draw, so the presses would pile up behind bodies nobody reads
    // and the list would fall behind the key; the list follows each press, the pane the copy
    // the selection comes to rest on.
    if (m_services.selectionRest <= 0) {
        update();
        return;
    }
    const bool resting = !m_restWait.isActive();
    if (!resting)
        m_selectionWaiting = true;
    else
        update();
    m_restWait = m_services.scheduler.after(m_services.selectionRest, this, [this] {
        if (std::exchange(m_selectionWaiting, false))
            update();
    });
}

void LibraryDetailModel::update()
{
    // Whatever asked, the pane now shows the selection as it stands.
    m_selectionWaiting = false;
    std::optional<vavi::VaviItem> item = m_services.model.selected();
    const bool newID = (item ? std::optional(item->id) : std::nullopt) != (m_item ? std::optional(m_item->id) : std::nullopt);
    Shown shown = item ? shownOf(*item) : Shown{};
    m_item = std::move(item);
    if (m_item)
        workOutTransforms(*m_item);
    const bool differs = shown != m_shown;
    m_shown = std::move(shown);
    // The pane replaces the body of another copy before it announces the new copy's facts,
    // so a body only ever hears of its own copy: the one going would otherwise lay out its
    // content again for the next copy's kind. The new body reads the facts already in place.
    if (newID)
        Q_EMIT itemIDChanged();
    if (differs)
        Q_EMIT changed();
}

LibraryDetailModel::Shown LibraryDetailModel::shownOf(const vavi::VaviItem &item) const
{
    const vavi::VaviLibraryViewModel &model = m_services.model;
    const kit::Date now = m_services.now ? m_services.now() : kit::Date();
    const PreviewCopy::Badge &badge = PreviewCopy::badge(item.kind);
    Shown shown{
        .kind = kit::enumName(item.kind),
        .kindTitle = badge.title,
        .kindSymbol = badge.symbol,
        .appID = item.appID.value_or(QString()),
        .appName = LibraryListTexts::shownTitle(item.appName.value_or(QString())),
        .dateText = vavi::VaviLibraryText::detailDateText(item.date, now, model.calendar(), model.locale()),
        .title = LibraryListTexts::shownTitle(vavi::VaviPanelText::title(item)),
        .customTitle = item.customTitle.value_or(QString()),
        .sensitive = item.isSensitive,
        .edited = item.original.has_value(),
        .pinned = model.engine().boards().isPinned(item.id),
        .infoRows = {},
        .boards = {},
    };
    const vavi::VaviLibraryText::SharedPin pinned = shown.pinned
                                                        ? vavi::VaviLibraryText::SharedPin::yes
                                                        : vavi::VaviLibraryText::SharedPin::no;
    const QList<vavi::VaviLibraryText::InfoRow> rows = vavi::VaviLibraryText::infoRows(
        item, pinned, m_services.languages.language(item), m_services.fileSizes.size(item), m_services.home, now,
        model.calendar(), model.locale());
    for (const vavi::VaviLibraryText::InfoRow &row : rows) {
        shown.infoRows.append(QVariantMap{{u"key"_s, row.key},
                                          {u"value"_s, infoRowValue(row)},
                                          {u"kind"_s, rowKind(row.kind)}});
    }
    for (const vavi::Pinboard &board : m_services.model.pinboards().pinboardsContaining(item))
        shown.boards.append(boardEntry(board));
    return shown;
}

void LibraryDetailModel::rename(const QString &title)
{
    if (m_item)
        m_services.model.edits().rename(*m_item, title);
}

QVariantList LibraryDetailModel::allBoards() const
{
    QVariantList boards;
    for (const vavi::Pinboard &board : m_services.model.engine().pinboards())
        boards.append(boardEntry(board));
    return boards;
}

void LibraryDetailModel::addToBoard(const QString &boardID)
{
    const QUuid board = QUuid::fromString(boardID);
    if (m_item && !board.isNull())
        m_services.model.pinboards().addToPinboard({m_item->id}, board, std::nullopt);
}

void LibraryDetailModel::addToNewPinboard()
{
    if (m_item)
        app::addToNewPinboard(m_services.model, {m_item->id});
}

void LibraryDetailModel::showBoard(const QString &boardID)
{
    const QUuid board = QUuid::fromString(boardID);
    if (!board.isNull())
        m_services.model.setSection(vavi::VaviLibrarySection::pinboard(board));
}

DraftSaver *LibraryDetailModel::draftSaver(QObject *owner)
{
    if (!m_item)
        return nullptr;
    return new DraftSaver(DraftSaver::Services{.model = m_services.model,
                                               .scheduler = m_services.scheduler,
                                               .locale = m_services.model.locale(),
                                               .counter = worker()},
                          m_item->id, owner);
}

const std::shared_ptr<kit::Worker> &LibraryDetailModel::worker()
{
    if (!m_counter)
        m_counter = std::make_shared<kit::Worker>(u"LibraryCounts"_s, kit::Worker::drop, QThread::NormalPriority);
    return m_counter;
}

void LibraryDetailModel::workOutTransforms(const vavi::VaviItem &item)
{
    // Trying every transform on 200,000 units takes about 30 ms, two frames; below this length
    // the menu tries them itself within a few milliseconds.
    constexpr qsizetype workedOutFrom = 20'000;
    if (!item.text)
        return;
    // A character takes one to three bytes of UTF-8 per UTF-16 unit, so the bytes tell most
    // texts out of range without a count over them (this runs on every change of the history).
    const qsizetype bytes = item.text->utf8().size();
    if (bytes <= workedOutFrom || bytes > 3 * triedTransformsUpTo)
        return;
    if (const qsizetype length = item.text->utf16Size(); length <= workedOutFrom || length > triedTransformsUpTo)
        return;
    if (m_transforms && m_transforms->id == item.id && m_transforms->fingerprint == item.fingerprint)
        return;
    m_transforms = WorkedOutTransforms{.id = item.id, .fingerprint = item.fingerprint, .transforms = std::nullopt};
    QPointer<LibraryDetailModel> self(this);
    worker()->post([self, item, locale = m_services.model.locale()] {
        QList<vavi::VaviTransform> transforms = offeredTransforms(item, locale);
        QMetaObject::invokeMethod(
            self,
            [self, id = item.id, fingerprint = item.fingerprint, transforms = std::move(transforms)] {
                // A later copy or a later text may have taken this one's place meanwhile.
                if (self && self->m_transforms && self->m_transforms->id == id && self->m_transforms->fingerprint == fingerprint)
                    self->m_transforms->transforms = transforms;
            },
            Qt::QueuedConnection);
    });
}

QList<vavi::VaviTransform> LibraryDetailModel::transformsFor(const vavi::VaviItem &item) const
{
    if (m_transforms && m_transforms->transforms && m_transforms->id == item.id && m_transforms->fingerprint == item.fingerprint)
        return *m_transforms->transforms;
    // Not worked out yet, or short enough to try here.
    return offeredTransforms(item, m_services.model.locale());
}

NoticeTimer *LibraryDetailModel::noticeTimer(QObject *owner)
{
    return new NoticeTimer(m_services.model, m_services.scheduler, owner);
}

QString LibraryDetailModel::notice() const
{
    return viewText(m_services.model.notice().value_or(QString()));
}

QVariantList LibraryDetailModel::actionVariants()
{
    m_variantsItem = m_item;
    m_variants.clear();
    if (!m_item)
        return {};
    const vavi::VaviLibraryViewModel &model = m_services.model;
    const bool trusted = model.engine().paster() && model.engine().paster()->isTrusted();
    const QString browser =
        m_item->kind == vavi::VaviKind::link && m_services.browserName ? m_services.browserName() : QString();
    m_variants = detailActionVariants(*m_item, trusted, browser, pasteButtonTitle(trusted, model.target()));
    QVariantList variants;
    for (const QList<DetailButton> &variant : std::as_const(m_variants)) {
        QVariantList buttons;
        for (const DetailButton &button : variant) {
            buttons.append(QVariantMap{{u"title"_s, viewText(button.entry.title)},
                                       {u"key"_s, button.key},
                                       {u"primary"_s, button.primary}});
        }
        variants.append(QVariant(buttons));
    }
    return variants;
}

void LibraryDetailModel::runAction(int variant, int button)
{
    if (!m_variantsItem || variant < 0 || variant >= m_variants.size())
        return;
    const QList<DetailButton> &buttons = m_variants.at(variant);
    if (button < 0 || button >= buttons.size())
        return;
    // Copies: the command may rebuild the pane and with it the variants.
    const LibraryMenuEntry entry = buttons.at(button).entry;
    const vavi::VaviItem item = *m_variantsItem;
    // A link the row cannot open keeps its button, which opens nothing.
    if (entry.command == LibraryMenuEntry::Command::open && entry.url.isEmpty())
        return;
    performLibraryMenuEntry(entry, item, m_services.model,
                            m_services.actions ? m_services.actions->closures() : LibraryActions::Closures{});
}

void LibraryDetailModel::togglePin()
{
    if (m_item)
        m_services.model.togglePin(*m_item);
}

void LibraryDetailModel::share()
{
    if (m_item && m_services.actions && m_services.actions->closures().share)
        m_services.actions->closures().share(*m_item);
}

void LibraryDetailModel::forget()
{
    if (m_item)
        m_services.model.deleteItem(*m_item);
}

QVariantList LibraryDetailModel::toolbarBoards() const
{
    QVariantList boards;
    if (!m_item)
        return boards;
    for (const vavi::Pinboard &board : m_services.model.engine().pinboards()) {
        const bool holds = board.itemIDs.contains(m_item->id);
        boards.append(QVariantMap{{u"id"_s, idText(board.id)},
                                  {u"title"_s, QString((holds ? u"\u2713 "_s : u"    "_s) + board.name)}});
    }
    return boards;
}

void LibraryDetailModel::toggleBoard(const QString &boardID)
{
    const QUuid id = QUuid::fromString(boardID);
    if (!m_item || id.isNull())
        return;
    vavi::VaviEngine &engine = m_services.model.engine();
    const auto board = std::ranges::find(engine.pinboards(), id, &vavi::Pinboard::id);
    if (board == engine.pinboards().end())
        return;
    if (!board->itemIDs.contains(m_item->id)) {
        m_services.model.pinboards().addToPinboard({m_item->id}, id, std::nullopt);
        return;
    }
    // The copy may have been forgotten while the menu was open.
    if (const std::optional<vavi::VaviItem> current = engine.item(m_item->id))
        engine.boards().removeFrom(*current, id);
}

QVariantList LibraryDetailModel::menu(int)
{
    m_menuItem = m_item;
    m_menuEntries.clear();
    if (!m_item)
        return {};
    const vavi::VaviLibraryViewModel &model = m_services.model;
    const vavi::VaviEngine &engine = model.engine();
    const bool trusted = engine.paster() && engine.paster()->isTrusted();
    const LibraryMenuState state{
        .item = *m_item,
        .pinned = engine.boards().isPinned(m_item->id),
        .boards = engine.pinboards(),
        .shownBoard = std::nullopt,
        .pasteTitle = pasteButtonTitle(trusted, model.target()),
        .browserName = m_item->kind == vavi::VaviKind::link && m_services.browserName ? m_services.browserName()
                                                                                       : QString(),
        .canShare = m_canShare,
    };
    m_menuEntries = detailActionsMenu(state, transformsFor(*m_item));
    return libraryMenuValues(m_menuEntries);
}

void LibraryDetailModel::choose(const QString &path)
{
    if (!m_menuItem)
        return;
    const LibraryMenuEntry *chosen = libraryMenuEntryAt(m_menuEntries, path);
    if (!chosen)
        return;
    // Copies: the entry may rebuild the pane, and a menu opened next replaces these.
    const LibraryMenuEntry entry = *chosen;
    const vavi::VaviItem item = *m_menuItem;
    performLibraryMenuEntry(entry, item, m_services.model,
                            m_services.actions ? m_services.actions->closures() : LibraryActions::Closures{});
}

} // namespace app
