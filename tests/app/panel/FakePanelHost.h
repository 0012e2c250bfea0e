/*
 * Stands in for the panel window so that key, click and effect handling can be tested without one.
 * Calls that act on the window append a line to one shared list, which lets a test check both what
 * happened and in which order. Questions such as isPreviewOpen are answered from public fields
 * that a test sets directly. Key watches and dialog callbacks are kept until the test plays the
 * user through key, choose or dismissFailure.
 */
#pragma once

#include "app/panel/keys/PanelHost.h"
#include "core/models/panel/VaviPanelModel.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <utility>

// The panel window as the key, click and effect handling sees it, recording every call as a
// short line ("hide dismissed", "edit copy", "preview closed").
class FakePanelHost final : public app::PanelHost {
public:
    // Kept by reference, so the model must outlive the host.
    explicit FakePanelHost(vavi::VaviPanelModel &model) : m_model(model) {}

    vavi::VaviPanelModel &model() override { return m_model; }
    bool hasPanel() const override { return panelBuilt; }
    void hidePanel(Close reason) override
    {
        // Indexed by the number of the reason, so the names must stay in the order of Close. A
        // reason beyond the list is recorded with an empty name.
        static const QStringList names{QStringLiteral("dismissed"), QStringLiteral("clickedOutside"),
                                       QStringLiteral("lostFront"), QStringLiteral("toVavi"),
                                       QStringLiteral("handedOff")};
        calls.append(QStringLiteral("hide ") + names.value(static_cast<int>(reason)));
    }
    void focusPanel() override { calls.append(QStringLiteral("panel focused")); }
    bool isPreviewOpen() const override { return previewOpen; }
    void showPreview(const vavi::VaviItem &item) override
    {
        previewOpen = true;
        calls.append(QStringLiteral("preview ") + item.plainText());
    }
    void closePreview() override
    {
        previewOpen = false;
        calls.append(QStringLiteral("preview closed"));
    }
    bool hasOpenMenu() const override { return menuOpen; }
    bool closeMenu() override
    {
        // Closes and tests in one step: a menu already closed returns false and records nothing.
        if (!std::exchange(menuOpen, false))
            return false;
        calls.append(QStringLiteral("menu closed"));
        return true;
    }
    bool isComposing() const override { return composing; }
    void sendEdit(vavi::VaviEditCommand command) override { calls.append(QStringLiteral("edit ") + kit::enumName(command)); }
    [[nodiscard]] Watch watchKeys(KeyHandler handler) override
    {
        // Functions cannot be compared, so the shared pointer gives each watch an identity by
        // which its own handler is removed. The removal uses this host, which must still exist
        // when the watch ends.
        auto shared = std::make_shared<KeyHandler>(std::move(handler));
        m_keyHandlers.append(shared);
        return Watch([this, shared] { m_keyHandlers.removeAll(shared); });
    }
    Place pointerPlace() const override { return pointer; }
    void chooseSaveFile(const QString &name, std::function<void(std::optional<QString>)> chosen) override
    {
        calls.append(QStringLiteral("save as ") + name);
        m_chosen = std::move(chosen);
    }
    void showSaveFailure(const QString &why, std::function<void()> dismissed) override
    {
        calls.append(QStringLiteral("save failed"));
        failure = why;
        m_dismissed = std::move(dismissed);
    }

    int keyWatchCount() const { return static_cast<int>(m_keyHandlers.size()); }
    // Sends a key to every key watch, as the window system would; true when one took it.
    bool key(const app::KeyTranslator::Event &event, KeyWindow window)
    {
        bool taken = false;
        // Loops over a copy, so a handler may add or end a watch meanwhile. The handler is called
        // before the ||, so later watches get the key even when an earlier one took it.
        for (const std::shared_ptr<KeyHandler> &handler : QList(m_keyHandlers))
            taken = (*handler)(event, window) || taken;
        return taken;
    }
    // The user answers the save dialog.
    void choose(std::optional<QString> path) { std::exchange(m_chosen, {})(std::move(path)); }
    void dismissFailure() { std::exchange(m_dismissed, {})(); }

    bool panelBuilt = true;
    bool previewOpen = false;
    bool composing = false;
    bool menuOpen = false;
    Place pointer = Place::elsewhere;
    QStringList calls;
    QString failure;

private:
    vavi::VaviPanelModel &m_model;
    QList<std::shared_ptr<KeyHandler>> m_keyHandlers;
    std::function<void(std::optional<QString>)> m_chosen;
    std::function<void()> m_dismissed;
};
